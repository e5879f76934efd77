// A data pane following a replayed acquisition: the sweep line stays within the data width after
// every step, the view follows the newest data until the user scrolls back, data shorter than
// the pane stays at the data end, channel-flag bit 27 keeps follow at a record start, a pane
// that ignores online data still hands every notice to its data view, the interactive objects'
// timed refresh comes at most every 300 ms, and notices from the host's thread never tear what
// a paint on the window thread sees.
#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/com_ptr.h"
#include "host/document/data_document.h"
#include "host/sampling/sampling_simulator.h"
#include "host/traces/trace_data_source.h"
#include "platform/win32/clock.h"
#include "tracedisplay/tests/drawing_canvas.h"
#include "tracedisplay/tests/recording_drawer.h"
#include "tracedisplay/tests/test_objects.h"
#include "tracedisplay/tests/trace_display_test.h"

using namespace PendrelDraw;

namespace {

// Bit 27 of the channel flags. When it is set, a record start leaves the pane's follow state as it
// was, and the pane does not turn following on.
constexpr DWORD kKeepFollowAtRecordStart = 0x08000000;

// A data view that writes down the online notices it hears and otherwise is the host's view.
class NoticeLoggingView final : public IPendrelTraceDataView, public IOnlineDataSink {
 public:
  // The wrapper takes over the one reference to `inner` that the source's CreateDataView produced,
  // and the destructor releases it. `log` is the source's `notices`, so that vector must outlive
  // every view.
  NoticeLoggingView(IPendrelTraceDataView* inner, std::vector<std::string>& log)
      : m_inner(inner), m_log(log) {}
  ~NoticeLoggingView() { m_inner->Release(); }

  // The view's own two faces return this wrapper with a new reference. Every other interface is
  // answered by the host's view, so calls made through those pointers are not logged.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IUnknown::iid || iid == IPendrelTraceDataView::iid) {
      *object = static_cast<IPendrelTraceDataView*>(this);
    } else if (iid == IOnlineDataSink::iid) {
      *object = static_cast<IOnlineDataSink*>(this);
    } else {
      return m_inner->QueryInterface(iid, object);  // the view's other faces
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ULONG(++m_count); }
  // The count is taken from the decrement itself, not read again afterwards, so the wrapper is
  // deleted exactly once when the count reaches zero.
  ULONG Release() override {
    const LONG count = --m_count;
    if (count == 0) delete this;
    return ULONG(count);
  }

  // Everything about positions, compression and records goes to the host's view unchanged, so the
  // pane scrolls and sweeps exactly as it would without the log.
  HRESULT SetCompression(LONGLONG t, LONGLONG p) override { return m_inner->SetCompression(t, p); }
  HRESULT GetCompression(LONGLONG* t, LONGLONG* p) override { return m_inner->GetCompression(t, p); }
  HRESULT GetDataExtent(LONGLONG* p) override { return m_inner->GetDataExtent(p); }
  HRESULT GetEndPosition(LONGLONG* p) override { return m_inner->GetEndPosition(p); }
  HRESULT PixelToPosition(LONGLONG p, LONG* r, LONG* t) override {
    return m_inner->PixelToPosition(p, r, t);
  }
  HRESULT PositionToPixel(LONG r, LONG t, LONGLONG* p) override {
    return m_inner->PositionToPixel(r, t, p);
  }
  HRESULT GetNextRecord(LONG r, LONG* n) override { return m_inner->GetNextRecord(r, n); }
  HRESULT GetRecordInformation(LONG r, PendrelTraceRecordInfo* i) override {
    return m_inner->GetRecordInformation(r, i);
  }
  HRESULT GetPendingUpdates(DWORD* f) override { return m_inner->GetPendingUpdates(f); }
  HRESULT AcknowledgeUpdates(DWORD f) override { return m_inner->AcknowledgeUpdates(f); }
  HRESULT Rebind(DWORD f, IPendrelTraceDataSource* s) override { return m_inner->Rebind(f, s); }

  // Sampling is always allowed to go ahead. The notice is logged like the others.
  HRESULT OnSamplingStarting(DWORD, VARIANT_BOOL* proceed) override {
    *proceed = VARIANT_TRUE;
    return Note("starting");
  }
  HRESULT OnRecordStart(LONG record) override { return Note("record " + std::to_string(record)); }
  HRESULT OnDataAdded(LONG record, LONG start, LONG count, VARIANT_BOOL) override {
    return Note("added " + std::to_string(record) + " " + std::to_string(start) + "+" +
                std::to_string(count));
  }
  HRESULT OnRecordEnd(LONG record) override { return Note("end " + std::to_string(record)); }
  HRESULT OnSamplingStopped(DWORD, DWORD) override { return Note("stopped"); }
  HRESULT OnDataChanged(DWORD) override { return Note("changed"); }
  HRESULT OnChannelChanged(DWORD channel) override {
    return Note("channel " + std::to_string(channel));
  }
  HRESULT Reserved10() override { return E_NOTIMPL; }
  HRESULT Reserved11() override { return E_NOTIMPL; }
  HRESULT Notify12() override { return S_OK; }
  // These two answers are fixed here and are not asked of the host's view.
  HRESULT GetUpdateInterval(DWORD* interval) override {
    *interval = 100;
    return S_OK;
  }
  HRESULT GetDataInterest(DWORD* interest) override {
    *interest = 100;
    return S_OK;
  }

 private:
  // Each handler returns this S_OK, so logging never makes a notice fail. Entries keep the order
  // in which the pane handed the notices on.
  HRESULT Note(std::string notice) {
    m_log.push_back(std::move(notice));
    return S_OK;
  }

  IPendrelTraceDataView* m_inner;
  std::vector<std::string>& m_log;
  // The count starts at one, for the reference that CreateDataView hands to its caller.
  std::atomic<LONG> m_count = 1;
};

// The host's trace data source, whose views log the notices their pane hands on.
class NoticeLoggingSource final : public NoDeleteUnknownImp1<IPendrelTraceDataSource> {
 public:
  // `inner` is borrowed and never AddRef'd or released. The fixture's `hostSource` keeps it alive
  // for as long as this source exists.
  explicit NoticeLoggingSource(IPendrelTraceDataSource* inner) : m_inner(inner) {}

  // When the host fails, its HRESULT is returned and `*view` is left untouched. On success each
  // pane view is wrapped, so every view from this source logs into the one shared `notices`.
  HRESULT CreateDataView(IPendrelTraceDataView** view) override {
    IPendrelTraceDataView* inner = nullptr;
    const HRESULT hr = m_inner->CreateDataView(&inner);
    if (FAILED(hr)) return hr;
    *view = new NoticeLoggingView(inner, notices);
    return S_OK;
  }
  // Subscriptions go straight to the host. The host therefore calls the pane's sink, and the pane
  // passes each notice on to its view, which is where the log hears it.
  HRESULT SubscribeOnline(IOnlineDataSink* sink, DWORD flags) override {
    return m_inner->SubscribeOnline(sink, flags);
  }
  HRESULT UnsubscribeOnline(IOnlineDataSink* sink) override {
    return m_inner->UnsubscribeOnline(sink);
  }

  // The notices of all views made by this source, in order. Cases that share a fixture add to the
  // same list.
  std::vector<std::string> notices;

 private:
  IPendrelTraceDataSource* m_inner;
};

// One record at 1 kHz that grows while the host's thread samples into it.
class GrowingRecordSource final : public NoDeleteUnknownImp1<IPendrelDataSource> {
 public:
  // The host thread calls this while paints on the test thread read GetEndOfData, so the tick
  // count is atomic.
  void SetTicks(LONG ticks) { m_ticks = ticks; }

  HRESULT GetRecordCount(LONG* count) override {
    *count = 1;
    return S_OK;
  }
  // There is only record 0. A tick period of 0.001 s makes it 1 kHz, and every other field is
  // zeroed.
  HRESULT GetRecordInfo(LONG record, PendrelRecordInfo* info) override {
    if (record != 0) return E_INVALIDARG;
    *info = {};
    info->tickPeriod = 0.001;
    return S_OK;
  }
  HRESULT GetCurrentRecord(LONG* record) override {
    *record = 0;
    return S_OK;
  }
  // The flags are ignored, and the data end is whatever SetTicks last stored.
  HRESULT GetEndOfData(DWORD, LONG record, LONG* end) override {
    if (record != 0) return E_INVALIDARG;
    *end = m_ticks;
    return S_OK;
  }
  // No samples can be enumerated, so in these tests only the data extent drives scroll and sweep.
  HRESULT OpenEventEnumerator(PendrelChannelRef, LONG, LONG, LONG, DWORD, IUnknown**) override {
    return E_NOTIMPL;
  }
  HRESULT OpenFloatEnumerator(PendrelChannelRef, LONG, LONG, IEnumFloatEx**) override {
    return E_NOTIMPL;
  }
  HRESULT GetDataEnd(DWORD, LONG*, LONG*) override { return E_NOTIMPL; }
  HRESULT IsValidRange(LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }

 private:
  std::atomic<LONG> m_ticks = 0;
};

// One channel at 1 kHz in two records of 12000 and 7000 ticks: 1200 and 700 pixels at the
// pane's 10 ticks per pixel, against a data width of 500.
PendrelHost::Recording TwoRecordsToReplay() {
  PendrelHost::Recording recording(1000.0);
  recording.AddChannel({"ECG", "mV"});
  // Each sample is i % 100 / 100, a sawtooth from 0 to 0.99. For example, sample 250 is 0.5.
  for (LONG ticks : {12000, 7000}) {
    const std::size_t record = recording.AddRecord(0.0);
    std::vector<float> samples(static_cast<std::size_t>(ticks));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = float(i % 100) / 100.0f;
    recording.AppendSamples(record, std::vector<std::vector<float>>{samples});
    recording.CloseRecord(record);
  }
  return recording;
}

class OnlineFollowing : public TraceDisplayTest {
 protected:
  // The base fixture is set up first. The host source is then opened over the document, which the
  // members below built in declaration order: recorded, then target, then document, then device.
  void SetUp() override {
    TraceDisplayTest::SetUp();
    hostSource.reset(PendrelHost::CreateTraceDataSource(document.get()));
    logging = std::make_unique<NoticeLoggingSource>(hostSource.get());
  }
  // One case installs a fixed clock, and this puts the default clock back for the next test.
  void TearDown() override { win32::SetClock(nullptr); }

  // A width of 502 leaves 500 data columns. The pane gets its source through `logging`, so every
  // data view it makes records its notices.
  std::unique_ptr<TestPane> MakePane(DWORD channelFlags = 0xC0000000, DWORD style = 0) {
    auto pane = std::make_unique<TestPane>();
    pane->SetChannelFlags(channelFlags);
    pane->SetStyleFlags(style);
    pane->SetSource(0, logging.get(), nullptr);
    pane->AttachWindow(nullptr, nullptr);
    pane->SetPaneSize({502, 300});
    pane->UpdateScrollBar();
    return pane;
  }
  PendrelHost::ReplayResult Replay(const PendrelHost::ReplayOptions& options,
                                   const PendrelHost::SamplingObserver& observer = {}) {
    return device.Replay(options, observer);
  }
  // Only data blocks and record closings count as steps. Record starts and the other phases are
  // passed over.
  static bool IsStep(const PendrelHost::SamplingStep& step) {
    return step.phase == PendrelHost::SamplingPhase::kBlock ||
           step.phase == PendrelHost::SamplingPhase::kRecordClosed;
  }

  const PendrelHost::Recording recorded = TwoRecordsToReplay();
  const std::shared_ptr<PendrelHost::Recording> target = PendrelHost::EmptyRecordingLike(recorded);
  Tarn::HeldReference<IUnknown> document = PendrelHost::OpenDocument(target);
  // The simulator replays `recorded` into `target`, and `device` is declared after the three
  // members it uses.
  PendrelHost::SamplingSimulator device{recorded, target, *PendrelHost::AsDataDocument(document.get())};
  Tarn::HeldReference<IPendrelTraceDataSource> hostSource;
  std::unique_ptr<NoticeLoggingSource> logging;
};

TEST_F(OnlineFollowing, TheSweepStaysWithinTheDataWidthAndTheViewAtTheNewestData) {
  auto pane = MakePane();
  const LONG width = pane->DataWidth();
  ASSERT_EQ(width, 500);
  int steps = 0;
  // With blocks of 730 ticks, record 0 takes 16 full blocks (11680 ticks) plus one of 320. Record
  // 1 takes 9 full blocks (6570 ticks) plus one of 430.
  const auto result = Replay({0.0, 730, 0}, [&](const PendrelHost::SamplingStep& step) {
    if (step.phase == PendrelHost::SamplingPhase::kRecordStart) {
      EXPECT_TRUE(pane->IsFollowing());
      EXPECT_TRUE(pane->Zoomer()->following);
    }
    if (!IsStep(step)) return true;
    ++steps;
    SCOPED_TRACE(testing::Message() << "record " << step.record << " from " << step.from);
    EXPECT_GE(pane->SweepPosition(), 1);
    EXPECT_LE(pane->SweepPosition(), width);
    // While following, the scroll position stays on the end of the data the view reports.
    EXPECT_EQ(pane->GetScrollPosition(), pane->DataViewEnd());
    return true;
  });
  EXPECT_TRUE(result.finished);
  EXPECT_EQ(steps, 17 + 10 + 1);  // 12000 and 7000 ticks in blocks of 730, one closing step
  // 12000 + 7000 ticks at 10 ticks a pixel give 1900 pixels.
  EXPECT_EQ(pane->GetScrollPosition(), 1900);
}

TEST_F(OnlineFollowing, ScrollingBackStopsFollowingUntilTheUserReturnsToTheEnd) {
  auto pane = MakePane();
  std::vector<std::pair<LONGLONG, bool>> seen;  // scroll position and follow after each block
  LONGLONG left = -1;
  // With blocks of 1000, record 0 fills seen[0] to seen[11], one entry for each `from` of 0, 1000,
  // and so on up to 11000.
  Replay({0.0, 1000, 0}, [&](const PendrelHost::SamplingStep& step) {
    if (step.phase != PendrelHost::SamplingPhase::kBlock) return true;
    // At from 6000 the view end was at 700 pixels, so a page left puts it below 700 and stops
    // following.
    if (step.record == 0 && step.from == 6000) {
      pane->OnScroll(SB_PAGELEFT, 1.0);
      EXPECT_FALSE(pane->IsFollowing());
      EXPECT_FALSE(pane->Zoomer()->following);
      left = pane->GetScrollPosition();
    }
    // At from 9000 a jump to the bottom turns following on again, in both the pane and its zoomer.
    if (step.record == 0 && step.from == 9000) {
      pane->OnScroll(SB_BOTTOM, 1.0);
      EXPECT_TRUE(pane->IsFollowing());
      EXPECT_TRUE(pane->Zoomer()->following);
    }
    EXPECT_GE(pane->SweepPosition(), 1);
    EXPECT_LE(pane->SweepPosition(), pane->DataWidth());
    seen.emplace_back(pane->GetScrollPosition(), pane->IsFollowing());
    return true;
  });
  ASSERT_LT(left, 700);
  // This guards the seen[10] read below.
  ASSERT_GE(seen.size(), 11u);
  // Blocks 7 to 9 of the first record come while the user looks back: the view stays.
  for (std::size_t block = 7; block < 9; ++block) {
    EXPECT_EQ(seen[block], std::pair(left, false)) << block;
  }
  // From 10000, plus a block of 1000, gives 11000 ticks, which is 1100 pixels. The view is back at
  // the newest data.
  EXPECT_EQ(seen[10], std::pair(LONGLONG(1100), true));
  // The next record starts following again, whatever the user did.
  EXPECT_EQ(seen.back(), std::pair(LONGLONG(1900), true));
}

TEST_F(OnlineFollowing, DataShorterThanThePaneStaysAtTheDataEnd) {
  // Bit 27 is set so that the record start does not undo the SetFollow(false) below.
  auto pane = MakePane(0xC0000000 | kKeepFollowAtRecordStart);
  pane->SetFollow(false, false);
  // 4200 ticks in blocks of 700 make six blocks and only 420 pixels, less than the 500-column
  // width. After the block from 3500, for example, the scroll is (3500 + 700) / 10 = 420.
  Replay({0.0, 700, 4200}, [&](const PendrelHost::SamplingStep& step) {
    if (!IsStep(step)) return true;
    EXPECT_FALSE(pane->IsFollowing());
    EXPECT_EQ(pane->GetScrollPosition(), (step.from + step.count) / 10) << step.from;
    return true;
  });
  EXPECT_EQ(pane->GetScrollPosition(), 420);
}

TEST_F(OnlineFollowing, ChannelFlagBit27KeepsFollowAtARecordStart) {
  // Each flag setting is paired with each prior follow state, each on a fresh pane.
  for (DWORD flags : {DWORD(0xC0000000), DWORD(0xC0000000) | kKeepFollowAtRecordStart}) {
    for (bool before : {false, true}) {
      auto pane = MakePane(flags);
      pane->SetFollow(before, false);
      pane->OnRecordStart(0);
      const bool kept = flags & kKeepFollowAtRecordStart;
      EXPECT_EQ(pane->IsFollowing(), kept ? before : true) << flags << " " << before;
      EXPECT_EQ(pane->Zoomer()->following, kept ? before : true);
    }
  }
}

TEST_F(OnlineFollowing, APaneIgnoringOnlineDataHandsEveryNoticeOnAndChangesNothing) {
  // With kPaneIgnoresOnline, the pane still hands notices to its view but must move, sample and
  // call back nothing.
  auto ignoring = MakePane(0xC0000000, kPaneIgnoresOnline);
  ignoring->SetScrollPosition(0);
  const LONG sweep = ignoring->SweepPosition();
  int callbacks = 0;
  ignoring->Callbacks().afterUpdate = [&](LONG) { ++callbacks; };
  ignoring->Callbacks().onlineData = [&](LONG, LONG, LONG, bool) { ++callbacks; };
  ignoring->Callbacks().recordChange = [&](LONG) { ++callbacks; };
  // In blocks of 4000 up to 14000 ticks, record 0 gets three full blocks, then an empty add at
  // 12000 when it closes. Record 1 gets 2000 ticks, then the stop.
  Replay({0.0, 4000, 14000});
  ignoring->OnDataChanged(0);
  ignoring->OnChannelChanged(3);
  // The list is copied before comparing, so the expectation sees one fixed state.
  const std::vector<std::string> heard = logging->notices;
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "record 0", "added 0 0+4000", "end 0", "added 0 4000+4000", "end 0",
                       "added 0 8000+4000", "end 0", "added 0 12000+0", "end 0", "record 1",
                       "added 1 0+2000", "end 1", "stopped", "changed", "channel 3"}));
  EXPECT_EQ(ignoring->GetScrollPosition(), 0);
  EXPECT_EQ(ignoring->SweepPosition(), sweep);
  EXPECT_EQ(ignoring->IsSampling(), S_FALSE);
  EXPECT_FALSE(ignoring->DataPending());
  EXPECT_FALSE(ignoring->Zoomer()->following);
  EXPECT_EQ(callbacks, 0);
}

TEST_F(OnlineFollowing, AStopOrAChangeMakesTheDrawersTakeTheirDataUpAfresh) {
  const struct {
    const char* notice;
    std::function<void(DataPane&)> deliver;
  } cases[] = {
      {"stopped", [](DataPane& pane) { pane.OnSamplingStopped(0, 0); }},
      {"changed", [](DataPane& pane) { pane.OnDataChanged(0); }},
      {"channel 0", [](DataPane& pane) { pane.OnChannelChanged(0); }},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh pane. Because `logging` is shared across cases, only the last notice
    // is checked.
    auto pane = MakePane();
    Quor::ComPtr<RecordingDrawer> trace(new RecordingDrawer(0x201));
    ASSERT_EQ(pane->AddDrawerToPane(0, trace.Get(), 0), S_OK);
    pane->OnRecordStart(0);
    // Adding data first attaches the drawer, so the notice has something to detach.
    pane->OnDataAdded(0, 0, 100, VARIANT_TRUE);
    EXPECT_TRUE(trace->attached);
    c.deliver(*pane);
    EXPECT_FALSE(trace->attached) << c.notice;
    EXPECT_EQ(logging->notices.back(), c.notice);
  }
}

TEST_F(OnlineFollowing, TheObjectsTimedRefreshComesAtMostEvery300Milliseconds) {
  // The fixed clock replaces real time. Judging by the existing comment, Advance takes
  // nanoseconds, so 100'000'000 is 100 ms.
  auto clock = std::make_shared<win32::FixedClock>(0, 0);
  win32::SetClock(clock);
  for (DWORD style : {DWORD(0), kPaneNoTimedRedraw}) {
    std::vector<std::string> log;  // outlives the pane, which tells its objects as it goes
    auto pane = MakePane(0xC0000000, style);
    pane->AddObject(new TestObject("object", log), 1);
    const std::string refresh = "object: event " + std::to_string(DWORD(PaneEvent::TimedRefresh));
    std::vector<DWORD> refreshedAt;
    pane->OnRecordStart(0);
    // Data every 100 ms for a second, then record ends alone every 50 ms for two seconds.
    for (int i = 0; i < 10; ++i) {
      clock->Advance(100'000'000);
      pane->OnDataAdded(0, i * 100, 100, VARIANT_TRUE);
      pane->OnRecordEnd(0);
    }
    for (int i = 0; i < 40; ++i) {
      clock->Advance(50'000'000);
      // Clearing the log first means only the events of this one record end are searched.
      log.clear();
      pane->OnRecordEnd(0);
      if (std::find(log.begin(), log.end(), refresh) != log.end()) {
        refreshedAt.push_back(GetTickCount());
      }
    }
    if (style & kPaneNoTimedRedraw) {
      EXPECT_TRUE(refreshedAt.empty());
      continue;
    }
    // Record ends come at 1050, 1100 and so on up to 3000 ms. Gaps greater than 300 ms on a 50 ms
    // grid mean 350 ms, which gives refreshes at 1350, 1700, 2050, 2400 and 2750 ms. The next
    // would be 3100, past the end, so there are five.
    ASSERT_EQ(refreshedAt.size(), 5u);
    EXPECT_GT(refreshedAt[0] - 1000, 300u);  // the last data came at 1 s
    for (std::size_t i = 1; i < refreshedAt.size(); ++i) {
      EXPECT_GT(refreshedAt[i] - refreshedAt[i - 1], 300u);
    }
  }
}

TEST_F(OnlineFollowing, APaintSeesTheViewAsOneNoticeLeftIt) {
  // Data ends growing by uneven steps, some beyond a data width, in ticks (10 a pixel).
  std::vector<LONG> ends;
  // Every seventh step adds 7310 ticks (731 pixels, beyond the 500-column width). The others add
  // 370 to 1260 ticks. For example, i = 0 gives end 370 and i = 3 adds 7310.
  for (LONG end = 0, i = 0; i < 20000; ++i) {
    ends.push_back(end += 10 * (i % 7 == 3 ? 731 : 37 + i % 90));
  }
  // Members are built in declaration order: the record first, then the source over it, then the
  // pane over the source.
  struct Sampling {
    GrowingRecordSource record;
    // The source starts without a reference of its own.
    Tarn::HeldReference<IPendrelTraceDataSource> source{
        Tarn::Hold<IPendrelTraceDataSource>(new PendrelHost::TraceDataSource(&record, nullptr))};
    TestPane pane{source.get()};
    Sampling() {
      pane.AttachWindow(nullptr, nullptr);
      pane.SetPaneSize({502, 300});
      pane.OnRecordStart(0);
    }
    // Only the stored end matters here. The notice names one tick, and the pane takes the real
    // extent from GetEndOfData.
    void Deliver(LONG end) {
      record.SetTicks(end);
      pane.OnDataAdded(0, 0, 1, VARIANT_TRUE);
      pane.OnRecordEnd(0);
    }
    std::pair<LONGLONG, LONG> View() const {
      return {pane.GetScrollPosition(), pane.SweepPosition()};
    }
  };
  // What each notice leaves, found on a pane of its own.
  std::set<std::pair<LONGLONG, LONG>> left;
  {
    // A pane fed the same notices on a single thread collects every view that a whole notice can
    // leave, its starting view included.
    Sampling reference;
    left.insert(reference.View());
    for (LONG end : ends) {
      reference.Deliver(end);
      left.insert(reference.View());
    }
  }

  Sampling shared;
  std::vector<std::pair<LONGLONG, LONG>> seen;
  shared.pane.Callbacks().afterPaint = [&](HDC, LONG, DataPane& pane) {
    seen.emplace_back(pane.GetScrollPosition(), pane.SweepPosition());
    return false;
  };
  // The notices start once the first paint has seen the view as it was, and the paints go on
  // until at least one notice ran, however the two threads are scheduled.
  std::atomic<bool> painting = true;
  std::atomic<bool> firstPainted = false;
  std::atomic<int> delivered = 0;
  // The host thread waits for the first paint, then delivers until the ends run out or painting
  // stops.
  std::thread host([&] {
    while (!firstPainted) std::this_thread::yield();
    for (LONG end : ends) {
      if (!painting) break;
      shared.Deliver(end);
      ++delivered;
      std::this_thread::yield();
    }
  });
  DrawingCanvas window(502, 300);
  int paints = 0;
  // `afterANotice` is read before each paint. The loop ends only after 1000 paints and a paint
  // that began once a notice had been delivered.
  for (bool afterANotice = false; paints < 1000 || !afterANotice; ++paints) {
    afterANotice = delivered > 0;
    shared.pane.Paint(window.Dc(), window.Rect(), 0);
    firstPainted = true;
  }
  painting = false;
  host.join();

  // Each paint calls afterPaint exactly once.
  ASSERT_EQ(seen.size(), std::size_t(paints));
  int torn = 0;
  // A view that no single notice could leave would mean a paint saw a notice half done.
  for (const auto& view : seen) torn += !left.contains(view);
  EXPECT_EQ(torn, 0);
  EXPECT_GT(std::set(seen.begin(), seen.end()).size(), 1u);  // the notices ran meanwhile
}

}  // namespace
