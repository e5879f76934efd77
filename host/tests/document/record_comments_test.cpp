// The comments of a recording as the host hands them to a module: walked record by record, as
// comment objects that draw and hit-test their marker and open a popup, and found by the event
// they belong to.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "host/document/comment_popup_window.h"
#include "host/tests/document/document_test_support.h"
#include "host/tests/document/test_recordings.h"
#include "platform/pendrel/comments.h"
#include "platform/pendrel/record_channels.h"
#include "platform/win32/window.h"

namespace DocumentTest {
namespace {

// In SmallRecording, channel 2 is the event channel "Marks".
constexpr DWORD kMarksChannel = 2;

// SmallRecording with a comment of its own at tick 20, one on the mark at tick 95 and a text
// stored with the mark at tick 145.
PendrelHost::Recording CommentedRecording() {
  // The comments are added out of tick order, 95 before 20. The walks below still come out in tick
  // order.
  PendrelHost::Recording recording = SmallRecording();
  PendrelHost::RecordComments& comments = recording.Comments(0);
  // Only the comment given 0 as its third field is found later through the mark at its tick. The
  // one given nullopt is not, since channel 0 at tick 20 gives S_FALSE.
  comments.Add({95, u"second mark", 0});
  comments.Add({20, u"calibration", std::nullopt});
  // The text is stored with the event at tick 145 instead of being added as a comment, so the
  // walks show only two comments.
  comments.SetEventText(0, 145, u"third");
  return recording;
}

std::u16string CommentText(IPendrelComment* comment) {
  IQuorString* text = nullptr;
  // Only the text output is needed, so the others are passed as null. Adopt takes over the
  // returned string.
  comment->GetLocation(nullptr, nullptr, nullptr, &text);
  return Adopt(text);
}

class RecordComments : public HostTest {
 protected:
  // The ticks and texts a walk of record 0 gives from `bound`.
  std::vector<std::pair<LONG, std::u16string>> Walk(BOOL backward, LONG bound) {
    // NextComment moves on from `bound` in the chosen direction and reports each comment's tick.
    // The loop ends at the first result other than S_OK, and the null check covers a GetComments
    // that failed.
    IPendrelCommentList* opened = nullptr;
    EXPECT_EQ(contents->GetComments(0, &opened), S_OK);
    HeldReference<IPendrelCommentList> list(opened);
    std::vector<std::pair<LONG, std::u16string>> walked;
    LONG position = 0;
    while (list && list->NextComment(backward, bound, &position) == S_OK) {
      IPendrelComment* comment = nullptr;
      EXPECT_EQ(list->GetComment(&comment), S_OK);
      HeldReference<IPendrelComment> held(comment);
      walked.push_back({position, CommentText(comment)});
    }
    return walked;
  }

  HeldReference<IUnknown> document = PendrelHost::OpenDocument(CommentedRecording());
  HeldReference<IPendrelRecordContents> contents = Face<IPendrelRecordContents>(document.get());
};

TEST_F(RecordComments, AreWalkedInTickOrderFromTheBoundEitherWay) {
  using Walked = std::vector<std::pair<LONG, std::u16string>>;
  // Forward from 0 gives both comments, and forward from 21 skips the one at 20. Backward from 94
  // gives only 20, and backward from 200 gives 95 and then 20.
  EXPECT_EQ(Walk(FALSE, 0), (Walked{{20, u"calibration"}, {95, u"second mark"}}));
  EXPECT_EQ(Walk(FALSE, 21), (Walked{{95, u"second mark"}}));
  EXPECT_EQ(Walk(TRUE, 94), (Walked{{20, u"calibration"}}));
  EXPECT_EQ(Walk(TRUE, 200), (Walked{{95, u"second mark"}, {20, u"calibration"}}));
  IPendrelCommentList* none = nullptr;
  // Record 1 does not exist in this recording.
  EXPECT_EQ(contents->GetComments(1, &none), E_INVALIDARG);
}

TEST_F(RecordComments, AnEventGivesItsCommentElseItsStoredText) {
  const struct {
    DWORD channel;
    LONG tick;
    HRESULT result;
    const char16_t* comment;
    const char16_t* text;
  } cases[] = {{kMarksChannel, 95, S_OK, u"second mark", nullptr},
               {kMarksChannel, 145, S_OK, nullptr, u"third"},
               {kMarksChannel, 45, S_FALSE, nullptr, nullptr},
               {0, 20, S_FALSE, nullptr, nullptr}};  // a sampled channel has no events
  // The mark at 95 has a comment, and the mark at 145 only its stored text. The mark at 45 has
  // neither, which gives S_FALSE and leaves both outputs null.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channel << " at " << c.tick);
    IPendrelComment* comment = nullptr;
    IQuorString* text = nullptr;
    EXPECT_EQ(contents->GetEventComment(0, c.channel, c.tick, &comment, &text), c.result);
    HeldReference<IPendrelComment> heldComment(comment);
    EXPECT_EQ(comment ? CommentText(comment) : u"", c.comment ? c.comment : u"");
    EXPECT_EQ(text ? Adopt(text) : u"", c.text ? c.text : u"");
    // Only cases that returned a comment object go on to the event checks below.
    if (!comment) continue;
    // It belongs to the event: its absolute place is the event's, its offset from it 0.
    auto extended = Face<IPendrelCommentEx>(comment);
    CommentOffsetRecord at{};
    ASSERT_EQ(extended->GetAbsolutePosition(&at), S_OK);
    // The comment's absolute offset is the event's tick, for example 95.
    EXPECT_EQ(at.offset, c.tick);
    LONG offset = -1;
    comment->GetOffset(&offset);
    EXPECT_EQ(offset, 0);
    IPendrelCommentEvent* event = nullptr;
    EXPECT_EQ(comment->GetEvent(&event), S_OK);
    HeldReference<IPendrelCommentEvent> heldEvent(event);
  }
}

TEST_F(RecordComments, AMarkerIsHitOnItsSevenPixelsAndOpensAPopupUntilReleased) {
  IPendrelCommentList* opened = nullptr;
  ASSERT_EQ(contents->GetComments(0, &opened), S_OK);
  HeldReference<IPendrelCommentList> list(opened);
  LONG position = 0;
  ASSERT_EQ(list->NextComment(FALSE, 0, &position), S_OK);
  IPendrelComment* found = nullptr;
  list->GetComment(&found);
  HeldReference<IPendrelComment> comment(found);
  // The marker is centred at x 40 and starts at y 10. The hits show it spans seven columns, 37 to
  // 43 (40 ± 3), and seven rows, 10 to 16. Points at 36, 44, 9 and 17 fall outside.
  const CommentDrawing drawing = {40, 10, 90, 0, kCommentDrawLine};
  const HDC screen = GetDC(nullptr);
  for (const auto& [x, y, hit] : std::vector<std::tuple<LONG, LONG, bool>>{{37, 10, true},
                                                                           {43, 16, true},
                                                                           {36, 12, false},
                                                                           {44, 12, false},
                                                                           {40, 17, false},
                                                                           {40, 9, false}}) {
    // `part` starts at -1 so a miss is seen to write 0 rather than leave the output alone.
    LONG part = -1;
    EXPECT_EQ(comment->HitTest(screen, &drawing, {x, y}, &part), hit ? S_OK : S_FALSE)
        << x << "," << y;
    EXPECT_EQ(part, hit ? kCommentPartMarker : 0);
  }
  ReleaseDC(nullptr, screen);

  ICommentPopupWindow* shown = nullptr;
  const HeldReference<IQuorString> time = Text(u"0.200 s");
  // The popup title puts the time text passed here before the comment's own text.
  ASSERT_EQ(comment->ShowPopup(nullptr, &drawing, time.get(), &shown), S_OK);
  HeldReference<ICommentPopupWindow> popup(shown);
  IPendrelComment* ofPopup = nullptr;
  popup->GetComment(&ofPopup);
  HeldReference<IPendrelComment> heldOfPopup(ofPopup);
  // The popup hands back the very comment object it was opened from.
  EXPECT_EQ(ofPopup, comment.get());
  // Casting to the concrete popup class is how the test reaches the window handle.
  const HWND window = static_cast<PendrelHost::CommentPopupWindow*>(shown)->Window();
  ASSERT_TRUE(IsWindow(window));
  WCHAR title[64] = {};
  GetWindowTextW(window, title, 64);
  EXPECT_EQ(std::u16string(title), u"t = 0.200 s: calibration");
  EXPECT_TRUE(IsWindowVisible(window));
  // Releasing the last reference to the popup destroys its window.
  popup.reset();
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace DocumentTest
