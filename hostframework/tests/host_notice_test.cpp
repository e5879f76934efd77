// What the module tells the host at load, and the host preference it reads: whether popups
// may show, which a comment's popup follows.
#include <gtest/gtest.h>

#include "core/com_ptr.h"
#include "core/tests/quor_string_printer.h"
#include "hostframework/comments/comment_popup.h"
#include "hostframework/comments/pendrel_comment_base.h"
#include "hostframework/host_preferences.h"
#include "hostframework/pre_release_notice.h"
#include "hostframework/this_module.h"
#include "hostframework/tests/host_fixture.h"

HMODULE HostFrameworkTestResources();

namespace {

using HostNotice = HostFrameworkTest;

TEST(PreReleaseVersion, MarkersInTheVersionTextDecide) {
  struct Case {
    const char16_t* version;
    bool notice;
  } cases[] = {{u"2.1.0 beta 3", true}, {u"2.1 Alpha", true}, {u"2.1 dev", false},
               {u"2.1 final", true},    {u"2.1.0", false},    {u"N/A", false},
               {u"beta N/A", false},    {u"Beta dev", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsPreReleaseVersionText(Quor::String(c.version)), c.notice)
        << Quor::String(c.version).ToUtf8String();
  }
}

TEST_F(HostNotice, ABetaModuleTellsTheHostItsDescriptionAndVersion) {
  ExtLib::SetThisModule(HostFrameworkTestResources());
  ShowPreReleaseNotice();
  const auto notices = PendrelHost::HostApplication::Instance().Notices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], u"Rhyth test module 2.1.0 beta 3");
}

TEST_F(HostNotice, NoNoticeWhileTheHostIsNotRunningNormally) {
  ExtLib::SetThisModule(HostFrameworkTestResources());
  PendrelHost::HostApplication::Instance().SetRunState(1, 0);
  ShowPreReleaseNotice();
  EXPECT_TRUE(PendrelHost::HostApplication::Instance().Notices().empty());
  ExtLib::SetThisModule(nullptr);
  PendrelHost::HostApplication::Instance().SetRunState(0, 0);
  ShowPreReleaseNotice();  // no version resource: nothing to tell
  EXPECT_TRUE(PendrelHost::HostApplication::Instance().Notices().empty());
}

TEST_F(HostNotice, PopupsMayShowUnlessTheHostSaysOtherwise) {
  EXPECT_TRUE(GetTarnHostBoolPreference());
  EXPECT_EQ(Tarn::CountCalls("ApplicationSettings.GetBoolValue"), 1u);
}

class NoteComment : public PendrelCommentBase {
 public:
  using PendrelCommentBase::PendrelCommentBase;
};

// Where the host says popups may not show, a comment's popup is made all the same (its holder
// can tell it to redraw and let it go) but stays hidden; where the host lets them, it shows.
TEST_F(HostNotice, ACommentsPopupStaysHiddenWhereTheHostLetsNoPopupShow) {
  Quor::ComPtr<ITarnApplicationSettings> settings;
  ASSERT_EQ(PendrelHost::HostApplication::Instance().GetApplicationSettings(
                Quor::ComPtrOut<ITarnApplicationSettings>::Bind(settings)),
            S_OK);
  Quor::ComPtr<NoteComment> comment;
  comment.Attach(new NoteComment(1, 2, 0, 100, Quor::String(u"premature beat")));
  comment->AddRef();
  for (const BOOL visible : {FALSE, TRUE, FALSE}) {
    SCOPED_TRACE(visible ? "popups may show" : "popups may not show");
    IQuorString* key = Quor::String(u"quor\\application\\visible").GetInterface();
    ASSERT_EQ(settings->SetBoolValue(key, visible), S_OK);
    key->Release();
    auto* popup = new CommentPopup(nullptr, {100, 300}, comment.Get(), u"1.5 s", 10);
    const HWND handle = popup->GetHandle();
    EXPECT_TRUE(IsWindow(handle)) << "the popup is made";
    EXPECT_EQ(IsWindowVisible(handle) != FALSE, visible != FALSE);
    EXPECT_EQ(popup->Redraw(), S_OK);
    popup->Release();
    EXPECT_FALSE(IsWindow(handle)) << "and goes with its last reference";
  }
}

}  // namespace
