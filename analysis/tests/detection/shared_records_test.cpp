// The shared annotated recordings, scored as detectors of QRS complexes are scored: sixteen whole
// 30-minute MIT-BIH Arrhythmia records (../shared/data/mitdb-dev: paced rhythm, bundle branch
// blocks, atrial fibrillation, multiform ventricular beats and runs of them) and a hundred
// 10-second records of the Lobachevsky database (ludb-dev, scored over the annotated span, as
// their first and last complexes often carry no mark), detected with the human preset. A
// detected beat matches the nearest unmatched reference beat within 150 ms; the marks' timing
// is weighed by the share of matched beats more than 20 ms from the record's median offset (a
// mark that moves from one point of its complex to another, not a constant offset). Each record
// keeps at least what the detection reaches today: no more beats missed, false or off than its
// floor. Records whose neighbouring beats the annotations put closer than the preset's minimum
// period (0.3 s: runs of ventricular tachycardia) lose those beats by design, and no two marks
// stand closer than it.
//
// And single-sample pops of 5 and 50 mV at fifteen places in three of the records: none is a
// beat, none moves or costs one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "analysis/tests/detection/module_detection.h"
#include "host/recording/recording_file.h"
#include "host/tests/signal/beat_matching.h"

namespace DetectionTest::SharedRecordsTest {
namespace {

using PendrelHost::Testing::SharedDataFolder;

constexpr double kMatchWindow = 0.15;  // s
constexpr double kTimingSpread = 0.020;  // s

// What a record may not exceed: beats missed, false beats, and matched beats marked more than
// 20 ms from the record's median offset.
struct Floor {
  const char* folder;
  const char* record;
  std::size_t missed, falseBeats, offTiming;
};

void PrintTo(const Floor& f, std::ostream* out) { *out << f.record; }

struct Score {
  std::size_t reference = 0, missed = 0, falseBeats = 0, offTiming = 0;
};

// The record's reference beats, in s.
std::vector<double> ReferenceBeats(const std::filesystem::path& csv) {
  std::ifstream in(csv);
  std::string line;
  std::getline(in, line);
  std::vector<double> times;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string sample, time;
    std::getline(fields, sample, ',');
    std::getline(fields, time, ',');
    times.push_back(std::stod(time));
  }
  std::sort(times.begin(), times.end());
  return times;
}

// Each reference beat takes the nearest detected beat within the window that no earlier one
// took; with `span`, detected beats beyond 150 ms of the first and last reference beats do not
// count.
Score ScoreBeats(const std::vector<double>& reference, std::vector<double> detected, bool span) {
  Score score;
  score.reference = reference.size();
  if (span && !reference.empty()) {
    std::erase_if(detected, [&](double t) {
      return t < reference.front() - kMatchWindow || t > reference.back() + kMatchWindow;
    });
  }
  std::vector<bool> used(detected.size(), false);
  std::vector<double> offsets;
  for (const double r : reference) {
    auto i = std::size_t(std::lower_bound(detected.begin(), detected.end(), r - kMatchWindow) -
                         detected.begin());
    std::optional<std::size_t> best;
    for (; i < detected.size() && detected[i] <= r + kMatchWindow; ++i) {
      if (!used[i] && (!best || std::abs(detected[i] - r) < std::abs(detected[*best] - r))) best = i;
    }
    if (!best) continue;
    used[*best] = true;
    offsets.push_back(detected[*best] - r);
  }
  score.missed = reference.size() - offsets.size();
  score.falseBeats = detected.size() - offsets.size();
  if (!offsets.empty()) {
    std::vector<double> sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t m = sorted.size();
    const double median = m % 2 ? sorted[m / 2] : 0.5 * (sorted[m / 2 - 1] + sorted[m / 2]);
    score.offTiming = std::size_t(std::count_if(offsets.begin(), offsets.end(), [&](double o) {
      return std::abs(o - median) > kTimingSpread + 1e-9;
    }));
  }
  return score;
}

std::vector<double> Times(const Detection& detection, double tickPeriod) {
  std::vector<double> times;
  for (const Rhyth::FiducialEvent& beat : detection.beats) {
    times.push_back(double(beat.position) * tickPeriod);
  }
  return times;
}

class SharedRecords : public ModuleDetection, public testing::WithParamInterface<Floor> {
 protected:
  void SetUp() override {
    folder = SharedDataFolder() / GetParam().folder;
    if (!std::filesystem::exists(folder)) {
      GTEST_SKIP() << folder << " is absent: the shared test data is not here";
    }
    ModuleDetection::SetUp();
  }

  std::filesystem::path folder;
};

TEST_P(SharedRecords, KeepWhatTheDetectionReaches) {
  const Floor& floor = GetParam();
  const PendrelHost::Recording recording =
      PendrelHost::LoadRecordingFile(folder / (std::string(floor.record) + ".hea"));
  const std::vector<double> reference =
      ReferenceBeats(folder / (std::string(floor.record) + "-beats.csv"));
  const Detection detection = DetectOnRecording(recording, kHuman);
  const bool span = std::string(floor.folder) == "ludb-dev";
  const Score score = ScoreBeats(reference, Times(detection, recording.TickPeriod()), span);
  RecordProperty("missed", std::to_string(score.missed));
  RecordProperty("false", std::to_string(score.falseBeats));
  RecordProperty("off_timing", std::to_string(score.offTiming));
  EXPECT_LE(score.missed, floor.missed) << "of " << score.reference;
  EXPECT_LE(score.falseBeats, floor.falseBeats);
  EXPECT_LE(score.offTiming, floor.offTiming) << "marks more than 20 ms from the median offset";
  for (std::size_t i = 1; i < detection.beats.size(); ++i) {
    const LONG ticks = detection.beats[i].position - detection.beats[i - 1].position;
    EXPECT_GE(double(ticks) * recording.TickPeriod(), detection.minimumPeriod - 1e-9)
        << "marks at ticks " << detection.beats[i - 1].position << " and "
        << detection.beats[i].position;
  }
}

std::vector<Floor> Floors() {
  // Beats missed, false and off by more than 20 ms, each at most.
  std::vector<Floor> floors = {
#include "analysis/tests/detection/shared_record_floors.inc"
  };
  return floors;
}

INSTANTIATE_TEST_SUITE_P(Records, SharedRecords, testing::ValuesIn(Floors()),
                         [](const testing::TestParamInfo<Floor>& info) {
                           return std::string(info.param.record);
                         });

struct PopCase {
  const char* record;
  double from, to;  // s: the stretch read
};

void PrintTo(const PopCase& c, std::ostream* out) { *out << c.record; }

class PopsOnRecords : public ModuleDetection, public testing::WithParamInterface<PopCase> {
 protected:
  void SetUp() override {
    folder = SharedDataFolder() / "mitdb-dev";
    if (!std::filesystem::exists(folder)) {
      GTEST_SKIP() << folder << " is absent: the shared test data is not here";
    }
    ModuleDetection::SetUp();
  }

  std::filesystem::path folder;
};

// Five pops in the stretch of each record, 5 and 50 mV, up and down, midway between two
// annotated beats or a quarter of the way: none is a beat, no beat moves by 5 ms or more, and
// none is lost.
TEST_P(PopsOnRecords, AreNoBeatsAndMoveNone) {
  const PopCase& c = GetParam();
  const PendrelHost::Recording whole =
      PendrelHost::LoadRecordingFile(folder / (std::string(c.record) + ".hea"));
  const double rate = whole.SampleRate();
  const std::span<const float> samples = whole.Samples(0, 0);
  const auto first = std::size_t(c.from * rate), last = std::size_t(c.to * rate);
  const std::vector<float> clean(samples.begin() + first, samples.begin() + last);
  const std::vector<double> reference =
      ReferenceBeats(folder / (std::string(c.record) + "-beats.csv"));
  std::vector<float> popped = clean;
  const float heights[] = {5.0f, -50.0f, 50.0f, -5.0f, 50.0f};
  std::size_t placed = 0;
  for (std::size_t i = 1; i + 1 < reference.size() && placed < 5; ++i) {
    if (reference[i] < c.from + 5.0 || reference[i + 1] > c.to - 5.0 || i % 23 != 0) continue;
    const double at = reference[i] + (placed % 2 ? 0.5 : 0.25) * (reference[i + 1] - reference[i]);
    popped[std::size_t(at * rate) - first] += heights[placed++];
  }
  ASSERT_EQ(placed, 5u);
  const Detection before = DetectOnRecording(PendrelHost::Testing::MakeRecording(rate, {clean}), kHuman);
  const Detection after = DetectOnRecording(PendrelHost::Testing::MakeRecording(rate, {popped}), kHuman);
  const std::vector<double> a = Times(before, 1.0 / rate), b = Times(after, 1.0 / rate);
  ASSERT_EQ(b.size(), a.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_LT(std::abs(b[i] - a[i]), 0.005) << a[i];
}

INSTANTIATE_TEST_SUITE_P(Records, PopsOnRecords,
                         testing::Values(PopCase{"mitdb101", 0.0, 300.0},
                                         PopCase{"mitdb115", 600.0, 900.0},
                                         PopCase{"mitdb209", 1500.0, 1800.0}),
                         [](const testing::TestParamInfo<PopCase>& info) {
                           return std::string(info.param.record);
                         });

}  // namespace
}  // namespace DetectionTest::SharedRecordsTest
