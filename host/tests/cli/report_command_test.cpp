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
using ::testing::Not;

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
// report to its four significant digits: of many intervals, and of one and two (whose spreads
// and spectrum are undefined in both).
TEST_F(ReportCommand, ThePrintedTableHoldsTheReportsFigures) {
  const struct Case {
    std::vector<std::string> arguments;
    int intervals;  // 0: many
  } cases[] = {
      {{MitdbExcerpt().string()}, 0},
      {{"--duration", "30", "--to", "2.5"}, 1},
      {{"--duration", "30", "--to", "3.5"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    if (c.intervals == 0 && !fs::exists(MitdbExcerpt())) continue;
    const fs::path html = folder / "report.html";
    std::vector<std::string> arguments = {"analyse"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    arguments.insert(arguments.end(), {"--report", html.string()});
    const ProcessResult result = RunPendrel(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    const auto report = ReportRows(ReadFile(html));
    const auto table = TableRows(result.out);
    ASSERT_TRUE(table.count("Total Beats")) << result.out;
    if (c.intervals > 0) {
      EXPECT_EQ(table.at("Total Beats").first, std::to_string(c.intervals));
    }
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

// What standard error says of the beats the classifier's limits left out, one line each:
// how many entered and why the others did not, then the range of the beats found and, after
// "To keep them, ", the ways in the command's options.
std::vector<std::string> LeftOutLinesTold(const std::string& err) {
  std::vector<std::string> lines;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) {
    const std::string prefix = "pendrel: ";
    if (line.rfind(prefix, 0) != 0) continue;
    line = line.substr(prefix.size());
    if (line.find("entered the analysis; the classifier's limits") != std::string::npos ||
        line.rfind("the beats found have", 0) == 0) {
      lines.push_back(line);
    }
  }
  return lines;
}

// A text of standard error as the page writes it: its apostrophes as character references.
std::string AsOnThePage(std::string text) {
  for (std::size_t at = text.find('\''); at != std::string::npos; at = text.find('\'', at)) {
    text.replace(at, 1, "&#39;");
  }
  return text;
}

// The text of a PDF with no blanks, line breaks or hyphens, as its lines may break at any blank
// and after a hyphen, which its text then leaves out.
std::string Joined(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '-'; });
  return text;
}

// Whatever the analysis holds, the file is a UTF-8 HTML page titled and headed with the
// recording's name, and the PDF its printed page. With intervals it shows their figures (one of
// them, or many; status 0); without (status 1) it says so, with how many beats were found,
// opening with why none entered (too few beats, or all left out by the limits): the report's
// page and its Notes say what the limits left out in the words of standard error, and the two
// ways to keep those beats in the module's menu's words. From the built-in sample and from
// recording files.
TEST_F(ReportCommand, WritesATitledPageThatSaysWhatWasFoundOnEveryOutcome) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string title;
    int intervals;  // -1: many
    bool leftOut;   // whether the limits left beats out
  } cases[] = {
      {{"--duration", "30", "--heart-rate", "40"}, 1, "Built-in sample", 0, true},
      {{"--duration", "30", "--to", "2.5"}, 0, "Built-in sample", 1, false},
      {{MitdbExcerpt().string(), "--to", "1.5"}, 1, "100s.hea", 0, false},
      {{MitdbExcerpt().string()}, 0, "100s.hea", -1, true},
      {{(SharedDataFolder() / "mitdb-dev" / "mitdb109.hea").string()}, 1, "mitdb109.hea", 0, true},
  };
  const std::string tooFew = "The report is unavailable as there are not enough beats to analyze.";
  const std::string menuWays =
      "To keep them, give limits that hold them (RR Interval in ms and Complexity, in Rhyth "
      "&gt; Settings), or choose Rhyth &gt; Classify all Beats as Normal to classify every beat "
      "as normal";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
    if (c.title.ends_with(".hea") && !fs::exists(c.arguments.front())) continue;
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
    EXPECT_THAT(page, ::testing::ContainsRegex("<meta [^>]*charset=\"?utf-8"));
    EXPECT_THAT(page, HasSubstr("<title>" + c.title + "</title>"));
    EXPECT_THAT(page, ::testing::ContainsRegex("<h1[^>]*>" + c.title + "</h1>"));
    const std::string printed = Joined(PdfText(pdf));
    EXPECT_THAT(CommandOutput("pdfinfo '" + pdf.string() + "'"), HasSubstr(c.title));
    EXPECT_THAT(printed, HasSubstr(Joined(c.title)));
    if (c.intervals == 0) {
      const std::size_t noInterval = result.err.find("no interval entered the analysis (");
      ASSERT_NE(noInterval, std::string::npos) << result.err;
      const std::string line = result.err.substr(noInterval, result.err.find('\n', noInterval) -
                                                                 noInterval);
      EXPECT_THAT(page, HasSubstr("<p>" + line + "</p>"));
      // Beats the limits left out are no want of beats.
      const std::string found = line.substr(line.find('(') + 1, line.find(' ', line.find('(')) -
                                                                  line.find('(') - 1);
      const std::string opening =
          c.leftOut ? "The report is unavailable as none of the " + found +
                          " beats found entered the analysis: the classifier's limits left them "
                          "out."
                    : tooFew;
      EXPECT_THAT(page, HasSubstr("<h1>" + c.title + "</h1><p>" + AsOnThePage(opening) + "</p>"));
      EXPECT_THAT(printed, HasSubstr(Joined(opening)));
      EXPECT_EQ(page.find(tooFew) != std::string::npos, !c.leftOut);
    } else {
      EXPECT_THAT(page, Not(HasSubstr(tooFew)));
      EXPECT_EQ(ReportRows(page).at("Total Included Beats").at(0),
                c.intervals > 0 ? std::to_string(c.intervals)
                                : TableRows(result.out).at("Total Beats").first);
      EXPECT_THAT(printed, HasSubstr(Joined(CellAfter(page, "Average RR"))));
    }
    // Each line on what the limits left out, in the same words; the ways to keep the beats in
    // the words of the module's menu.
    const std::vector<std::string> told = LeftOutLinesTold(result.err);
    ASSERT_EQ(told.size(), c.leftOut ? 2u : 0u) << result.err;
    for (const std::string& line : told) {
      const std::string said = line.substr(0, line.find("To keep them, "));
      EXPECT_THAT(page, HasSubstr("<p>" + AsOnThePage(said)));
      EXPECT_THAT(printed, HasSubstr(Joined(said)));
    }
    EXPECT_EQ(page.find(menuWays + "</p>") != std::string::npos, c.leftOut);
    EXPECT_EQ(printed.find("ClassifyallBeatsasNormal") != std::string::npos, c.leftOut);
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
