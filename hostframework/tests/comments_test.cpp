/*
 * Tests the comment objects a host shows on records: marker size and hit testing at several screen
 * densities, painting, positions taken from an attached event, ordering, the zoom animation, and
 * the message that carries a comment to a view. Small fakes stand in for an event, a message
 * sender and a record with one event channel. MakeComment gives each test a comment whose single
 * reference the test's ComPtr owns. Tests that change process-wide state (the test monitor list,
 * the clock) set it first and clear it before they end, so later tests do not inherit it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "hostframework/comments/event_data_comment.h"
#include "hostframework/comments/pendrel_comment_base.h"
#include "hostframework/comments/show_comment2_msg.h"
#include "hostframework/tests/in_memory_sources.h"
#include "platform/pendrel/record_channels.h"
#include "platform/win32/clock.h"
#include "platform/win32/com_object.h"
#include "platform/win32/monitors.h"

namespace {

// Reports a fixed tick position and record number. PositionsThroughTheEvent depends on these: tick
// 5000 plus the comment's own offset 100 gives the absolute offset 5100.
class FakeEvent : public SimpleUnknownImp1<IPendrelCommentEvent, 0> {
 public:
  FakeEvent(LONG ticks, LONG record) : m_ticks(ticks), m_record(record) {}
  // Writes through the pointer without a check, so every caller must pass a valid address.
  HRESULT GetTickPosition(LONG* ticks) override {
    *ticks = m_ticks;
    return S_OK;
  }
  HRESULT GetRecord(LONG* record) override {
    *record = m_record;
    return S_OK;
  }

 private:
  LONG m_ticks, m_record;
};

// Takes EventCommentBase's constructors unchanged and adds only a colour setter, so paint tests
// can choose the marker's fill.
class Comment : public EventCommentBase {
 public:
  using EventCommentBase::EventCommentBase;
  void SetColour(COLORREF colour) { m_colour = colour; }
};

// A comment made with one reference, for the test to hold.
Quor::ComPtr<Comment> MakeComment(const Quor::String& text = u"note", LONG record = 2, LONG offset = 100) {
  Quor::ComPtr<Comment> comment;
  // Attach takes the raw pointer without adding a reference; the AddRef that follows supplies the
  // one reference the returned ComPtr will release. The third and fourth constructor arguments
  // carry the record and the offset: PositionsThroughTheEvent's 5000 + 100 = 5100 relies on that
  // order.
  comment.Attach(new Comment(1, 2, record, offset, text));
  comment->AddRef();
  return comment;
}

// An off-screen bitmap DC of the given pixel size, filled white, so tests can read painted pixels
// back with GetPixel.
class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, width, height);
    // The bitmap must be selected into the DC before any drawing; otherwise drawing goes to the
    // DC's default bitmap.
    SelectObject(dc, bitmap);
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // The DC is deleted first, which frees the bitmap from its selection so that DeleteObject can
  // release it.
  ~MemoryCanvas() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  HDC dc;
  HBITMAP bitmap;
};

// The marker's rectangle follows the dpi of the test monitor. At 96 dpi the rectangle for point
// (20, 5) is 7 pixels wide, from x 17 to 24 (20 - 3 up to 20 + 4, with the right edge exclusive),
// and starts at the point's y. At 192 dpi it is 13 wide and 13 tall. At 72 dpi it is the same as
// at 96, so the marker is not made smaller here.
TEST(Comment, MarkersScaleWithTheDotsPerInch) {
  struct Case {
    int dpi;
    RECT expected;  // for the marker point (20, 5)
  } cases[] = {{96, {17, 5, 24, 12}}, {192, {14, 5, 27, 18}}, {72, {17, 5, 24, 12}}};
  auto comment = MakeComment();
  for (const Case& c : cases) {
    // Sets a single test monitor with the case's dpi. The marker size is read from this monitor,
    // not from the memory canvas.
    win32::SetMonitorsForTesting({{{0, 0, 800, 600}, {0, 0, 800, 560}, c.dpi}});
    MemoryCanvas canvas(40, 40);
    RECT marker;
    comment->GetMarkerRect(canvas.dc, {20, 5}, &marker);
    EXPECT_TRUE(EqualRect(&marker, &c.expected)) << c.dpi << ": " << marker.left << "," << marker.top
                                                  << "," << marker.right << "," << marker.bottom;
    LONG part = -1;
    CommentDrawing drawing{20, 5, 30, 0, 0};
    // The bottom-right pixel inside the marker is (right - 1, bottom - 1) and counts as a hit. The
    // point (right, top) lies just outside, because a RECT's right edge is exclusive. On a miss,
    // part is reset to 0.
    EXPECT_EQ(comment->HitTest(canvas.dc, &drawing, {marker.right - 1, marker.bottom - 1}, &part), S_OK);
    EXPECT_EQ(part, kCommentPartMarker);
    EXPECT_EQ(comment->HitTest(canvas.dc, &drawing, {marker.right, marker.top}, &part), S_FALSE);
    EXPECT_EQ(part, 0);
  }
  // Empties the test monitor list so that later tests do not see the last case's dpi.
  win32::SetMonitorsForTesting({});
}

TEST(Comment, PaintDrawsTheDottedLineAndTheFilledMarker) {
  auto comment = MakeComment();
  comment->SetColour(RGB(0, 128, 0));
  MemoryCanvas canvas(40, 60);
  CommentDrawing drawing{20, 5, 50, 0, kCommentDrawLine};
  ASSERT_EQ(comment->Paint(canvas.dc, &drawing), S_OK);
  // At 96 dpi the marker covers y 5 to 11. Row 8 is inside its fill; row 5 is its top edge, drawn
  // as an outline.
  EXPECT_EQ(GetPixel(canvas.dc, 20, 8), RGB(0, 128, 0)) << "the marker's fill";
  EXPECT_EQ(GetPixel(canvas.dc, 20, 5), RGB(0, 0, 0)) << "the marker's outline";
  int grey = 0;
  // Counts light-grey pixels in rows 14 through 49, below the marker. That is 36 rows, so 18 grey
  // pixels means every other pixel: a dotted line.
  for (int y = 14; y < 50; ++y) grey += GetPixel(canvas.dc, 20, y) == RGB(192, 192, 192);
  EXPECT_EQ(grey, 18) << "alternate pixels of the line below the marker";
  // This replaces the flags outright, so the line flag is dropped and only the marker's colour is
  // checked again.
  drawing.flags = kCommentHighlighted;
  comment->Paint(canvas.dc, &drawing);
  EXPECT_EQ(GetPixel(canvas.dc, 20, 8), RGB(0, 0, 0)) << "highlighted markers are black";
}

// With no event attached, the absolute queries fail: GetAbsoluteOffset returns E_FAIL and writes
// -1. Once an event is attached, the absolute offset is the event's tick plus the comment's offset
// (5000 + 100 = 5100). The record then comes from the event (7), not from the 2 the comment was
// built with.
TEST(Comment, PositionsThroughTheEvent) {
  auto comment = MakeComment(u"note", 2, 100);
  LONG offset = 0;
  EXPECT_EQ(comment->GetAbsoluteOffset(&offset), E_FAIL);
  EXPECT_EQ(offset, -1);
  CommentOffsetRecord absolute;
  EXPECT_EQ(comment->GetAbsolutePosition(&absolute), E_FAIL);

  auto* event = new FakeEvent(5000, 7);
  comment->SetEvent(event);
  EXPECT_EQ(comment->GetAbsoluteOffset(&offset), S_OK);
  EXPECT_EQ(offset, 5100);
  CommentRecordOffset location{};
  comment->GetLocation(&location, nullptr, nullptr, nullptr);
  EXPECT_EQ(location.record, 7);
  Quor::ComPtr<IQuorComment> second;
  // The same object also answers IQuorComment. Its GetAbsoluteLocation gives the same 5100.
  // ComPtrOut::Bind lets the ComPtr receive the out pointer.
  ASSERT_EQ(comment->QueryInterface(IQuorComment::iid, Quor::ComPtrOut<IQuorComment>::Bind(second)), S_OK);
  second->GetAbsoluteLocation(&offset, nullptr, nullptr, nullptr);
  EXPECT_EQ(offset, 5100);

  // Dropping the event keeps its record for later queries.
  comment->SetEvent(nullptr);
  comment->GetRecordPosition(&location);
  EXPECT_EQ(location.record, 7);
  Quor::ComPtr<IPendrelCommentEvent> none;
  // After the event is dropped, GetEvent returns S_FALSE and a null pointer, while the record
  // taken from it stays at 7.
  EXPECT_EQ(comment->GetEvent(Quor::ComPtrOut<IPendrelCommentEvent>::Bind(none)), S_FALSE);
  EXPECT_FALSE(none);
}

// Comparison runs record first, then offset, then text. SortsAtOrAfter returns 1 when the receiver
// sorts at or after its argument. "alpha" and "beta" share record 2 and offset 100, so the text
// decides. "zzz" at offset 50 sorts first despite its text. Record 3 at offset 0 sorts after
// record 2 at offset 100. IsDifferent is 0 for the same text and for the object itself.
TEST(Comment, OrderFollowsPositionWordsAndThenText) {
  auto a = MakeComment(u"alpha");
  auto b = MakeComment(u"beta");
  EXPECT_EQ(a->SortsAtOrAfter(b.Get()), 0);
  EXPECT_EQ(b->SortsAtOrAfter(a.Get()), 1);
  EXPECT_EQ(a->IsDifferent(b.Get()), 1);
  auto same = MakeComment(u"alpha");
  EXPECT_EQ(a->IsDifferent(same.Get()), 0);
  EXPECT_EQ(a->IsDifferent(a.Get()), 0);
  auto earlier = MakeComment(u"zzz", 2, 50);
  EXPECT_EQ(earlier->SortsAtOrAfter(a.Get()), 0) << "the offset counts before the text";
  auto laterRecord = MakeComment(u"a", 3, 0);
  EXPECT_EQ(laterRecord->SortsAtOrAfter(a.Get()), 1);
}

TEST(Comment, TheZoomAnimationLeavesThePixelsAsTheyWere) {
  // A fixed clock that moves only when the code under test pauses, so the elapsed ticks can be
  // checked exactly.
  auto clock = std::make_shared<win32::FixedClock>(0, 0);
  win32::SetClock(clock);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.lpszClassName = u"ZoomTarget";
  RegisterClassExW(&windowClass);
  const HWND window = CreateWindowExW(0, u"ZoomTarget", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                      200, 150, nullptr, nullptr, nullptr, nullptr);
  HDC dc = GetDC(window);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
  const RECT block{30, 30, 90, 80};
  FillRect(dc, &block, blue);
  std::vector<COLORREF> before;
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 190; ++x) before.push_back(GetPixel(dc, x, y));
  auto comment = MakeComment();
  const RECT from{10, 10, 150, 120}, to{60, 50, 67, 57};
  const DWORD start = GetTickCount();
  for (LONG shape : {0, 1}) comment->AnimateZoom(window, shape, &from, &to, 300);
  // Each AnimateZoom call moves the fixed clock by its duration of 300 plus 50 more, so the two
  // shapes give 2 × 350 = 700 ticks.
  EXPECT_EQ(GetTickCount() - start, 2 * (50u + 300u)) << "the pauses moved the manual clock";
  std::vector<COLORREF> after;
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 190; ++x) after.push_back(GetPixel(dc, x, y));
  EXPECT_EQ(after, before);
  ReleaseDC(window, dc);
  DeleteObject(blue);
  DestroyWindow(window);
  // Clears the fixed clock so later tests do not run on frozen time.
  win32::SetClock(nullptr);
}

// Keeps what it is asked to send, as a host that holds messages would.
class KeepingSender : public TarnMessageSender {
 public:
  // Clones each message and keeps the clone, as a host that queues messages would. Attach adopts
  // the reference that Clone returns.
  HRESULT Send(IMessageHandler*, IMessage* message) override {
    IMessage* copy = nullptr;
    message->Clone(&copy);
    kept.emplace_back();
    kept.back().Attach(copy);
    return S_OK;
  }
  IMessageHandler* GetSendTarget() override { return nullptr; }
  std::vector<Quor::ComPtr<IMessage>> kept;

 protected:
  IMessageHandler* SenderIdentity() override { return nullptr; }
};

// The clone must keep the original's message id, flags, type id, sender, comment object and
// position word.
TEST(ShowComment2Msg, AClonedMessageAnswersLikeItsOriginal) {
  auto comment = MakeComment();
  Quor::ComPtr<IMessage> message;
  message.Attach(new ShowComment2Msg(comment.Get(), kShowComment2Position));
  message->AddRef();
  // An arbitrary address used only as a sender identity; the test never calls through it.
  auto* sender = reinterpret_cast<IMessageHandler*>(0x1234);
  message->SetSender(sender);
  Quor::ComPtr<IMessage> clone;
  ASSERT_EQ(message->Clone(Quor::ComPtrOut<IMessage>::Bind(clone)), S_OK);
  EXPECT_EQ(clone->GetMessageId(), 0x800C005Au);
  EXPECT_EQ(clone->GetFlags(), 1u);
  DWORD type = 0;
  clone->GetTypeId(&type);
  EXPECT_EQ(type, 0x800C005Au);
  BOOL isSender = 0;
  clone->IsSender(sender, &isSender);
  // IsSender answers with VARIANT_TRUE and VARIANT_FALSE, not TRUE and FALSE, even though the out
  // value is a BOOL.
  EXPECT_EQ(isSender, VARIANT_TRUE);
  clone->IsSender(reinterpret_cast<IMessageHandler*>(0x5678), &isSender);
  EXPECT_EQ(isSender, VARIANT_FALSE);
  Quor::ComPtr<IShowComment2Message> show;
  ASSERT_EQ(clone->QueryInterface(IShowComment2Message::iid, Quor::ComPtrOut<IShowComment2Message>::Bind(show)), S_OK);
  Quor::ComPtr<IPendrelComment> carried;
  show->GetComment(Quor::ComPtrOut<IPendrelComment>::Bind(carried));
  // The clone carries the very same comment object, not a copy of it.
  EXPECT_EQ(carried.Get(), static_cast<IPendrelComment*>(comment.Get()));
  DWORD position = 0;
  show->GetPosition(&position);
  EXPECT_EQ(position, 0xE0000000u);
}

// A record of one event channel, whose events the test adds.
class OneEventChannel final : public SimpleUnknownImp2<IPendrelRecordChannel, IPendrelChannelRate, 1> {
 public:
  // Every event enumerator opened on this channel shares one event list, so events the fixture
  // adds are seen by later opens.
  explicit OneEventChannel(std::shared_ptr<testing_sources::EventData> events)
      : m_events(std::move(events)) {}
  HRESULT OpenEvents(LONG position, IEnumEventEx** events) override {
    *events = new testing_sources::InMemoryEvents(m_events, position);
    return S_OK;
  }
  // A rate ratio of 1:1 and a sample offset of 0 make ticks map one-to-one onto event positions.
  // The comma expression assigns first and then returns S_OK.
  HRESULT GetRateRatio(PendrelRateRatio* ratio) override { return *ratio = {1, 1, 1.0}, S_OK; }
  HRESULT GetSampleOffset(double* offset) override { return *offset = 0.0, S_OK; }

 private:
  std::shared_ptr<testing_sources::EventData> m_events;
};

// A record with one channel, number 3, of event type. It has no comment list, and it looks up
// per-event comments from two maps.
class OneChannelRecord final : public SimpleUnknownImp1<IPendrelRecordContents, 1> {
 public:
  HRESULT GetChannelCount(LONG, DWORD, DWORD, LONG* count) override { return *count = 1, S_OK; }
  HRESULT GetChannelItem(LONG, DWORD, DWORD, LONG, DWORD* number, DWORD* type) override {
    *number = 3;
    *type = kEventChannelItemType;
    return S_OK;
  }
  HRESULT GetChannel(LONG, DWORD, IPendrelRecordChannel** channel) override {
    *channel = new OneEventChannel(events);
    return S_OK;
  }
  HRESULT GetComments(LONG, IPendrelCommentList** comments) override {
    *comments = nullptr;
    return S_FALSE;
  }
  // What the test keeps for the events of channel 3: comment objects and stored texts by tick.
  HRESULT GetEventComment(LONG, DWORD number, LONG tick, IPendrelComment** comment,
                          IQuorString** text) override {
    *comment = nullptr;
    *text = nullptr;
    // Comments exist only for channel 3; any other number returns E_INVALIDARG with both outs
    // null.
    if (number != 3) return E_INVALIDARG;
    if (const auto found = attached.find(tick); found != attached.end()) {
      *comment = found->second.Get();
      (*comment)->AddRef();
      return S_OK;
    }
    if (const auto found = stored.find(tick); found != stored.end()) {
      *text = found->second.GetInterface();
      return S_OK;
    }
    // S_FALSE with both outs null means the event has neither a comment nor a stored text.
    return S_FALSE;
  }
  std::shared_ptr<testing_sources::EventData> events = std::make_shared<testing_sources::EventData>();
  std::map<LONG, Quor::ComPtr<IPendrelComment>> attached;
  std::map<LONG, Quor::String> stored;
};

// The record's events lie at ticks 10 and 20.
struct ShownEvent : ::testing::Test {
  void SetUp() override {
    // Adds events at ticks 10 and 20 only. A tick between them, such as 15, finds no event.
    for (LONG tick : {10, 20}) record.events->Add(testing_sources::PlainEvent{tick, 0.0f, 1.0});
  }
  OneChannelRecord record;
};

TEST_F(ShownEvent, IsSentWithTheCommentOfTheEventAtThePositionWhichAKeptCloneStillHolds) {
  KeepingSender sender;
  // Send sends nothing and returns S_FALSE in four cases: no position, the final argument false
  // (even at an event's tick), no event at the position, or no record.
  EXPECT_EQ(ShowComment2Msg::Send(sender, nullptr, &record, 0, ShowComment2Msg::kNoPosition, true), S_FALSE);
  EXPECT_EQ(ShowComment2Msg::Send(sender, nullptr, &record, 0, 10, false), S_FALSE);
  EXPECT_EQ(ShowComment2Msg::Send(sender, nullptr, &record, 0, 15, true), S_FALSE) << "no event there";
  EXPECT_EQ(ShowComment2Msg::Send(sender, nullptr, nullptr, 0, 10, true), S_FALSE) << "no events at all";
  EXPECT_TRUE(sender.kept.empty());
  // Only the event at 20 sends. It has no own comment, so a comment is made at that event.
  ASSERT_EQ(ShowComment2Msg::Send(sender, nullptr, &record, 0, 20, true), S_OK);
  ASSERT_EQ(sender.kept.size(), 1u);
  // The sender has released its reference: the kept message's comment must still be alive.
  Quor::ComPtr<IShowComment2Message> show;
  sender.kept[0]->QueryInterface(IShowComment2Message::iid, Quor::ComPtrOut<IShowComment2Message>::Bind(show));
  Quor::ComPtr<IPendrelComment> comment;
  show->GetComment(Quor::ComPtrOut<IPendrelComment>::Bind(comment));
  ASSERT_TRUE(comment);
  Quor::ComPtr<IPendrelCommentEx> extended;
  ASSERT_EQ(comment->QueryInterface(IPendrelCommentEx::iid, Quor::ComPtrOut<IPendrelCommentEx>::Bind(extended)), S_OK);
  CommentOffsetRecord at{};
  EXPECT_EQ(extended->GetAbsolutePosition(&at), S_OK);
  EXPECT_EQ(at.offset, 20);
  // The made comment sits at the event's tick (20), in the record number given to Send (0).
  EXPECT_EQ(at.record, 0);
}

// The comment carried is the event's own when the host keeps one, else one made at the event
// with the text the host stores with it, or none.
TEST_F(ShownEvent, CarriesTheEventsOwnCommentElseOneWithItsStoredText) {
  record.events->Add(testing_sources::PlainEvent{30, 0.0f, 1.0});
  const Quor::ComPtr<Comment> own = MakeComment(u"own", 0, 10);
  // The own comment was made at offset 10, the same as its tick, so all three cases expect an
  // offset equal to the tick.
  record.attached[10] = Quor::ComPtr<IPendrelComment>(static_cast<IPendrelComment*>(own.Get()));
  record.stored[20] = u"stored";
  const struct {
    LONG tick;
    bool own;
    const char16_t* text;
  } cases[] = {{10, true, u"own"}, {20, false, u"stored"}, {30, false, u""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tick);
    KeepingSender sender;
    ASSERT_EQ(ShowComment2Msg::Send(sender, nullptr, &record, 0, c.tick, true), S_OK);
    ASSERT_EQ(sender.kept.size(), 1u);
    Quor::ComPtr<IShowComment2Message> show;
    sender.kept[0]->QueryInterface(IShowComment2Message::iid,
                                   Quor::ComPtrOut<IShowComment2Message>::Bind(show));
    Quor::ComPtr<IPendrelComment> comment;
    show->GetComment(Quor::ComPtrOut<IPendrelComment>::Bind(comment));
    ASSERT_TRUE(comment);
    // At tick 10 the carried comment is the attached object itself. At 20 and 30 a new comment is
    // made: at 20 with the stored text, at 30 with no text.
    EXPECT_EQ(comment.Get() == static_cast<IPendrelComment*>(own.Get()), c.own);
    Quor::ComPtr<IQuorString> text;
    CommentRecordOffset at{};
    comment->GetLocation(&at, nullptr, nullptr, Quor::ComPtrOut<IQuorString>::Bind(text));
    EXPECT_EQ(Quor::String(text.Get()), Quor::String(c.text));
    EXPECT_EQ(at.offset, c.own ? 10 : c.tick);
  }
}

// The comment of an event stands at the event itself: its relative positions mean nothing.
TEST(EventDataComment, AnswersItsOwnPositionAndNoRelativeOne) {
  Quor::ComPtr<PendrelClient::EventDataCommentTP> comment;
  // Attach adopts the reference that Create returns.
  comment.Attach(PendrelClient::EventDataCommentTP::Create(2, 150, u"beat", RGB(1, 2, 3)));
  CommentRecordOffset location{};
  comment->GetLocation(&location, nullptr, nullptr, nullptr);
  EXPECT_EQ(location.record, 2);
  EXPECT_EQ(location.offset, 150);
  CommentOffsetRecord position{};
  EXPECT_EQ(comment->GetPosition(&position), E_NOTIMPL);
  LONG offset = 0;
  EXPECT_EQ(comment->GetOffset(&offset), E_NOTIMPL);
  EXPECT_EQ(comment->GetRecordPosition(&location), E_NOTIMPL);
  EXPECT_EQ(comment->GetAbsoluteOffset(&offset), S_OK);
  EXPECT_EQ(offset, 150);
  // A null out pointer to either absolute query gives E_INVALIDARG.
  EXPECT_EQ(comment->GetAbsoluteOffset(nullptr), E_INVALIDARG);
  EXPECT_EQ(comment->GetAbsolutePosition(nullptr), E_INVALIDARG);
  EXPECT_EQ(comment->GetColour(FALSE), RGB(1, 2, 3));
  LONG absolute = 0;
  comment->GetAbsoluteLocation(&absolute, nullptr, nullptr, nullptr);
  EXPECT_EQ(absolute, 150);
}

}  // namespace
