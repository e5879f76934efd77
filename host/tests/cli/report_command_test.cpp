// `pendrel analyse --report`: the report view opened on the analysis by the command line, the
// page it shows written as HTML and its printed page as PDF, both read back, and its figures
// those of the table the command prints.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <tuple>

#include "host/tests/cli/report_rows.h"
#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string PdfText(const fs::path& pdf) {
  std::string text;
  if (FILE* pipe = popen(("pdftotext '" + pdf.string() + "' - 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

// The text of the first cell after the row title, as the page writes it.
std::string CellAfter(const std::string& page, const std::string& rowTitle) {
  const std::string title = ">" + rowTitle + "</td><td>";
  const std::size_t at = page.find(title);
  if (at == std::string::npos) return {};
  const std::size_t start = at + title.size();
  return page.substr(start, page.find("</td>", start) - start);
}

// A report figure ("828.2 ms", "60.01 BPM", "0.1511") in the table's unit (ms, BPM, ...): the
// number scaled by its SI prefix, and by the table's when the table's unit has one.
double InTableUnit(const std::string& figure, const std::string& tableUnit) {
  std::size_t used = 0;
  double value = std::stod(figure, &used);
  std::string unit = figure.substr(used);
  unit.erase(0, unit.find_first_not_of(' '));
  // A prefix is a letter before a unit of its own ("ms", "µs"), not a unit ("s", "BPM", "%").
  const auto exponent = [](const std::string& text) {
    if (text.rfind("m", 0) == 0 && text.size() > 1) return -3;
    if (text.rfind("\u00B5", 0) == 0) return -6;
    return 0;
  };
  if (!unit.empty()) value *= std::pow(10.0, exponent(unit));
  if (tableUnit == "ms" && !unit.empty()) value *= 1000.0;
  return value;
}

// The rows of the printed table: name, value text and unit.
std::map<std::string, std::pair<std::string, std::string>> TableRows(const std::string& table) {
  static const std::regex row("^(.*?) {2,}(\\S+)(?: {2,}(\\S+))?$");
  std::map<std::string, std::pair<std::string, std::string>> rows;
  std::istringstream in(table);
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (std::regex_match(line, match, row)) rows[match[1]] = {match[2], match[3]};
  }
  return rows;
}

class ReportCommand : public InTempFolder {};

// The table the command prints and the report of the same analysis give the same figures, the
// report to its four significant digits.
TEST_F(ReportCommand, ThePrintedTableHoldsTheReportsFigures) {
  if (!fs::exists(MitdbExcerpt())) GTEST_SKIP() << "no shared data at " << SharedDataFolder();
  const fs::path html = folder / "report.html";
  const ProcessResult result = RunPendrel({"analyse", MitdbExcerpt().string(), "--report", html.string()});
  if (result.status != 0 && result.err.find("is a browser installed") != std::string::npos) {
    GTEST_SKIP() << result.err;
  }
  ASSERT_EQ(result.status, 0) << result.err;
  const auto report = ReportRows(ReadFile(html));
  const auto table = TableRows(result.out);
  for (const auto& [name, title, cell] : kReportPlaces) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(table.count(name)) << result.out;
    ASSERT_TRUE(report.count(title) && report.at(title).size() > cell);
    const auto& [text, unit] = table.at(name);
    // A figure the analysis leaves undefined (SDARR of a minute) is so in both.
    if (text == "-") {
      EXPECT_EQ(report.at(title)[cell], "n/a");
      continue;
    }
    const double shown = std::stod(text);
    const double reported = InTableUnit(report.at(title)[cell], unit);
    // Four significant digits in the report, four decimals in the table.
    EXPECT_NEAR(shown, reported, 5e-4 * std::fabs(reported) + 1e-4) << report.at(title)[cell];
  }
}

TEST_F(ReportCommand, WritesThePageItShowsAndItsPrintedPage) {
  const fs::path html = folder / "report.html";
  const fs::path pdf = folder / "report.pdf";
  const ProcessResult result = RunPendrel(
      {"analyse", "--duration", "60", "--report", html.string(), "--report", pdf.string()});
  if (result.status != 0 && result.err.find("is a browser installed") != std::string::npos) {
    GTEST_SKIP() << result.err;
  }
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string page = ReadFile(html);
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\r\n"));
  EXPECT_THAT(page, HasSubstr("<title>Built-in sample</title>"));
  EXPECT_EQ(CellAfter(page, "Analysis Start"), "Block: 1, 0:00:00.000");
  EXPECT_EQ(CellAfter(page, "Analysis End"), "Block: 1, 0:01:00.000");
  const std::string meanRR = CellAfter(page, "Average RR");
  ASSERT_FALSE(meanRR.empty());
  std::string printed = PdfText(pdf);
  // The section bars are shown in capitals.
  EXPECT_THAT(printed, HasSubstr("TIME-DOMAIN"));
  // The text of the PDF may join the number and its unit.
  std::string shown = meanRR;
  std::erase(printed, ' ');
  std::erase(shown, ' ');
  EXPECT_THAT(printed, HasSubstr(shown));
}

// Without the intervals a report needs, the file is still a UTF-8 HTML page titled with the
// recording's name, saying so, and the PDF its printed page: when no interval entered (status
// 1) and when too few did (status 0), from the built-in sample and from a recording file.
TEST_F(ReportCommand, WritesATitledPageOnEveryOutcome) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string title;
  } cases[] = {
      {{"--duration", "30", "--heart-rate", "40"}, 1, "Built-in sample"},
      {{"--duration", "30", "--to", "3.5"}, 0, "Built-in sample"},
      {{MitdbExcerpt().string(), "--to", "1.5"}, 1, "100s.hea"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
    if (c.title == "100s.hea" && !fs::exists(MitdbExcerpt())) continue;
    const fs::path html = folder / "report.html";
    const fs::path pdf = folder / "report.pdf";
    std::vector<std::string> arguments = {"analyse"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    arguments.insert(arguments.end(), {"--report", html.string(), "--report", pdf.string()});
    const ProcessResult result = RunPendrel(arguments);
    if (result.err.find("is a browser installed") != std::string::npos) GTEST_SKIP() << result.err;
    EXPECT_EQ(result.status, c.status) << result.err;
    const std::string page = ReadFile(html);
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>")) << page;
    EXPECT_THAT(page, HasSubstr("<meta charset=\"utf-8\">"));
    EXPECT_THAT(page, HasSubstr("<title>" + c.title + "</title>"));
    const std::string message =
        "The report is unavailable as there are not enough beats to analyze.";
    EXPECT_THAT(page, HasSubstr("<p>" + message + "</p>"));
    EXPECT_THAT(PdfText(pdf), HasSubstr(message));
    EXPECT_THAT(CommandOutput("pdfinfo '" + pdf.string() + "'"), HasSubstr(c.title));
  }
}

TEST_F(ReportCommand, TakesOnlyHtmlAndPdfFiles) {
  const ProcessResult result =
      RunPendrel({"analyse", "--duration", "60", "--report", (folder / "report.txt").string()});
  EXPECT_EQ(result.status, 2);
  EXPECT_THAT(result.err, HasSubstr("--report writes .html or .pdf files"));
  EXPECT_FALSE(fs::exists(folder / "report.txt"));
}

TEST_F(ReportCommand, NamesTheReportAfterTheRecordingFile) {
  if (!fs::exists(MitdbExcerpt())) GTEST_SKIP() << "no shared data at " << SharedDataFolder();
  const fs::path html = folder / "100s.html";
  const ProcessResult result =
      RunPendrel({"analyse", MitdbExcerpt().string(), "--report", html.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string page = ReadFile(html);
  EXPECT_THAT(page, HasSubstr("<title>100s.hea</title>"));
  EXPECT_EQ(CellAfter(page, "Analysis Start"), "Block: 1, 0:00:00.000");
}

}  // namespace
}  // namespace CliTest
