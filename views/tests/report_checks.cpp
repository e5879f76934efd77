/*
 * Helpers for the report tests turn a report page's HTML, or tab-separated lines, into the same
 * ReportCells shape, keyed by box heading and row label, so a test can compare the two or pick out
 * single cells. ReadReportCells splits the page at each h3 heading and reads the table rows up to
 * the next one. ElementTexts finds elements by plain text search, and Unescaped undoes character
 * references. ExpectedCell gives the text a value is expected to have in a cell. RunCommand and
 * HtmlClipboardHoldsThePage run an outside Python checker on the clipboard text and the page,
 * passing them through temporary files.
 */
#include "views/tests/report_checks.h"

#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ViewsTest {

namespace {

std::string Unescaped(std::string text) {
  // &amp; comes last so a decoded ampersand is not decoded again: &amp;lt; ends as &lt;, not as <.
  static const std::pair<const char*, const char*> kReferences[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [reference, character] : kReferences) {
    for (std::size_t at = text.find(reference); at != std::string::npos;
         at = text.find(reference, at + 1)) {
      text.replace(at, std::strlen(reference), character);
    }
  }
  return text;
}

// The texts of the elements `tag` in `text`, in order.
std::vector<std::string> ElementTexts(const std::string& text, const std::string& tag) {
  std::vector<std::string> found;
  const std::string open = "<" + tag;
  const std::string close = "</" + tag + ">";
  // Plain search with no nesting: an element runs from the > after its opening to the first
  // closing tag. Without a closing tag it runs to the end, and the loop stops there.
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    const std::size_t start = text.find('>', at) + 1;
    const std::size_t end = text.find(close, start);
    found.push_back(text.substr(start, end - start));
    at = end;
  }
  return found;
}

}  // namespace

// Samples at 250 Hz for the given length; the other fields keep the defaults of
// SyntheticEcgSettings.
PendrelHost::SyntheticEcgSettings ShortHeart(double seconds) {
  PendrelHost::SyntheticEcgSettings heart;
  heart.sampleRate = 250.0;
  heart.duration = seconds;
  return heart;
}

std::string ReportCells::At(const std::string& box, const std::string& row,
                            std::size_t index) const {
  const auto found = rows.find({box, row});
  // A missing box, row or column gives (none), so a failed comparison shows what is absent instead
  // of throwing.
  if (found == rows.end() || index >= found->second.size()) return "(none)";
  return found->second[index];
}

ReportCells ReadReportCells(const Quor::String& page) {
  const std::string text = page.ToUtf8String();
  ReportCells cells;
  const std::vector<std::string> titles = ElementTexts(text, "title");
  if (!titles.empty()) cells.title = Unescaped(titles[0]);
  // Each box is the text from one h3 to the next, or to the end for the last box; its heading is
  // the first h3 in the rest of the text.
  for (std::size_t box = text.find("<h3>"); box != std::string::npos;) {
    const std::size_t next = text.find("<h3>", box + 1);
    const std::string heading = ElementTexts(text.substr(box), "h3")[0];
    for (const std::string& row : ElementTexts(text.substr(box, next - box), "tr")) {
      std::vector<std::string> parts = ElementTexts(row, "td");
      // Header rows have th cells instead of td. The first cell is the row label and the rest are
      // its values; a later row with the same heading and label replaces an earlier one.
      if (parts.empty()) parts = ElementTexts(row, "th");
      if (parts.empty()) continue;
      std::vector<std::string> values;
      for (std::size_t i = 1; i < parts.size(); ++i) values.push_back(Unescaped(parts[i]));
      cells.rows[{heading, Unescaped(parts[0])}] = values;
    }
    box = next;
  }
  return cells;
}

ReportCells CellsFromLines(const std::vector<std::string>& lines) {
  ReportCells cells;
  for (const std::string& line : lines) {
    std::vector<std::string> parts;
    std::stringstream stream(line);
    for (std::string part; std::getline(stream, part, '\t');) parts.push_back(part);
    // getline drops an empty last field, so a line ending in a tab gets it back: a, tab, b, tab
    // gives a, b and an empty value.
    if (line.ends_with('\t')) parts.emplace_back();
    // Only a two-field title line sets the title. A title line with three or more fields is read
    // as a row, and lines with fewer than two fields are skipped.
    if (parts.size() == 2 && parts[0] == "title") {
      cells.title = parts[1];
    } else if (parts.size() >= 2) {
      cells.rows[{parts[0], parts[1]}] = std::vector<std::string>(parts.begin() + 2, parts.end());
    }
  }
  return cells;
}

std::string ExpectedCell(double value, const std::string& unit, bool noPrefix) {
  const bool milli = !noPrefix && unit == "s";
  const double shown = milli ? value * 1000.0 : value;
  if (std::isnan(shown)) return "n/a";
  // Four significant digits: 0.8432 s becomes 843.2 ms (order 2, one decimal), 0.0237 s becomes
  // 23.70 ms, and 0 gives 0.000. From order 4 up, no decimals are left.
  const int order = shown == 0 ? 0 : int(std::floor(std::log10(std::fabs(shown))));
  char number[64];
  std::snprintf(number, sizeof number, "%.*f", std::max(0, 3 - order), shown);
  if (unit.empty()) return number;
  return std::string(number) + " " + (milli ? "m" : "") + unit;
}

int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  // stderr is merged into the output, so the checker's messages come back along with its results.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);
  // Gives the exit code when the command ended normally, and -1 otherwise or when popen failed.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

testing::AssertionResult HtmlClipboardHoldsThePage(const std::string& clipboard,
                                                   const std::string& page,
                                                   std::vector<unsigned>* offsets) {
  // The process id in the names keeps test processes running at the same time apart.
  const std::string stem = (std::filesystem::temp_directory_path() /
                            ("rhyth_clipboard_" + std::to_string(getpid()))).string();
  // The temporary streams close at the end of each statement, so both files are complete before
  // the script reads them.
  std::ofstream(stem + ".clip", std::ios::binary) << clipboard;
  std::ofstream(stem + ".page", std::ios::binary) << page;
  std::string output;
  const int status = RunCommand(std::string(kPython) + " " + VIEWS_TEST_DIR +
                                    "/check_html_clipboard.py " + stem + ".clip " + stem + ".page",
                                output);
  std::filesystem::remove(stem + ".clip");
  std::filesystem::remove(stem + ".page");
  if (offsets) {
    offsets->clear();
    std::stringstream stream(output);
    // The output is read as whitespace-separated offsets, stopping at the first word that is not a
    // number.
    for (unsigned value; stream >> value;) offsets->push_back(value);
  }
  if (status == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << output;
}

}  // namespace ViewsTest
