// The report view without a browser: the page it builds for what the analysis holds, texts of
// the host escaped, notices that rebuild it, the host's size query, print without a browser, and
// the page on the clipboard as Unicode text and as "HTML Format", also with the clipboard busy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "analysis/module_strings.h"
#include "host/recording/synthetic_ecg.h"
#include "platform/pendrel/host_events.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/global_memory.h"
#include "platform/win32/printing.h"
#include "views/report/html_clipboard.h"
#include "views/report/report_page.h"
#include "views/report/report_view_class.h"
#include "views/tests/report_checks.h"
#include "views/tests/view_host.h"

namespace ViewsTest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ReportView : public ViewHost {
 protected:
  void TearDown() override {
    win32::SetClipboardBusyForTesting(false);
    win32::ResetClipboardForTesting();
    ViewHost::TearDown();
  }
  // Opens the document over a synthetic heart and analyses it when asked.
  void OpenHeart(const PendrelHost::SyntheticEcgSettings& heart, bool analysed = true) {
    Open(PendrelHost::MakeSyntheticEcg(heart).recording);
    AnalysisDocumentTest::AcceptSyntheticBeats(Settings());
    if (analysed) Analyse();
  }
  Rhyth::ReportView& OpenReport() {
    view = OpenView<Rhyth::ReportDocView>(0);
    return *view->View();
  }
  std::string Page() { return view->View()->Page().ToUtf8String(); }
  DWORD Intervals() { return Analysis().Engine().RRIntervals().GetCount(); }

  Rhyth::ReportDocView* view = nullptr;
};

// From one interval on the report shows the figures the analysis has ("n/a" for those it has
// not); without one, a page of its own, titled and headed with the recording's name, says so,
// with the beats found. At the start of a recording and further in.
TEST_F(ReportView, ShowsTheFiguresOfAnyIntervalsAndSaysWhyThereAreNone) {
  struct Case {
    double seconds;
    DWORD intervals;
  } cases[] = {{1.6, 0}, {2.6, 1}, {3.6, 2}, {4.6, 3}, {30.0, 28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    OpenHeart(ShortHeart(c.seconds));
    Data().TimeText().SetName(u"short <1>.csv");
    ASSERT_EQ(Intervals(), c.intervals);
    OpenReport();
    const std::string page = Page();
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>")) << page;
    EXPECT_THAT(page, HasSubstr("<title>short &lt;1&gt;.csv</title>"));
    EXPECT_THAT(page, ::testing::ContainsRegex("<h1[^>]*>short &lt;1&gt;.csv</h1>"));
    const Rhyth::AnalysisEngine& engine = Analysis().Engine();
    if (c.intervals == 0) {
      EXPECT_THAT(page, HasSubstr("<p>" + Rhyth::ModuleString(12).ToUtf8String() + "</p>"));
      const DWORD found = engine.FoundCount();
      ASSERT_GT(found, 0u);
      EXPECT_THAT(page, HasSubstr("<p>no interval entered the analysis (" +
                                  std::to_string(found) + (found == 1 ? " beat" : " beats") +
                                  " found), so it has no measurements</p>"));
      EXPECT_THAT(page, Not(HasSubstr("<h3>")));
    } else {
      const ReportCells cells = ReadReportCells(view->View()->Page());
      EXPECT_EQ(cells.At("General", "Total Included Beats", 0), std::to_string(c.intervals));
      EXPECT_EQ(cells.At("Time-Domain", "Average RR", 0), ExpectedCell(engine.MeanRR(), "s", false));
      EXPECT_EQ(cells.At("Time-Domain", "SDRR", 0),
                ExpectedCell(engine.TimeDomain().SDRR(), "s", false));
      EXPECT_EQ(cells.At("Frequency-Domain", "Total", 0),
                ExpectedCell(engine.SpectrumResults().total * 1e6, "", true));
      EXPECT_THAT(page, HasSubstr("<p>" + std::to_string(c.intervals) + " of the "));
      EXPECT_THAT(page, Not(::testing::ContainsRegex("%[0-9]")));
      for (const char* bad : {"nan", "inf", "NaN", "Inf"}) EXPECT_THAT(page, Not(HasSubstr(bad)));
    }
    CloseView(view);
  }
}

// What the classifier's limits left out, why, and the two ways to keep those beats (named by the
// module's own menu) stand in the Notes of a report and on the page of one without intervals,
// counted as the engine counted the beats; that page opens with how many were found and that
// the limits left them out, not with a want of beats.
TEST_F(ReportView, SaysWhatTheLimitsLeftOutAndHowToKeepThoseBeats) {
  const struct Case {
    const char* name;
    double rrLow, rrHigh;  // s
    bool figures;
  } cases[] = {{"some left out", 1.0, 1.2, true}, {"all left out", 0.4, 0.6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHeart(ShortHeart(60.0), false);
    Settings().classifier.rrLow = c.rrLow;
    Settings().classifier.rrHigh = c.rrHigh;
    Analyse();
    const Rhyth::AnalysisEngine& engine = Analysis().Engine();
    ASSERT_GT(engine.FoundCount(), engine.RRIntervals().GetCount() + 2);
    ASSERT_EQ(engine.RRIntervals().GetCount() > 0, c.figures);
    OpenReport();
    const std::string page = Page();
    const std::string found = std::to_string(engine.FoundCount());
    const std::string limits = "RR Interval " + std::to_string(int(c.rrLow * 1000)) + "-" +
                               std::to_string(int(c.rrHigh * 1000)) + " ms, Complexity 0.5-1.5";
    EXPECT_THAT(page, HasSubstr("<p>" + std::to_string(engine.RRIntervals().GetCount()) +
                                " of the " + found + " beats found entered the analysis; the "
                                "classifier&#39;s limits (" + limits + ") left out " +
                                std::to_string(engine.FoundCount() -
                                               engine.RRIntervals().GetCount()) + ": "));
    EXPECT_THAT(page, HasSubstr("ectopic by their RR interval"));
    EXPECT_THAT(page, HasSubstr(". To keep them, give limits that hold them (RR Interval in ms and "
                                "Complexity, in Rhyth &gt; Settings), or choose Rhyth &gt; "
                                "Classify all Beats as Normal to classify every beat as normal</p>"));
    EXPECT_EQ(page.find("<h3>Notes</h3>") != std::string::npos, c.figures);
    if (!c.figures) {
      EXPECT_THAT(page, HasSubstr("no interval entered the analysis (" + found + " beats found)"));
      // The page opens with why none entered: beats were found, and the limits left them out.
      EXPECT_THAT(page, HasSubstr("</h1><p>The report is unavailable as none of the " + found +
                                  " beats found entered the analysis: the classifier&#39;s "
                                  "limits left them out.</p>"));
      EXPECT_THAT(page, Not(HasSubstr(Rhyth::ModuleString(12).ToUtf8String())));
    }
    CloseView(view);
  }
}

TEST_F(ReportView, BeforeAnyAnalysisSaysSo) {
  OpenHeart(ShortHeart(30.0), false);
  OpenReport();
  EXPECT_EQ(Page(), "The report is unavailable as Rhyth has not been analyzed.");
}

TEST_F(ReportView, ShowsTheAnalysisFiguresAndTheBandsAsSet) {
  OpenHeart(ShortHeart(30.0));
  Data().TimeText().SetName(u"record 7.csv");
  OpenReport();
  const ReportCells cells = ReadReportCells(view->View()->Page());
  EXPECT_EQ(cells.title, "record 7.csv");
  EXPECT_EQ(cells.At("Frequency-Domain", "VLF Band", 0), "0 - 0.04 Hz");
  EXPECT_EQ(cells.At("Frequency-Domain", "LF Band", 0), "0.04 - 0.15 Hz");
  EXPECT_EQ(cells.At("Time-Domain", "pRR50", 0), ExpectedCell(Analysis().Engine().TimeDomain().PRRx(), "%", true));
  EXPECT_EQ(cells.At("Time-Domain", "Average RR", 0),
            ExpectedCell(Analysis().Engine().MeanRR(), "s", false));
  EXPECT_EQ(cells.At("General", "Analysis Start", 0), "Block: 1, 0:00:00.000");
  EXPECT_EQ(cells.At("General", "Total Included Beats", 0),
            std::to_string(Analysis().Engine().NormalCount() + Analysis().Engine().EctopicCount()));
  EXPECT_EQ(cells.At("Frequency-Domain", "Band", 0), "Power(ms\xC2\xB2)");
}

// LF/HF is a ratio: it stands in a row of its own, its one cell without a unit, not in the
// column of the shares of power in percent.
TEST_F(ReportView, ShowsLfHfInARowOfItsOwn) {
  PendrelHost::SyntheticEcgSettings heart = ShortHeart(120.0);
  heart.heartRateStd = 3.0;
  OpenHeart(heart);
  OpenReport();
  const ReportCells cells = ReadReportCells(view->View()->Page());
  const Rhyth::Spectrum& power = Analysis().Engine().SpectrumResults();
  ASSERT_GT(power.hf, 0.0);
  EXPECT_EQ(cells.At("Frequency-Domain", "LF/HF", 0), ExpectedCell(power.lf / power.hf, "", true));
  EXPECT_EQ(cells.At("Frequency-Domain", "LF/HF", 1), "(none)");
  EXPECT_EQ(cells.At("Frequency-Domain", "HF", 2),
            ExpectedCell(100 * power.hf / (power.total - power.vlf), "", true));
  EXPECT_THAT(Page(),
              ::testing::ContainsRegex("<table[^>]*>\\s*<tr><td class=\"rowtitle\">LF/HF</td>"));
}

TEST_F(ReportView, ASteadyRhythmHasNoSharesOfPowerRatherThanNaN) {
  PendrelHost::SyntheticEcgSettings steady = ShortHeart(60.0);
  steady.heartRateStd = 0;
  OpenHeart(steady);
  ASSERT_EQ(Analysis().Engine().SpectrumResults().total, 0.0);
  OpenReport();
  const ReportCells cells = ReadReportCells(view->View()->Page());
  EXPECT_EQ(cells.At("Frequency-Domain", "VLF", 1), "n/a");
  EXPECT_EQ(cells.At("Frequency-Domain", "LF", 1), "n/a");
  EXPECT_EQ(cells.At("Frequency-Domain", "LF", 2), "n/a");
  EXPECT_EQ(cells.At("Frequency-Domain", "HF", 2), "n/a");
  EXPECT_EQ(cells.At("Frequency-Domain", "LF/HF", 0), "n/a");
  EXPECT_EQ(cells.At("Frequency-Domain", "Total", 0), "0");
  for (const char* bad : {"nan", "inf", "NaN", "Inf"}) EXPECT_THAT(Page(), Not(HasSubstr(bad)));
}

// Printed, the page loses its title: it names its recording itself, above its boxes.
TEST_F(ReportView, NamesItsRecordingOnThePage) {
  OpenHeart(ShortHeart(30.0));
  Data().TimeText().SetName(u"record <7>.csv");
  OpenReport();
  const std::string page = Page();
  const std::size_t name = page.find("<h1 id=\"recording\">record &lt;7&gt;.csv</h1>");
  ASSERT_NE(name, std::string::npos) << page;
  EXPECT_GT(name, page.find("<body>"));
  EXPECT_LT(name, page.find("<h3>"));
}

// Whether a cell reads a plain decimal (no exponent, no prefix of its own) with at least four
// significant digits, or 0, followed by `unit` when there is one.
testing::AssertionResult PlainFigure(const std::string& cell, const std::string& unit) {
  const std::string suffix = unit.empty() ? "" : " " + unit;
  if (!cell.ends_with(suffix)) return testing::AssertionFailure() << cell << " is not in " << unit;
  const std::string number = cell.substr(0, cell.size() - suffix.size());
  if (number == "0") return testing::AssertionSuccess();
  std::size_t digits = 0;
  bool leading = true;
  for (const char c : number) {
    if (c == '.') continue;
    if (c < '0' || c > '9') return testing::AssertionFailure() << cell << " is no plain decimal";
    leading = leading && c == '0';
    digits += !leading;
  }
  if (digits < 4) return testing::AssertionFailure() << cell << " has fewer than 4 digits";
  return testing::AssertionSuccess();
}

// Each figure reads in the unit its row or its column gives it, in one notation: times in ms
// (a spread of zero as "0 ms", a few microseconds as a fraction of a ms), powers in ms² and
// shares as plain decimals however large, never with an exponent. On a steady heart, whose
// spreads are zero; a restless one, whose powers pass 10 000 ms²; and eleven minutes of one,
// whose two five-minute segments differ by a few microseconds (SDARR).
TEST_F(ReportView, EachFigureReadsInItsRowsUnitInOneNotation) {
  const struct Case {
    const char* name;
    double seconds, rateSd;  // s, BPM
  } cases[] = {{"steady", 60.0, 0.0}, {"restless", 120.0, 12.0}, {"two segments", 660.0, 1.0}};
  const char* const timeRows[][2] = {{"Time-Domain", "Average RR"}, {"Time-Domain", "Median RR"},
                                     {"Time-Domain", "SDRR"},       {"Time-Domain", "SDARR"},
                                     {"Time-Domain", "SDSD"},       {"Time-Domain", "RMSSD"},
                                     {"Nonlinear", "SD1"},          {"Nonlinear", "SD2"}};
  const std::pair<const char*, std::size_t> powerCells[] = {
      {"Total", 0}, {"VLF", 0}, {"VLF", 1}, {"LF", 0}, {"LF", 1}, {"LF", 2},
      {"HF", 0},    {"HF", 1},  {"HF", 2},  {"LF/HF", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PendrelHost::SyntheticEcgSettings heart = ShortHeart(c.seconds);
    heart.heartRateStd = c.rateSd;
    OpenHeart(heart, false);
    // Limits that hold every interval of the restless heart: gaps would leave no power.
    Settings().classifier.rrLow = 0.3;
    Settings().classifier.rrHigh = 2.0;
    Analyse();
    OpenReport();
    const ReportCells cells = ReadReportCells(view->View()->Page());
    for (const auto& row : timeRows) {
      const std::string cell = cells.At(row[0], row[1], 0);
      if (cell != "n/a") {
        EXPECT_TRUE(PlainFigure(cell, "ms")) << row[1];
      }
    }
    for (const auto& [row, index] : powerCells) {
      const std::string cell = cells.At("Frequency-Domain", row, index);
      if (cell != "n/a") {
        EXPECT_TRUE(PlainFigure(cell, "")) << row << " " << index;
      }
    }
    EXPECT_TRUE(PlainFigure(cells.At("Time-Domain", "Average Rate", 0), "BPM"));
    const Rhyth::AnalysisEngine& engine = Analysis().Engine();
    const std::string name = c.name;
    if (name == "steady") {
      ASSERT_EQ(engine.TimeDomain().SDRR(), 0.0);
      EXPECT_EQ(cells.At("Time-Domain", "SDRR", 0), "0 ms");
      EXPECT_EQ(cells.At("Nonlinear", "SD1", 0), "0 ms");
    } else if (name == "restless") {
      ASSERT_GT(engine.SpectrumResults().total, 0.01) << "10 000 ms² in s²";
      EXPECT_EQ(cells.At("Frequency-Domain", "Total", 0),
                ExpectedCell(engine.SpectrumResults().total * 1e6, "", true));
    } else {
      ASSERT_LT(engine.Segments().SDARR(), 0.001) << "below a millisecond";
      EXPECT_EQ(cells.At("Time-Domain", "SDARR", 0),
                ExpectedCell(engine.Segments().SDARR(), "s", false));
    }
    CloseView(view);
  }
}

TEST_F(ReportView, EscapesTheTextsOfTheHost) {
  OpenHeart(ShortHeart(30.0));
  Data().TimeText().SetName(u"<&>\"\u00E9'");
  Data().TimeText().SetPositionText(u"<b>");
  OpenReport();
  EXPECT_THAT(Page(), HasSubstr("<title>&lt;&amp;&gt;&quot;\xC3\xA9&#39;</title>"));
  EXPECT_THAT(Page(), HasSubstr("Block: 1, &lt;b&gt;"));
  EXPECT_THAT(Page(), Not(HasSubstr("<b>")));
  const ReportCells cells = ReadReportCells(view->View()->Page());
  EXPECT_EQ(cells.title, "<&>\"\xC3\xA9'");
  EXPECT_EQ(cells.At("General", "Analysis End", 0), "Block: 1, <b>");
}

// The browser shows a text in place of a report as a UTF-8 page of its own, titled with the
// document's name and naming it, so that it prints as a page that says which recording it is
// of; a report is shown as it is.
TEST(ReportPageShown, IsATitledPageForAMessageAndTheReportItself) {
  const Quor::String name(u"<a&b>.csv");
  const Quor::String message(
      u"The report is unavailable as there are not enough beats to analyze.");
  EXPECT_EQ(Rhyth::ReportPage::Shown(message, name).ToUtf8String(),
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
            "<title>&lt;a&amp;b&gt;.csv</title></head>\n<body><h1>&lt;a&amp;b&gt;.csv</h1><p>The "
            "report is unavailable as there are not enough beats to analyze.</p></body></html>\n");
  const Quor::String report(u"<!DOCTYPE html>\r\n<html><head><title>x</title></head></html>");
  EXPECT_EQ(Rhyth::ReportPage::Shown(report, name).ToUtf8String(), report.ToUtf8String());
}

TEST_F(ReportView, ATemplateThatDoesNotFitGivesAMessageNotAnException) {
  OpenHeart(ShortHeart(30.0));
  const auto build = [&](const char16_t* text) {
    return Rhyth::ReportPage::Build(Quor::String(text), Settings(), Analysis().Engine(),
                                    [] { return Rhyth::ReportHostTexts{u"<name>", u"a", u"b"}; })
        .ToUtf8String();
  };
  EXPECT_EQ(build(u""), "The report is unavailable as its template is missing.");
  const std::string prefix = "The report is unavailable as its template does not fit the report: ";
  for (const char16_t* text : {u"%1% only", u"%1% %2% %40%", u"100% <b>%1%</b>"}) {
    SCOPED_TRACE(Quor::String(text).ToUtf8String());
    const std::string page = build(text);
    EXPECT_TRUE(page.starts_with(prefix)) << page;
    EXPECT_GT(page.size(), prefix.size());
    EXPECT_THAT(page, Not(HasSubstr("<name>")));
  }
}

TEST_F(ReportView, RebuildsOnTheChangedNoticeAndTheViewNotices) {
  OpenHeart(ShortHeart(30.0));
  OpenReport();
  PendrelHost::HostedView& host = Hosted(view);
  const auto rebuiltBy = [&](DWORD eventId, const char16_t* text) {
    Data().TimeText().SetPositionText(text);
    const DWORD code = 4;
    host.Notify(eventId, &code);
    return Page().find(Quor::String(text).ToUtf8String()) != std::string::npos;
  };
  EXPECT_TRUE(rebuiltBy(Rhyth::AnalysisChangedMsg::Id(), u"after changed"));
  EXPECT_FALSE(rebuiltBy(Rhyth::AnalysisChangingMsg::Id(), u"after changing"));
  EXPECT_TRUE(rebuiltBy(TypeIdClass<&GUID_TarnViewFramework, 2>::Id(), u"after notice 2"));
  EXPECT_TRUE(rebuiltBy(TypeIdClass<&GUID_TarnViewFramework, 8>::Id(), u"after notice 8"));
  // The document's own analysis reaches the view through its notices.
  Data().TimeText().SetPositionText(u"after analysis");
  Analyse();
  EXPECT_THAT(Page(), HasSubstr("after analysis"));
}

TEST_F(ReportView, AnswersTheHostsSizeQueryMessagesAndTitle) {
  OpenHeart(ShortHeart(30.0));
  Rhyth::ReportView& shown = OpenReport();
  PendrelHost::HostedView& host = Hosted(view);
  const PendrelViewSize size = host.PreferredSize();
  EXPECT_EQ(size.width, 300);
  EXPECT_EQ(size.height, 200);
  EXPECT_EQ(host.SendMessage(kHostViewAcknowledgeMsgId), 1);
  // Without a browser nothing is printed, and the message is still answered.
  const std::size_t spooled = win32::SpooledDocuments().size();
  EXPECT_EQ(host.SendMessage(kHostPrintMsgId), 1);
  EXPECT_EQ(win32::SpooledDocuments().size(), spooled);
  EXPECT_EQ(shown.GetCopyMenuText().ToUtf8String(), "Copy Rhyth Report");
  EXPECT_EQ(shown.GetPrintMenuText().ToUtf8String(), "Print Rhyth Report");
  EXPECT_EQ(Quor::String(host.Title()).ToUtf8String(), "Rhyth Report");
}

std::u16string UnicodeTextOnTheClipboard() {
  OpenClipboard(nullptr);
  std::u16string text;
  if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
    const auto* units = static_cast<const char16_t*>(GlobalLock(block));
    const SIZE_T count = GlobalSize(block) / sizeof(char16_t);
    text.assign(units, count);
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

std::string HtmlOnTheClipboard() {
  OpenClipboard(nullptr);
  std::string text;
  if (HANDLE block = GetClipboardData(RegisterClipboardFormatW(u"HTML Format"))) {
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    text.assign(bytes, std::strlen(bytes) + 1);
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

TEST_F(ReportView, CopiesThePageAsUnicodeTextAndAsHtml) {
  for (bool analysed : {false, true}) {
    SCOPED_TRACE(analysed);
    win32::ResetClipboardForTesting();
    OpenHeart(ShortHeart(30.0), analysed);
    OpenReport();
    EXPECT_EQ(Hosted(view).SendMessage(kHostCopyMsgId), 1);
    const std::u16string page(view->View()->Page().c_str());
    EXPECT_EQ(UnicodeTextOnTheClipboard(), page + u'\0');
    EXPECT_TRUE(HtmlClipboardHoldsThePage(HtmlOnTheClipboard(), Page()));
    CloseView(view);
  }
}

TEST(ReportClipboard, TheOffsetsNameThePageInUtf8Bytes) {
  struct Case {
    const char* name;
    std::string page;
    std::vector<unsigned> offsets;  // StartHTML, EndHTML, StartFragment, EndFragment
  } cases[] = {
      {"empty", "", {97, 172, 111, 136}},
      {"one character", "x", {97, 173, 111, 137}},
      // é, µ and ² take two bytes, the CJK character three and the clef four.
      {"wide characters", "\xC3\xA9\xC2\xB5\xC2\xB2\xE5\xBF\x83\xF0\x9D\x84\x9E",
       {97, 172 + 13, 111, 136 + 13}},
      {"message", Rhyth::ModuleString(13).ToUtf8String(), {97, 172 + 57, 111, 136 + 57}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned> offsets;
    EXPECT_TRUE(HtmlClipboardHoldsThePage(Rhyth::HtmlClipboardText(c.page), c.page, &offsets));
    EXPECT_EQ(offsets, c.offsets);
  }
}

TEST_F(ReportView, ABusyClipboardTakesNothingAndTheCopyIsStillAnswered) {
  OpenHeart(ShortHeart(30.0));
  OpenReport();
  win32::SetClipboardBusyForTesting(true);
  EXPECT_EQ(Hosted(view).SendMessage(kHostCopyMsgId), 1);
  win32::SetClipboardBusyForTesting(false);
  EXPECT_EQ(CountClipboardFormats(), 0);
}

}  // namespace
}  // namespace ViewsTest
