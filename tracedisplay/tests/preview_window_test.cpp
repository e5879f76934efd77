/*
 * Tests the preview window with buttons over the built-in sample. MakePreview sets the channel
 * flags, sizes the window 402 by 200, creates it, and only then attaches the sample's device if
 * asked. The tests check how the second-trace setting decides which of the window's drawers
 * channel pane 0 draws. They check how the device and channel flags shape the sampling control's
 * buttons, hints and enabled states, how commands sent to the control move the pane's sampling
 * state and button states, and that destroying the window stops sampling and clears the pane's
 * window.
 */
#include <algorithm>
#include <memory>

#include "tracedisplay/preview/preview_control_win.h"
#include "tracedisplay/preview/preview_data_win.h"
#include "tracedisplay/tests/data_window_test.h"
#include "tracedisplay/tests/preview_sample.h"
#include "tracedisplay/tests/recording_drawer.h"
#include "tracedisplay/windows/gadget_strip.h"

using namespace PendrelDraw;

namespace {

// A trace drawer of the first (1) or second (2) trace.
class TraceKindDrawer final : public RecordingDrawer {
 public:
  // The kind is what GetChannel reports, and the tests use 1 for the source trace and 2 for the
  // second trace.
  TraceKindDrawer(DWORD id, DWORD kind) : RecordingDrawer(id), m_kind(kind) {}
  HRESULT GetChannel(DWORD* kind) override {
    *kind = m_kind;
    return S_OK;
  }

 private:
  DWORD m_kind;
};

class PreviewWindowTest : public DataWindowTest {
 protected:
  void SetUp() override {
    DataWindowTest::SetUp();
    sample = std::make_unique<PreviewSample>();
  }

  // Channel flags with bit 30 clear give the sampling control a stop button.
  std::unique_ptr<PreviewDataWinWButtons> MakePreview(bool withDevice,
                                                      DWORD channelFlags = 0xC0000000) {
    auto window = std::make_unique<PreviewDataWinWButtons>(&host, sample->shownDocument.get());
    // The flags are set before Create because the sampling control is built with the window; see
    // the check against bit 30 below.
    window->Pane().SetChannelFlags(channelFlags);
    window->Attr.W = 402;
    window->Attr.H = 200;
    // A failed Create gives null, which each test stops on with ASSERT_NE.
    if (!window->Create()) return nullptr;
    if (withDevice) window->Pane().AttachSamplingController(sample->device);
    return window;
  }
  static PreviewControlWin& SamplingControl(PreviewDataWinWButtons& window) {
    // The control is cast and then dereferenced unchecked, so this assumes a preview with buttons
    // always has a PreviewControlWin.
    return *dynamic_cast<PreviewControlWin*>(window.Pane().SamplingControl());
  }
  static bool Draws(PreviewDataWinWButtons& window, IPendrelRecordDrawer* drawer) {
    // Drawing means being in channel pane 0's drawer list, not in the window's own list.
    const auto& drawers = window.Pane().ChannelPaneAt(0)->Drawers();
    return std::find(drawers.begin(), drawers.end(), drawer) != drawers.end();
  }

  std::unique_ptr<PreviewSample> sample;
};

TEST_F(PreviewWindowTest, ASecondTraceDrawerAddedWhileHiddenIsListedButDrawnOnlyWhenShown) {
  auto window = MakePreview(false);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->Pane().TraceControl(), nullptr) << "a preview with buttons has a trace control";
  window->SetShowSecondTrace(false);
  Quor::ComPtr<TraceKindDrawer> source(new TraceKindDrawer(0x201, 1));
  Quor::ComPtr<TraceKindDrawer> second(new TraceKindDrawer(0x202, 2));
  window->AddDrawer(source.Get());
  window->AddDrawer(second.Get());
  ASSERT_EQ(window->Drawers().size(), 2u);
  // Both drawers are listed, and only the kind-2 drawer is marked as the second trace.
  EXPECT_FALSE(window->Drawers()[0].secondTrace);
  EXPECT_TRUE(window->Drawers()[1].secondTrace);
  EXPECT_TRUE(Draws(*window, source.Get()));
  // While the second trace is hidden, the marked drawer is kept out of the channel pane.
  EXPECT_FALSE(Draws(*window, second.Get()));

  window->SetShowSecondTrace(true);
  EXPECT_TRUE(Draws(*window, source.Get()));
  EXPECT_TRUE(Draws(*window, second.Get()));
  // The trace control's source-only button hides it again through the pane.
  window->Pane().SetTraceMode(kTraceModeSourceOnly, 1);
  EXPECT_FALSE(window->ShowsSecondTrace());
  EXPECT_FALSE(Draws(*window, second.Get()));
  EXPECT_EQ(window->Pane().ChannelPaneAt(0)->Drawers().size(), 1u);
}

TEST_F(PreviewWindowTest, StartIsDisabledWithoutASamplingDevice) {
  const struct {
    bool device;
    DWORD channelFlags;
    bool startEnabled;
    bool pauseEnabled;  // not while the stop button shows pressed
    std::u16string startTip;
  } cases[] = {{false, 0xC0000000, false, false, u"No Plexlo available - sampling is disabled"},
               {true, 0xC0000000, true, true, u"Start Sampling"},
               {true, 0x80000000, true, false, u"Start Sampling"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channelFlags);
    auto window = MakePreview(c.device, c.channelFlags);
    ASSERT_NE(window, nullptr);
    PreviewControlWin& control = SamplingControl(*window);
    EXPECT_EQ(control.StopButton() != nullptr, !(c.channelFlags & 0x40000000));
    // Enabled states are read only after the gadget commands have been enabled.
    EnableGadgetCommands(control);
    EXPECT_EQ(control.StartButton().IsEnabled(), c.startEnabled);
    EXPECT_EQ(CommandHint(control, kSamplingStartCommand), c.startTip);
    EXPECT_EQ(control.PauseButton().IsEnabled(), c.pauseEnabled);
    EXPECT_EQ(CommandHint(control, kSamplingPauseCommand), u"Pause Sampling");
    // The stop command's hint is "Pendrel View" in every case, whether or not a stop button
    // exists.
    EXPECT_EQ(CommandHint(control, kSamplingStopCommand), u"Pendrel View");
  }
}

TEST_F(PreviewWindowTest, TheButtonsDriveThePaneAndShowItsState) {
  // 0x80000000 has bit 30 clear, so the control has a stop button, which starts pressed while the
  // pane is stopped.
  auto window = MakePreview(true, 0x80000000);
  ASSERT_NE(window, nullptr);
  PreviewControlWin& control = SamplingControl(*window);
  ASSERT_NE(control.StopButton(), nullptr);
  EXPECT_EQ(control.StopButton()->GetButtonState(), OWL::TButtonGadget::Down);
  control.HandleMessage(WM_COMMAND, kSamplingStartCommand);
  EXPECT_EQ(window->Pane().SamplingState(), kPreviewSampling);
  EXPECT_EQ(control.StartButton().GetButtonState(), OWL::TButtonGadget::Down);
  EnableGadgetCommands(control);
  EXPECT_TRUE(control.PauseButton().IsEnabled());
  control.HandleMessage(WM_COMMAND, kSamplingStopCommand);
  EXPECT_EQ(window->Pane().SamplingState(), kPreviewStopped);
  EXPECT_EQ(control.StopButton()->GetButtonState(), OWL::TButtonGadget::Down);

  // A start that fails leaves the pane sampling, as its buttons show, until it is stopped.
  sample->device->SetStartFailure(PendrelHost::StartFailure{HRESULT(0xA004820F), u""});
  control.HandleMessage(WM_COMMAND, kSamplingStartCommand);
  EXPECT_EQ(window->Pane().SamplingState(), kPreviewSampling);
  EXPECT_EQ(control.StartButton().GetButtonState(), OWL::TButtonGadget::Down);
  EXPECT_EQ(control.StopButton()->GetButtonState(), OWL::TButtonGadget::Up);
  control.HandleMessage(WM_COMMAND, kSamplingStopCommand);
  EXPECT_EQ(window->Pane().SamplingState(), kPreviewStopped);
  EXPECT_EQ(control.StopButton()->GetButtonState(), OWL::TButtonGadget::Down);
}

TEST_F(PreviewWindowTest, ClosingThePreviewStopsSamplingAndLetsGoOfTheWindow) {
  auto window = MakePreview(true);
  ASSERT_NE(window, nullptr);
  window->Pane().Start();
  ASSERT_TRUE(sample->device->Sampling());
  ASSERT_NE(window->Pane().Window(), nullptr);
  // Destroying the window must stop the device that the pane started and clear the pane's window
  // pointer.
  window->Destroy();
  EXPECT_FALSE(sample->device->Sampling());
  EXPECT_EQ(window->Pane().Window(), nullptr);
}

}  // namespace
