// The six views read as a person reads them (readable_plot_views.h) on whole 30-minute records of
// the shared MIT-BIH Arrhythmia records, analysed with the human preset, at the smallest plot
// size the command line takes and at 400 by 300 and 800 by 600: two with atrial fibrillation
// (203, with multiform ventricular beats; 201), whose few normal beats lie amid dense clouds of
// unused and ectopic ones, and one with ventricular tachycardia (205), none of whose intervals
// enters the analysis.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/cli/plot_output.h"
#include "host/recording/recording_file.h"
#include "host/tests/signal/beat_matching.h"
#include "views/tests/browser/readable_plot_views.h"

namespace ViewsTest {
namespace {

using PendrelHost::Testing::SharedDataFolder;

class PlotViewRecord : public ReadablePlotViews, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(Record())) {
      GTEST_SKIP() << Record() << " is absent: the shared test data is not here";
    }
    ReadablePlotViews::SetUp();
  }
  std::filesystem::path Record() const {
    return SharedDataFolder() / "mitdb-dev" / (std::string(GetParam()) + ".hea");
  }
};

TEST_P(PlotViewRecord, EveryViewReadsAtAnySize) {
  Open(PendrelHost::LoadRecordingFile(Record()));
  constexpr DWORD kHuman = 0;
  ASSERT_TRUE(Settings().ApplyDetectionPreset(kHuman, kHuman));
  ASSERT_TRUE(Settings().ApplyClassifierPreset(kHuman));
  ASSERT_TRUE(Settings().ApplySpectrumPreset(kHuman));
  Analyse();
  ASSERT_GE(Analysis().Engine().ClassifierPoints().GetCount(), 1000u);
  ExpectEveryViewReadable(
      {{PendrelHost::kMinimumPlotWidth, PendrelHost::kMinimumPlotHeight}, {400, 300}, {800, 600}});
}

INSTANTIATE_TEST_SUITE_P(MitBih, PlotViewRecord,
                         testing::Values("mitdb203", "mitdb201", "mitdb205"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace ViewsTest
