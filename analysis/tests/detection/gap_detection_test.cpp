// A WFDB record with runs of samples marked invalid, one between two beats and one over a QRS
// complex: the recording holds them as missing samples, and the module's whole chain and its
// engine treat them as no signal. No beat lies in a gap, every other beat is where it is without
// the gaps, and no RR interval spans a beat that a gap does not hide.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "analysis/tests/detection/module_detection.h"
#include "host/recording/recording_file.h"
#include <unistd.h>

namespace DetectionTest {
namespace {

constexpr double kGapRate = 360.0;
constexpr int16_t kInvalid = -32768;  // format 16's mark of an invalid sample
constexpr double kUnitsPerMv = 1000.0;

struct Gap {
  int64_t begin;  // ticks
  int64_t end;
};

class GapDetection : public ModuleDetection {
 protected:
  void SetUp() override {
    ModuleDetection::SetUp();
    PendrelHost::SyntheticEcgSettings settings;
    settings.sampleRate = kGapRate;
    settings.duration = 40.0;
    ecg = PendrelHost::MakeSyntheticEcg(settings);
    for (const float sample : ecg.recording.Samples(0, 0)) {
      digital.push_back(int16_t(std::lround(double(sample) * kUnitsPerMv)));
    }
    // From the 10th beat's T wave to 100 ms before the next beat (nearer than the chain's
    // filters reach), and over the 20th beat's R wave.
    const double a = ecg.beatTimes[10], b = ecg.beatTimes[11], r = ecg.beatTimes[20];
    gaps = {{Tick(a + 0.3 * (b - a)), Tick(b - 0.1)}, {Tick(r - 0.02), Tick(r + 0.03)}};
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    ModuleDetection::TearDown();
  }

  static int64_t Tick(double seconds) { return int64_t(std::lround(seconds * kGapRate)); }

  // The record in format 16, with the gaps' samples marked invalid or not.
  std::filesystem::path WriteRecord(const std::string& name, bool marked) const {
    std::filesystem::create_directories(folder);
    std::vector<int16_t> samples = digital;
    if (marked) {
      for (const Gap& gap : gaps) std::fill(samples.begin() + gap.begin, samples.begin() + gap.end, kInvalid);
    }
    std::ofstream(folder / (name + ".dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * 2));
    int64_t sum = 0;
    for (const int16_t sample : samples) sum += sample;
    const int16_t checksum = int16_t(uint16_t(uint64_t(sum) & 0xFFFF));
    std::ofstream(folder / (name + ".hea")) << name << " 1 360 " << samples.size() << "\n"
                                            << name << ".dat 16 1000 16 0 " << samples[0] << " " << checksum
                                            << " 0 ECG\n";
    return folder / (name + ".hea");
  }

  bool InAGap(int64_t tick) const {
    return std::any_of(gaps.begin(), gaps.end(), [&](const Gap& gap) { return tick >= gap.begin && tick < gap.end; });
  }

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pendrel-gap-detection-" + std::to_string(::getpid()));
  PendrelHost::SyntheticEcg ecg{PendrelHost::Recording(kGapRate), {}, {}};
  std::vector<int16_t> digital;
  std::vector<Gap> gaps;
};

// Beats of a record with its gaps marked or not: the positions of the beats found.
std::vector<LONG> BeatPositions(const std::filesystem::path& header) {
  auto document = PendrelHost::OpenDocument(PendrelHost::LoadRecordingFile(header));
  Rhyth::RhythDetector detector(document.get());
  auto settings = WholeRecordSettings(document.get());
  std::vector<LONG> positions;
  for (const Rhyth::FiducialEvent& beat : DetectBeats(detector, *settings.Get()).beats) {
    positions.push_back(beat.position);
  }
  return positions;
}

// Gaps of seconds, not a fraction of an interval: the beats they cover are lost, and those
// within the detection's reach of their edges may be, but every beat further away is found
// where it is without the gaps, however long a gap, before it or after it, early or late in
// the record. (The envelope's levelling once took its level from the few peaks that a window
// mostly filled by a gap still holds, and held the beats down for up to 16 s after it.)
TEST_F(GapDetection, LongGapsLoseNoBeatBeyondTheirReach) {
  struct Case {
    double at;      // s
    double length;  // s
  };
  // The filters' reach and the minimum period, with a margin.
  constexpr double kReach = 0.5;  // s
  const std::vector<std::vector<Case>> cases = {{{3.0, 2.0}, {14.0, 10.0}}, {{8.0, 10.0}, {27.0, 2.0}}};
  const std::vector<LONG> whole = BeatPositions(WriteRecord("long-whole", false));
  ASSERT_EQ(whole.size(), ecg.beatTimes.size());
  int round = 0;
  for (const std::vector<Case>& spans : cases) {
    gaps.clear();
    for (const Case& c : spans) gaps.push_back({Tick(c.at), Tick(c.at + c.length)});
    const std::vector<LONG> found = BeatPositions(WriteRecord("long-" + std::to_string(round++), true));
    const auto nearAGap = [&](LONG tick) {
      return std::any_of(gaps.begin(), gaps.end(), [&](const Gap& gap) {
        return tick >= gap.begin - Tick(kReach) && tick < gap.end + Tick(kReach);
      });
    };
    std::vector<LONG> expected, kept;
    for (const LONG tick : whole) {
      if (!nearAGap(tick)) expected.push_back(tick);
    }
    for (const LONG tick : found) {
      EXPECT_FALSE(InAGap(tick)) << tick;
      if (!nearAGap(tick)) kept.push_back(tick);
    }
    EXPECT_EQ(kept, expected) << "gaps from " << spans[0].at << " s and " << spans[1].at << " s";
  }
}

TEST_F(GapDetection, InvalidSamplesAreMissingAndHoldNoBeat) {
  const PendrelHost::Recording marked = PendrelHost::LoadRecordingFile(WriteRecord("marked", true));
  const std::span<const float> samples = marked.Samples(0, 0);
  ASSERT_EQ(samples.size(), digital.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    ASSERT_EQ(std::isnan(samples[i]), InAGap(int64_t(i))) << i;
  }

  const auto detect = [&](const std::filesystem::path& header) {
    auto document = PendrelHost::OpenDocument(PendrelHost::LoadRecordingFile(header));
    Rhyth::RhythDetector detector(document.get());
    auto settings = WholeRecordSettings(document.get());
    const Detection detection = DetectBeats(detector, *settings.Get());
    Rhyth::AnalysisEngine engine;
    Analyse(engine, detector, *settings.Get());
    std::vector<double> intervals(engine.RRIntervals().GetCount());
    for (std::size_t i = 0; i < intervals.size(); ++i) intervals[i] = engine.RRIntervals()[DWORD(i)];
    return std::pair{detection.beats, intervals};
  };
  const auto [whole, wholeIntervals] = detect(WriteRecord("whole", false));
  const auto [withGaps, gapIntervals] = detect(WriteRecord("marked", true));
  ASSERT_EQ(whole.size(), ecg.beatTimes.size());

  // Every beat of the whole record that no gap touches is found where it was, and no other.
  std::vector<LONG> expected, found;
  for (const Rhyth::FiducialEvent& beat : whole) {
    if (!InAGap(beat.position) && std::abs(beat.position - gaps[1].begin) > Tick(0.1)) expected.push_back(beat.position);
  }
  for (const Rhyth::FiducialEvent& beat : withGaps) {
    EXPECT_FALSE(InAGap(beat.position)) << beat.position;
    if (std::abs(beat.position - gaps[1].begin) > Tick(0.1)) found.push_back(beat.position);
  }
  EXPECT_EQ(found, expected);
  EXPECT_LE(withGaps.size(), whole.size());
  EXPECT_GE(withGaps.size(), whole.size() - 1);  // the beat under the gap at most

  // An interval spans no true beat but one that a gap hides.
  for (std::size_t i = 1; i < withGaps.size(); ++i) {
    for (const double beat : ecg.beatTimes) {
      const int64_t tick = Tick(beat);
      if (tick > withGaps[i - 1].position + Tick(0.05) && tick < withGaps[i].position - Tick(0.05)) {
        EXPECT_TRUE(InAGap(tick)) << "the interval ending at " << withGaps[i].position << " spans the beat at " << tick;
      }
    }
  }
  EXPECT_FALSE(gapIntervals.empty());
  EXPECT_LE(gapIntervals.size(), wholeIntervals.size());
}

}  // namespace
}  // namespace DetectionTest
