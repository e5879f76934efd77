// The report page that `--report OUT.html` writes, read back: the texts of its tables' rows by
// their titles, and where each of the printed table's measurements stands in it.
#pragma once

#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

namespace CliTest {

// Each row of the page's tables: its title and the texts of the cells after it.
inline std::map<std::string, std::vector<std::string>> ReportRows(const std::string& page) {
  static const std::regex row("<tr[^>]*>(.*?)</tr>"), cell("<t[dh][^>]*>(.*?)</t[dh]>");
  std::map<std::string, std::vector<std::string>> rows;
  for (auto r = std::sregex_iterator(page.begin(), page.end(), row); r != std::sregex_iterator();
       ++r) {
    const std::string inner = (*r)[1];
    std::vector<std::string> cells;
    for (auto c = std::sregex_iterator(inner.begin(), inner.end(), cell);
         c != std::sregex_iterator(); ++c) {
      cells.push_back((*c)[1]);
    }
    if (cells.size() > 1) rows[cells[0]] = std::vector<std::string>(cells.begin() + 1, cells.end());
  }
  return rows;
}

// The printed table's names and where the report shows each: its row's title and the cell after
// the title.
inline const std::vector<std::tuple<std::string, std::string, std::size_t>> kReportPlaces = {
    {"Total Beats", "Total Included Beats", 0}, {"Normal Beats", "Included Normal Beats", 0},
    {"Ectopic Beats", "Included Ectopic Beats", 0}, {"Average RR", "Average RR", 0},
    {"Median RR", "Median RR", 0}, {"SDRR", "SDRR", 0}, {"CVRR", "CVRR", 0},
    {"Average Rate", "Average Rate", 0}, {"SD Rate", "SD Rate", 0}, {"SDSD", "SDSD", 0},
    {"RMSSD", "RMSSD", 0}, {"pRRx", "pRR50", 0}, {"SD1", "SD1", 0}, {"SD2", "SD2", 0},
    {"SDARR", "SDARR", 0}, {"Total Power", "Total", 0}, {"VLF Power", "VLF", 0},
    {"VLF Power (%)", "VLF", 1}, {"LF Power", "LF", 0}, {"LF Power (%)", "LF", 1},
    {"LF Power (nu)", "LF", 2}, {"HF Power", "HF", 0}, {"HF Power (%)", "HF", 1},
    {"HF Power (nu)", "HF", 2}, {"LF/HF", "LF/HF", 0}};

}  // namespace CliTest
