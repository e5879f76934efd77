/*
 * Tests the language a DialogBase template is loaded in, and how TJSlider tells its dialog about
 * dragging. The first test walks four cases, from the parent's application through the host's
 * language to the neutral template. The second drives a slider with WM_HSCROLL and records each
 * notification and the tracked position as the dialog receives it. It then checks that a slider
 * without a dialog acts as a plain slider.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "controls/dialogs/dialog_base.h"
#include "controls/dialogs/tj_slider.h"
#include "controls/tests/control_test_resources.h"
#include "controls/tests/two_monitor_desktop.h"
#include "platform/owl/application.h"

namespace {

using controls_testing::TheFakeHostApp;
using controls_testing::TwoMonitorDesktop;

using DialogBaseTest = TwoMonitorDesktop;

TEST_F(DialogBaseTest, TheTemplateIsReadInTheApplicationsOrElseTheHostsLanguage) {
  // The test resources hold TESTDLG in German ("Einstellungen") and neutral ("Settings"); French
  // finds no template of its own.
  OWL::TModule module(u"controls_tests", ControlTestResources(), false);
  OWL::TWindow parent(static_cast<OWL::TWindow*>(nullptr), nullptr, &module);
  struct Case {
    const char* name;
    bool withParent, withApplication;
    LANGID applicationLanguage, hostLanguage;
    const char16_t* caption;
    // hostAsked says whether the fake host application was asked for its language at all.
    bool hostAsked;
  } cases[] = {
      {"the parent's application: German", true, true, 0x0407, 0x0409, u"Einstellungen", false},
      {"no parent: the host's German", false, true, 0x0409, 0x0407, u"Einstellungen", true},
      {"no application: the host's", true, false, 0, 0x0407, u"Einstellungen", true},
      {"a language without a template: neutral", false, false, 0, 0x040C, u"Settings", true},
  };
  for (const Case& c : cases) {
    // The host's language and query count are reset for each case, so hostAsked reflects that case
    // alone.
    TheFakeHostApp().language = c.hostLanguage;
    TheFakeHostApp().languageQueries = 0;
    std::optional<OWL::TApplication> application;
    // In the second case the application says English but the caption is German, so without a
    // parent the application's language is not consulted.
    if (c.withApplication) application.emplace(c.applicationLanguage);
    Quor::DialogBase dialog(c.withParent ? &parent : nullptr, u"TESTDLG", &module);
    ASSERT_TRUE(dialog.HasTemplate()) << c.name;
    EXPECT_EQ(dialog.GetDialogName(), c.caption) << c.name;
    EXPECT_EQ(TheFakeHostApp().languageQueries > 0, c.hostAsked) << c.name;
  }
}

// Records each WM_NOTIFY's code and reads the slider's tracked position inside the handler,
// proving the position is stored before the dialog is told.
class NotifiedDialog : public OWL::TWindow {
 public:
  NotifiedDialog() : OWL::TWindow(static_cast<OWL::TWindow*>(nullptr)) {}
  bool Find(OWL::TEventInfo& info) override {
    static const OWL::TResponseTable table{
        {WM_NOTIFY, 0, [](OWL::TWindow& window, WPARAM wParam, LPARAM lParam) -> LRESULT {
           auto& self = static_cast<NotifiedDialog&>(window);
           const auto* header = reinterpret_cast<const NMHDR*>(lParam);
           self.codes.push_back(header->code);
           self.positions.push_back(self.slider->GetTrackedPosition());
           // The control id travels both in wParam and in idFrom, and the header carries no window
           // handle.
           EXPECT_EQ(wParam, header->idFrom);
           EXPECT_EQ(header->hwndFrom, nullptr);
           return 0;
         }},
    };
    // Messages not in the table go on to the base window's handling.
    return OWL::SearchResponseTable(table, info) || OWL::TWindow::Find(info);
  }
  TJSlider* slider = nullptr;
  std::vector<UINT> codes;
  std::vector<int> positions;
};

TEST(TJSliderTest, EachThumbTrackTellsTheDialogAtOnceAndKeepsThePosition) {
  NotifiedDialog dialog;
  dialog.Attr.Style = WS_POPUP;
  TJSlider slider(&dialog, 120);
  dialog.slider = &slider;
  ASSERT_TRUE(dialog.Create());
  for (int position : {10, 25, 40}) SendMessageW(slider, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, position), 0);
  // 768 is the code sent for each thumb track and 769 the one sent on letting go.
  EXPECT_EQ(dialog.codes, (std::vector<UINT>{768, 768, 768}));
  EXPECT_EQ(dialog.positions, (std::vector<int>{10, 25, 40})) << "read back while being told";
  EXPECT_EQ(slider.GetTrackedPosition(), 40);
  // With a dialog attached, SBThumbTrack skips the base handling, so the thumb has not moved yet.
  EXPECT_EQ(slider.GetPosition(), 0) << "the default handling does not run";
  // Letting go tells the dialog once more, and the thumb stays where it was let go.
  SendMessageW(slider, WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  EXPECT_EQ(dialog.codes.back(), 769u);
  // SBEndScroll sets the position to the last tracked value, 40.
  EXPECT_EQ(slider.GetPosition(), 40);

  // A null parent leaves the slider with no target, so SBThumbTrack defers to THSlider and the
  // thumb moves.
  TJSlider plain(nullptr, 121);
  plain.Attr.Style = WS_POPUP;
  ASSERT_TRUE(plain.Create());
  plain.SBThumbTrack(30);
  EXPECT_EQ(plain.GetPosition(), 30) << "without a dialog, a plain slider";
}

}  // namespace
