// Sampling sessions of a preview pane on the built-in sample: the stand-in host's simulated
// device replays the sample into a scratch document that a temporary compound file backs.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostframework/this_module.h"
#include "tracedisplay/tests/preview_sample.h"
#include "tracedisplay/tests/preview_test_pane.h"

// The test module whose resources SetUp installs as ExtLib's module; TearDown sets it back to
// null.
HMODULE TraceDisplayTestResources();

using namespace PendrelDraw;

namespace {

// Repeat has no button method of its own; Press sends it as the kPreviewRepeat sampling state.
enum class Press { Start, Pause, Stop, Repeat };
// What a step leaves of the scratch document.
enum class Scratch { None, New, Same };

// One press, the sampling state expected right after it, and what should then be true of the
// scratch document.
struct SessionStep {
  Press press;
  LONG state;
  Scratch scratch;
};

// A session without a device builds the pane with no sampling controller. The failure and confirm
// values are given to the simulated device before the pane is made.
struct Session {
  const char* name;
  bool device = true;
  std::optional<PendrelHost::StartFailure> failure;
  bool confirm = false;
  std::vector<SessionStep> steps;
  // The device operations asked for, in order, over the whole session.
  std::vector<std::string> deviceCalls;
  // The message box's text; empty when none is shown.
  std::string message;
};

// In the first session, pausing costs one Stop and starting again one SetUp and RequestStart. Only
// the final stop adds DetachTarget, which gives the eight expected calls. Pressing the state
// already held adds no call. Repeat after a pause adds a second Stop. A failed start keeps the
// pane sampling. An empty failure text or S_FALSE shows the fixed text "Cannot start sampling".
const Session kSessions[] = {
    {"start, pause, start, stop", true, std::nullopt, false,
     {{Press::Start, kPreviewSampling, Scratch::New},
      {Press::Pause, kPreviewPaused, Scratch::Same},
      {Press::Start, kPreviewSampling, Scratch::Same},
      {Press::Stop, kPreviewStopped, Scratch::None}},
     {"AttachTarget", "SetUp", "RequestStart", "Stop", "SetUp", "RequestStart", "Stop",
      "DetachTarget"},
     ""},
    {"103 repeats the current state's action once", true, std::nullopt, false,
     {{Press::Start, kPreviewSampling, Scratch::New},
      {Press::Pause, kPreviewPaused, Scratch::Same},
      {Press::Repeat, kPreviewPaused, Scratch::Same}},
     {"AttachTarget", "SetUp", "RequestStart", "Stop", "Stop"},
     ""},
    {"the current state does nothing", true, std::nullopt, false,
     {{Press::Stop, kPreviewStopped, Scratch::None},
      {Press::Start, kPreviewSampling, Scratch::New},
      {Press::Start, kPreviewSampling, Scratch::Same}},
     {"AttachTarget", "SetUp", "RequestStart"},
     ""},
    {"without a device every request is ignored", false, std::nullopt, false,
     {{Press::Start, kPreviewStopped, Scratch::None},
      {Press::Pause, kPreviewStopped, Scratch::None},
      {Press::Repeat, kPreviewStopped, Scratch::None}},
     {},
     ""},
    // A start that failed is told, and the pane stays sampling into its scratch document until
    // it is stopped.
    {"a failure with a text shows it", true, PendrelHost::StartFailure{E_FAIL, u"Plexlo unplugged"},
     false,
     {{Press::Start, kPreviewSampling, Scratch::New}, {Press::Stop, kPreviewStopped, Scratch::None}},
     {"AttachTarget", "SetUp", "RequestStart", "Stop", "DetachTarget"},
     "Plexlo unplugged"},
    {"a failure without a text", true, PendrelHost::StartFailure{E_FAIL, u""}, false,
     {{Press::Start, kPreviewSampling, Scratch::New}, {Press::Stop, kPreviewStopped, Scratch::None}},
     {"AttachTarget", "SetUp", "RequestStart", "Stop", "DetachTarget"},
     "Cannot start sampling"},
    {"a start that answers S_FALSE did not start", true, PendrelHost::StartFailure{S_FALSE, u""},
     false,
     {{Press::Start, kPreviewSampling, Scratch::New}, {Press::Stop, kPreviewStopped, Scratch::None}},
     {"AttachTarget", "SetUp", "RequestStart", "Stop", "DetachTarget"},
     "Cannot start sampling"},
    {"a failure already reported", true, PendrelHost::StartFailure{HRESULT(0xA004820F), u"Shown"},
     false,
     {{Press::Start, kPreviewSampling, Scratch::New}, {Press::Stop, kPreviewStopped, Scratch::None}},
     {"AttachTarget", "SetUp", "RequestStart", "Stop", "DetachTarget"},
     ""},
    {"a start that needs confirmation", true, std::nullopt, true,
     {{Press::Start, kPreviewSampling, Scratch::New},
      {Press::Stop, kPreviewStopped, Scratch::None}},
     {"AttachTarget", "SetUp", "RequestStart", "ConfirmStart", "Stop", "DetachTarget"},
     ""},
};

// The temporary folder of one test, so that the scratch files can be counted.
class ScratchFolder {
 public:
  // The folder is named after the process id and cleared of leftovers. TMPDIR is then pointed at
  // it so that temporary files made by way of TMPDIR land where Files can count them.
  ScratchFolder()
      : m_folder(std::filesystem::path(testing::TempDir()) /
                 ("preview-scratch-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    if (const char* saved = std::getenv("TMPDIR")) m_saved = saved;
    setenv("TMPDIR", m_folder.c_str(), 1);
  }
  // Puts TMPDIR back, or unsets it if there was none, before removing the folder.
  ~ScratchFolder() {
    if (m_saved) {
      setenv("TMPDIR", m_saved->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
    std::filesystem::remove_all(m_folder);
  }
  std::size_t Files() const {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
      // Counts regular files only, so a subfolder never adds to the count.
      count += entry.is_regular_file();
    }
    return count;
  }

 private:
  std::filesystem::path m_folder;
  std::optional<std::string> m_saved;
};

class PreviewSamplingTest : public TraceDisplayTest {
 protected:
  void SetUp() override {
    TraceDisplayTest::SetUp();
    // Installed before the sample is made, so anything the preview loads from resources comes from
    // the test module.
    ExtLib::SetThisModule(TraceDisplayTestResources());
    sample = std::make_unique<PreviewSample>();
    // Every test needs the shown document, so a sample without one stops the test here.
    ASSERT_TRUE(sample->shownDocument);
    device = sample->device;
    shownDocument = sample->shownDocument.get();
  }
  void TearDown() override { ExtLib::SetThisModule(nullptr); }

  // A preview of the sample, scrolled away from its start.
  std::unique_ptr<TestPreviewPane> MakePane(bool withDevice) {
    auto pane = std::make_unique<TestPreviewPane>(shownDocument);
    // The pane gets one lane and a size of 402 by 200. It is scrolled to 3000, which lies beyond
    // its data width, so that a return to the shown document's view can be told apart from a
    // reset.
    pane->SetLaneCount(1);
    pane->AttachWindow(nullptr, nullptr);
    pane->SetPaneSize({402, 200});
    pane->ScrollToPosition(3000, 0);
    // Without this the pane has no controller, so its sampling stays disabled and no device call
    // is made.
    if (withDevice) pane->AttachSamplingController(device);
    return pane;
  }

  static void Press(TestPreviewPane& pane, enum Press press) {
    switch (press) {
      case Press::Start: return pane.Start();
      case Press::Pause: return pane.Pause();
      case Press::Stop: return pane.Stop();
      case Press::Repeat: return pane.SetSamplingState(kPreviewRepeat);
    }
  }

  static std::vector<std::string> DeviceCalls() {
    std::vector<std::string> names;
    for (const std::string& call : CallsStartingWith("SamplingDevice.")) {
      // Cuts "SamplingDevice." and the argument list from each recorded call. For example,
      // "SamplingDevice.SetUp(...)" becomes "SetUp".
      const std::string name = call.substr(call.find('.') + 1);
      // IsSampling queries are left out, so the list holds only the operations a session's table
      // names.
      if (name.rfind("IsSampling", 0) != 0) names.push_back(name.substr(0, name.find('(')));
    }
    return names;
  }

  // Declared first, so TMPDIR is redirected before the sample exists and restored only after the
  // sample and device are destroyed.
  ScratchFolder scratchFolder;
  std::unique_ptr<PreviewSample> sample;
  PendrelHost::SimulatedSamplingDevice* device = nullptr;
  IUnknown* shownDocument = nullptr;
};

TEST_F(PreviewSamplingTest, SessionsOnTheBuiltInSample) {
  for (const Session& session : kSessions) {
    SCOPED_TRACE(session.name);
    // The device is shared by all sessions, so every session sets both the failure and the
    // confirmation, including their absence.
    device->SetStartFailure(session.failure);
    device->SetConfirmationNeeded(session.confirm);
    auto pane = MakePane(session.device);
    const LONGLONG shownBefore = pane->GetScrollPosition();
    // Checked here so that the later "back where it was" comparison means something.
    ASSERT_GT(shownBefore, pane->DataWidth());
    EXPECT_EQ(pane->Sampling()->IsEnabled(), session.device);
    // Clears what making the pane recorded, so the calls and message boxes counted below belong to
    // this session alone.
    Tarn::ClearRecordedCalls();
    IUnknown* scratch = nullptr;
    for (const SessionStep& step : session.steps) {
      Press(*pane, step.press);
      EXPECT_EQ(pane->SamplingState(), step.state);
      switch (step.scratch) {
        case Scratch::None:
          EXPECT_EQ(pane->SamplingDocument(), nullptr);
          // Once sampling stops, the scratch document and its temporary file are gone and the pane
          // shows the original document at its old scroll position.
          EXPECT_EQ(scratchFolder.Files(), 0u);
          EXPECT_EQ(pane->SourceDocument(), shownDocument);
          EXPECT_EQ(pane->GetScrollPosition(), shownBefore) << "the view is back where it was";
          break;
        case Scratch::New:
          ASSERT_NE(pane->SamplingDocument(), nullptr);
          scratch = pane->SamplingDocument();
          // Exactly one file: the temporary compound file behind the scratch document.
          EXPECT_EQ(scratchFolder.Files(), 1u) << "the scratch document's temporary file";
          break;
        case Scratch::Same:
          // Pausing, resuming and repeating keep the same scratch document, so a session never
          // makes a second one.
          EXPECT_EQ(pane->SamplingDocument(), scratch);
          EXPECT_EQ(scratchFolder.Files(), 1u);
          break;
      }
    }
    // A session that reaches the device asks the provider for a scratch document exactly once; a
    // session without device calls never asks.
    EXPECT_EQ(CallsStartingWith("DocumentProvider.GetDocument(flags=0x00000000").size(),
              session.deviceCalls.empty() ? 0u : 1u)
        << "one scratch document a session";
    EXPECT_EQ(DeviceCalls(), session.deviceCalls);
    const std::vector<std::string> boxes = CallsStartingWith("HostApp.ShowMessageBox");
    if (session.message.empty()) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      // The box must carry the session's text, the "Pendrel" caption and the style value the test
      // expects.
      EXPECT_NE(boxes[0].find("text=\"" + session.message + "\""), std::string::npos) << boxes[0];
      EXPECT_NE(boxes[0].find("caption=\"Pendrel\""), std::string::npos) << boxes[0];
      EXPECT_NE(boxes[0].find("style=0x00002010"), std::string::npos) << boxes[0];
    }
    // Destroying the pane and stopping the device with 0 must leave no temporary file, even after
    // a session that ended paused.
    pane.reset();
    device->Stop(0);
    EXPECT_EQ(scratchFolder.Files(), 0u) << "no temporary file is left";
  }
}

TEST_F(PreviewSamplingTest, TheSourceRestartsAndTheDeviceGoesWithAStop) {
  auto pane = MakePane(true);
  // AttachSource fails with E_FAIL before any start, because there is no scratch document to
  // attach.
  EXPECT_EQ(pane->AttachSource(), E_FAIL) << "no scratch document yet";
  Tarn::ClearRecordedCalls();
  pane->Start();
  pane->Pause();
  ASSERT_FALSE(device->Sampling());
  // After a pause, AttachSource gives S_OK and restarts the device into the same scratch document.
  // A second call finds the device already sampling and gives S_FALSE.
  EXPECT_EQ(pane->AttachSource(), S_OK);
  EXPECT_TRUE(device->Sampling()) << "sampling goes on into the same scratch document";
  EXPECT_EQ(pane->AttachSource(), S_FALSE);
  // The observers hear which document the preview shows after each press.
  char event[16];
  // The event id is formatted as 0x%08X to match the way the recorded Notify call writes it.
  std::snprintf(event, sizeof event, "0x%08X", PreviewDocumentChanged::Id());
  // Two notifications for the two presses since the record was cleared.
  EXPECT_EQ(CallsStartingWith(std::string("EventManager.Notify(event=") + event).size(), 2u);

  // Without the device the preview stops first and shows its document again.
  pane->AttachSamplingController(nullptr);
  EXPECT_EQ(pane->Sampling()->stopsPressed, 1);
  EXPECT_EQ(pane->SamplingState(), kPreviewStopped);
  EXPECT_EQ(pane->SamplingDocument(), nullptr);
  EXPECT_FALSE(device->Sampling());
  EXPECT_FALSE(pane->Sampling()->IsEnabled());
  EXPECT_EQ(scratchFolder.Files(), 0u);
}

}  // namespace
