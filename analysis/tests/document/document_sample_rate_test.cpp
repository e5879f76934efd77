// A recording sampled more slowly than its species' preset needs is still analysed, and the
// user is told once per run, in one line that names the rate the preset needs. The presets'
// needs: 100 Hz for human, dogs and pig, 150 Hz for guinea pig and rabbit, 300 Hz for rat and
// 500 Hz for mouse; the Custom preset's values are the user's and need nothing said.
#include <gtest/gtest.h>

#include "analysis/messages/document_messages.h"
#include "analysis/tests/document/analysis_host.h"
#include "platform/win32/message_box.h"

namespace AnalysisDocumentTest {
namespace {

class DocumentSampleRate : public AnalysisHost {};

TEST_F(DocumentSampleRate, ARateBelowThePresetsNeedIsToldOncePerRun) {
  struct Case {
    DWORD preset;
    double rate;
    const char16_t* says;  // null: nothing
  };
  const Case cases[] = {
      {4, 250.0, u"The recording is sampled at 250 Hz, but the Mouse preset needs 500 Hz or more: "
                 u"some beats may be missed."},
      {4, 500.0, nullptr},
      {7, 250.0, u"The recording is sampled at 250 Hz, but the Rat preset needs 300 Hz or more: "
                 u"some beats may be missed."},
      {3, 100.0, u"the Guinea Pig preset needs 150 Hz"},
      {0, 100.0, nullptr},
      {8, 100.0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "preset " << c.preset << " at " << c.rate << " Hz");
    Open(SyntheticRecording(10.0, c.rate));
    Settings().ApplyDetectionPreset(c.preset, c.preset);
    win32::ClearShownMessageBoxes();
    Send(Rhyth::AnalyzeMsg::Id());
    const std::vector<win32::ShownMessageBox> boxes = win32::ShownMessageBoxes();
    if (!c.says) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(c.says), std::u16string::npos)
        << Quor::String(boxes[0].text.c_str()).ToUtf8String();
    EXPECT_EQ(boxes[0].style & 0xF, UINT(MB_OK));
    EXPECT_TRUE(Analysis().RegionIsSet()) << "analysed all the same";
  }
}

}  // namespace
}  // namespace AnalysisDocumentTest
