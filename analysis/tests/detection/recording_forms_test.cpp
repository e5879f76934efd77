// The first minute of MIT-BIH record 100 (../shared/data/mitdb-100s) held as CSV, as its WFDB
// record and as EDF: the three hold the same samples, and the module's whole chain and its
// engine find the same beats and intervals in each.
#include <gtest/gtest.h>

#include <unistd.h>

#include "analysis/tests/detection/module_detection.h"
#include "host/recording/recording_file.h"
#include "host/tests/signal/edf_test_file.h"

namespace DetectionTest {
namespace {

using PendrelHost::Testing::MitBihExcerptFolder;

class RecordingForms : public ModuleDetection {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(MitBihExcerptFolder()))
      GTEST_SKIP() << MitBihExcerptFolder() << " is absent: the shared test data is not here";
    ModuleDetection::SetUp();
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    ModuleDetection::TearDown();
  }

  // The record as EDF: the digital range -32768 to 32767 over -163.84 to 163.835 mV keeps the
  // record's 200 units per mV, so every sample is the record's own ADC value.
  std::filesystem::path WriteEdf(const PendrelHost::Recording& wfdb) const {
    std::filesystem::create_directories(folder);
    std::vector<PendrelHost::Testing::EdfChannel> channels;
    for (std::size_t channel = 0; channel < wfdb.ChannelCount(); ++channel) {
      const auto samples = wfdb.Samples(0, channel);
      channels.push_back({wfdb.Channel(channel).title, "mV", -163.84, 163.835,
                          std::vector<double>(samples.begin(), samples.end())});
    }
    PendrelHost::Testing::WriteEdf(folder / "100s.edf", 360, channels);
    return folder / "100s.edf";
  }

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pendrel-recording-forms-" + std::to_string(::getpid()));
};

TEST_F(RecordingForms, CsvWfdbAndEdfGiveTheSameBeats) {
  const PendrelHost::Recording wfdb = PendrelHost::LoadRecordingFile(MitBihExcerptFolder() / "100s.hea");
  const std::filesystem::path files[] = {MitBihExcerptFolder() / "100s.csv", MitBihExcerptFolder() / "100s.hea",
                                         WriteEdf(wfdb)};
  std::vector<std::vector<LONG>> beats;
  std::vector<std::vector<double>> intervals;
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.filename());
    const PendrelHost::Recording recording = PendrelHost::LoadRecordingFile(file);
    ASSERT_EQ(recording.SampleRate(), 360.0);
    ASSERT_EQ(recording.TickCount(0), wfdb.TickCount(0));
    for (std::size_t i = 0; i < wfdb.Samples(0, 0).size(); ++i) {
      ASSERT_NEAR(recording.Samples(0, 0)[i], wfdb.Samples(0, 0)[i], 1e-6) << i;
    }
    auto document = PendrelHost::OpenDocument(recording);
    Rhyth::RhythDetector detector(document.get());
    auto settings = WholeRecordSettings(document.get());
    beats.emplace_back();
    for (const Rhyth::FiducialEvent& beat : DetectBeats(detector, *settings.Get()).beats) {
      beats.back().push_back(beat.position);
    }
    Rhyth::AnalysisEngine engine;
    Analyse(engine, detector, *settings.Get());
    intervals.emplace_back();
    for (DWORD i = 0; i < engine.RRIntervals().GetCount(); ++i) intervals.back().push_back(engine.RRIntervals()[i]);
  }
  EXPECT_EQ(beats[0].size(), 74u);
  EXPECT_EQ(beats[1], beats[0]);
  EXPECT_EQ(beats[2], beats[0]);
  EXPECT_EQ(intervals[1], intervals[0]);
  EXPECT_EQ(intervals[2], intervals[0]);
}

}  // namespace
}  // namespace DetectionTest
