// The plot view base against a recording plot: analysis notices become update flags, markup is
// throttled on the manual clock (and a held-back markup still goes out), and the host's copy,
// print, size, command and acknowledge requests are answered.
#include <gtest/gtest.h>

#include "analysis/document/document_ids.h"
#include "host/app/host_application.h"
#include "host/document/data_document.h"
#include "host/framework/call_log.h"
#include "hostframework/host_services.h"
#include "platform/pendrel/view_window_host.h"
#include "platform/win32/clock.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/printing.h"
#include "views/report/report_view_class.h"
#include "views/tests/view_host.h"

namespace ViewsTest {
namespace {

// SetUp installs a FixedClock, so every throttling interval runs on the time Advance sets and not
// on the real clock; TearDown closes any view still open and removes the clock again.
class ViewBase : public ViewHost {
 protected:
  void SetUp() override {
    ViewHost::SetUp();
    // The clock starts at zero; in these tests, time passes only through Advance.
    clock = std::make_shared<win32::FixedClock>(0, 0);
    win32::SetClock(clock);
  }
  void TearDown() override {
    if (view) CloseView(view);
    win32::SetClock(nullptr);
    ViewHost::TearDown();
  }
  // The busy state is set before the view opens, because the first refresh follows it: busy opens
  // the view throttling.
  TestSeriesView& Open(bool busy = false) {
    OpenDocument(true);
    Data().Sampling().SetBusy(busy);
    view = OpenView<SeriesWrapper>(1);
    return *view->View();
  }
  // One millisecond is 1'000'000 clock units, so Advance(10) moves the clock on by 10'000'000.
  void Advance(int ms) { clock->Advance(ULONGLONG(ms) * 1'000'000); }
  // Runs the timers that fell due.
  static void RunDueTimers() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  // Takes the whole log and keeps only its SetMarkup lines; every other line is dropped, so a
  // later TakeLog no longer sees them.
  Log Markups() {
    Log markups;
    for (const std::string& line : TakeLog()) {
      if (line.starts_with("SetMarkup")) markups.push_back(line);
    }
    return markups;
  }
  // The view's markup ends in "n" and this count, so expected markups are built from the engine's
  // interval count.
  std::string RRCount() { return std::to_string(Analysis().Engine().RRIntervals().GetCount()); }

  std::shared_ptr<win32::FixedClock> clock;
  SeriesWrapper* view = nullptr;
};

// Records the flags each refresh is asked for.
class FlagsView final : public Rhyth::RhythViewBase {
 public:
  FlagsView(HWND parent, IUnknown* document) : RhythViewBase(parent, document) {}
  Quor::String GetTitle() override { return u"flags"; }
  // Records each flags word asked for instead of refreshing, so a test can compare the flags with
  // what it expects.
  void UpdatePlotData(DWORD flags) override { updates.push_back(flags); }
  // Returning false builds no markup.
  bool BuildMarkup(Quor::String&) override { return false; }
  std::vector<DWORD> updates;
};

TEST_F(ViewBase, NoticeCodesBecomeUpdateFlags) {
  OpenDocument(true);
  struct Case {
    DWORD code;
    DWORD flags;
    bool throttling;
  } cases[] = {
      {0, 0x26, true}, {1, 0x40, false}, {2, 0x40, false}, {3, 0x30, false},
      {4, 0x31, false}, {5, 0x21, false}, {6, 0x25, false}, {7, 0x00, false}, {0x1234, 0, false},
  };
  // The view is built with no parent window, directly over the analysis document, so its notice
  // handlers can be called without going through the host.
  FlagsView flags(nullptr, static_cast<Rhyth::IRhythDocument*>(&Analysis()));
  // Each code runs once from the non-throttled state and once from the throttled one:
  // GetUpdateFlags with code 2 ends throttling first, code 0 starts it.
  for (bool throttledBefore : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "code " << c.code << (throttledBefore ? " throttled" : ""));
      DWORD before = 0;
      flags.GetUpdateFlags(throttledBefore ? 0 : 2, before);
      flags.updates.clear();
      // A changed notice acts only after a changing one, so every case sends both; the second
      // changed notice below must add no update.
      flags.OnAnalysisChanging();
      EXPECT_EQ(flags.OnAnalysisChanged(c.code), 0);
      EXPECT_EQ(flags.updates, std::vector<DWORD>{c.flags});
      // Codes 0 and 2 decide; the others leave the throttling as it was.
      const bool expected = c.code == 0 || (c.code != 2 && throttledBefore);
      EXPECT_EQ(flags.IsThrottling(), expected);
      // A second changed notice without a changing one does nothing.
      EXPECT_EQ(flags.OnAnalysisChanged(c.code), 0);
      EXPECT_EQ(flags.updates.size(), 1u);
    }
  }
}

TEST_F(ViewBase, TheDocumentsNoticesReachTheView) {
  TestSeriesView& shown = Open();
  TakeLog();
  // Changing marks the view out of date; changed refreshes it and applies the X scaling; a changed
  // notice without a changing one logs nothing.
  Analysis().SendChangingNotice(4);
  EXPECT_FALSE(shown.IsUpToDate());
  Analysis().SendChangedNotice(4);
  EXPECT_TRUE(shown.IsUpToDate());
  const Log log = TakeLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "SetXScaling(10, 20)"), log.end());
  Analysis().SendChangedNotice(4);
  EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(ViewBase, TheFirstRefreshFollowsTheHostsBusyState) {
  for (bool busy : {false, true}) {
    SCOPED_TRACE(busy ? "busy" : "idle");
    TestSeriesView& shown = Open(busy);
    EXPECT_EQ(shown.IsThrottling(), busy);
    Log log;
    // SetBounds lines depend on the window's size, not on the refresh, so they are left out of the
    // order checked.
    for (const std::string& line : TakeLog()) {
      if (!line.starts_with("SetBounds")) log.push_back(line);
    }
    // Busy: reset (SetData first); idle: refresh over data, ranges defaulted, markup sent.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "CreateControl()");
    EXPECT_EQ(log[1], "CreatePersistTask(test_series_view)");
    EXPECT_EQ(log[2], "SetData($Test_Series)");
    EXPECT_TRUE(log.back().starts_with("SetMarkup(series v1"));
    CloseView(view);
    // Cleared so that TearDown does not close this view a second time.
    view = nullptr;
  }
}

TEST_F(ViewBase, AllFlagsRunInTheirOrder) {
  TestSeriesView& shown = Open();
  TakeLog();
  // Gives the view an entry in the plot store under its persist name before the refresh runs.
  plots->store["test_series_view"] = {};
  // 0x7F sets all seven flag bits; the log shows their steps in order: reset, refresh, default
  // ranges, store, apply scaling, markup.
  shown.UpdatePlotData(0x7F);
  const std::string series = "SetData($Test_Series)";
  const std::string registered = "RegisterSeries($Test_Series, , test_series_view, 0)";
  EXPECT_EQ(TakeLog(), (Log{series, registered,                              // reset
                             series, registered,                              // refresh
                             "PlotterDataChanged(test_series_view, 2147483647)",
                             "StoreX(10, 20)", "StoreY(1, 2)",                // default
                             "StoreX(10, 20)", "StoreY(1, 2)",                // store
                             "SetXScaling(10, 20)", "SetYScaling(1, 2)",      // apply
                             "SetMarkup(series v1 n" + RRCount() + ")"}));
}

TEST_F(ViewBase, ThrottledMarkupIsHeldBackAndSentOnceTheIntervalHasPassed) {
  // The markup sent at open starts the interval; requests at 10 ms and 20 ms are held back.
  TestSeriesView& shown = Open(true);  // code 0: throttling on
  ASSERT_EQ(Markups().size(), 1u);
  // markupVersion changes the markup the view builds itself, so the log shows which version the
  // timer sent: v3, the one current when the interval passed, not either request text.
  Answers().markupVersion = 2;
  Advance(10);
  EXPECT_FALSE(shown.SendMarkupThrottled(u"request 2"));
  Answers().markupVersion = 3;
  Advance(10);
  EXPECT_FALSE(shown.SendMarkupThrottled(u"request 3"));
  RunDueTimers();
  EXPECT_EQ(Markups(), Log{});
  Advance(30);  // 0.05 s after the first
  RunDueTimers();
  // The markup current when the interval passed, once.
  EXPECT_EQ(Markups(), Log{"SetMarkup(series v3 n" + RRCount() + ")"});
  // Sent once: a later timer run finds nothing held back.
  Advance(100);
  RunDueTimers();
  EXPECT_EQ(Markups(), Log{});
  // A request after the interval goes out at once.
  EXPECT_TRUE(shown.SendMarkupThrottled(u"request 4"));
  EXPECT_EQ(Markups(), Log{"SetMarkup(request 4)"});
}

TEST_F(ViewBase, ThrottlingEndsWithSamplingAndRestartsWithANewRecord) {
  TestSeriesView& shown = Open(true);
  Markups();
  DWORD flags = 0;
  // Code 2 ends throttling, so every request goes out at once; code 0 restarts it, and only the
  // first request after the restart goes out, for four markups in all.
  shown.GetUpdateFlags(2, flags);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(shown.SendMarkupThrottled(u"m"));
  shown.GetUpdateFlags(0, flags);
  EXPECT_TRUE(shown.SendMarkupThrottled(u"first after a restart"));
  EXPECT_FALSE(shown.SendMarkupThrottled(u"second"));
  EXPECT_EQ(Markups().size(), 4u);
}

TEST_F(ViewBase, HistogramsWaitTwoSeconds) {
  TestSeriesView& shown = Open(true);
  // A two-second interval: at 1999 ms the request is held back and at exactly 2000 ms it goes out,
  // so the interval's end counts as passed.
  Answers().interval = 2.0;
  Markups();
  Advance(1999);
  EXPECT_FALSE(shown.SendMarkupThrottled(u"early"));
  Advance(1);
  EXPECT_TRUE(shown.SendMarkupThrottled(u"on time"));
}

TEST_F(ViewBase, AnswersTheHostsMessagesCommandsAndSizeQuery) {
  TestSeriesView& shown = Open();
  PendrelHost::HostedView& host = Hosted(view);
  TakeLog();
  EXPECT_EQ(host.SendMessage(kHostCopyMsgId), 1);
  EXPECT_EQ(host.SendMessage(kHostPrintMsgId), 1);
  EXPECT_EQ(host.SendMessage(kHostViewAcknowledgeMsgId), 1);
  // No plot task is left alive once copy, print and acknowledge have been answered.
  EXPECT_EQ(PlotRecorder::tasksAlive, 0);
  const PendrelViewSize size = host.PreferredSize();
  EXPECT_EQ(size.width, 300);
  EXPECT_EQ(size.height, 200);
  EXPECT_TRUE(host.IsCommandEnabled(Rhyth::ViewTypeWord(0)));
  // The command with ViewTypeWord(0) is passed to the browser control, logged as BrowserCommand
  // after the copy and the print.
  host.Command(Rhyth::ViewTypeWord(0));
  EXPECT_EQ(TakeLog(), (Log{"Copy()", "Print(Rhyth Tachogram Plot)", "BrowserCommand()"}));
  EXPECT_EQ(shown.GetCopyMenuText().ToUtf8String(), "Copy Rhyth Tachogram Plot");
  EXPECT_EQ(shown.GetPrintMenuText().ToUtf8String(), "Print Rhyth Tachogram Plot");
  EXPECT_EQ(Quor::String(host.Title()).ToUtf8String(), "Rhyth Tachogram Plot");
}

// Every view, plot or report, answers the host's copy, print and third command states, in the
// host's language, asks the host whether it can print, and runs the host's print setup.
TEST_F(ViewBase, EveryViewAnswersTheHostsViewCommandsAndPrintSetup) {
  OpenDocument(true);
  struct Case {
    IDocView2* view;
    const char16_t* title;
  } cases[] = {{OpenView<SeriesWrapper>(1), u"Rhyth Tachogram Plot"},
               {OpenView<ScatterWrapper>(6), u"Rhyth Poincar\u00e9 Plot"},
               {OpenView<Rhyth::ReportDocView>(0), u"Rhyth Report"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Tarn::Utf8(c.title));
    PendrelHost::HostedView& host = Hosted(c.view);
    EXPECT_EQ(host.QueryCommand(kViewCommandCopy).text, std::u16string(u"Copy ") + c.title);
    EXPECT_TRUE(host.QueryCommand(kViewCommandCopy).enabled);
    for (bool canPrint : {true, false}) {
      // The print command's enabled state follows what the host's printing answers; its text stays
      // the same either way.
      Data().Printing().SetCanPrint(canPrint);
      const PendrelHost::ViewCommandState print = host.QueryCommand(kViewCommandPrint);
      EXPECT_EQ(print.enabled, canPrint);
      EXPECT_EQ(print.text, std::u16string(u"Print ") + c.title);
    }
    // The module's print text has no "&Print" for the host to put into its language.
    PendrelHost::HostApplication::Instance().SetUserInterfaceLanguage(MAKELANGID(LANG_SPANISH, 1));
    EXPECT_EQ(host.QueryCommand(kViewCommandPrint).text, std::u16string(u"Print ") + c.title);
    PendrelHost::HostApplication::Instance().SetUserInterfaceLanguage(
        MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    // The third view command is never enabled.
    EXPECT_FALSE(host.QueryCommand(kViewCommandThird).enabled);

    Tarn::ClearRecordedCalls();
    // The print dialog's answer is queued before PrintSetup is sent, so the dialog returns without
    // a user; the setup must then be recorded exactly once.
    win32::QueuePrintDialogAnswer(PD_RESULT_APPLY);
    EXPECT_EQ(host.SendMessage(kHostMessagePrintSetup), 1);
    EXPECT_EQ(Tarn::CountCalls("ViewPrinting.PrintSetup"), 1u);
  }
}

TEST_F(ViewBase, TheBrowserControlFillsTheView) {
  TestSeriesView& shown = Open();
  TakeLog();
  // Moving the view's window sets the browser control's bounds to the new size, and nothing else
  // is logged.
  shown.MoveWindow(OWL::TRect(0, 0, 320, 240));
  EXPECT_EQ(TakeLog(), Log{"SetBounds(320x240)"});
}

}  // namespace
}  // namespace ViewsTest
