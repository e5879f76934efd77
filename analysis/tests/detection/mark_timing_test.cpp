// Where each beat is marked, on the built-in sample's rhythms and complexes that make marks jump
// between the deflections of a complex: bundle-branch blocks with an R' about as tall as the R,
// paced beats, biphasic and notched wide beats, bigeminy, couplets and triplets, low ventricular
// beats, and atrial fibrillation alone and with ventricular beats; each under electrode motion
// and muscle noise together at 24, 12 and 6 dB, at 250, 360 and 1000 Hz. With the human preset
// the module's chain finds every true beat and no other, marks each at its complex's main wave
// (the first large deflection) with a spread of at most a sample at 24 dB and two at 12 dB,
// keeps the minimum period between marks and marks nothing that the filters' edges make.
// At 6 dB, where no detector finds every beat, sensitivity and positive predictivity stay above
// floors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "analysis/tests/detection/module_detection.h"

namespace DetectionTest::MarkTimingTest {
namespace {

using PendrelHost::ComplexForm;
using PendrelHost::ComplexShape;
using PendrelHost::SyntheticEcgSettings;

struct Rhythm {
  const char* name;
  void (*apply)(SyntheticEcgSettings&);
};

void RightBundleBranchBlock(SyntheticEcgSettings& s, double rPrime) {
  s.dominantForm = ComplexForm::kRightBundleBranchBlock;
  s.qrsDuration = 0.12;
  s.secondWave = rPrime;
}

void Ventricular(SyntheticEcgSettings& s, double share, int run, std::vector<ComplexShape> shapes) {
  s.rhythm.ventricular.share = share;
  s.rhythm.ventricular.run = run;
  s.rhythm.ventricular.shapes = std::move(shapes);
}

void Fibrillation(SyntheticEcgSettings& s, double heartRate) {
  s.meanHeartRate = heartRate;
  s.rhythm.fibrillation.present = true;
  // Intervals no shorter than the human preset's minimum period allows, with a margin.
  s.rhythm.fibrillation.shortest = 0.36;
}

const ComplexShape kWideUp{ComplexForm::kVentricular, 0.14, 1.0};
const ComplexShape kWideDown{ComplexForm::kVentricular, 0.14, -1.0};

const Rhythm kRhythms[] = {
    {"RightBundleBranchBlockRPrime08", [](auto& s) { RightBundleBranchBlock(s, 0.8); }},
    {"RightBundleBranchBlockRPrime10", [](auto& s) { RightBundleBranchBlock(s, 1.0); }},
    {"RightBundleBranchBlockRPrime12", [](auto& s) { RightBundleBranchBlock(s, 1.2); }},
    {"LeftBundleBranchBlock",
     [](auto& s) {
       s.dominantForm = ComplexForm::kBundleBranchBlock;
       s.qrsDuration = 0.14;
     }},
    {"Paced",
     [](auto& s) {
       s.dominantForm = ComplexForm::kPaced;
       s.qrsDuration = 0.14;
     }},
    {"BiphasicWideUpThenDown",
     [](auto& s) { Ventricular(s, 0.2, 1, {{ComplexForm::kVentricular, 0.14, 1.0, -0.9}}); }},
    {"BiphasicWideDownThenUp",
     [](auto& s) { Ventricular(s, 0.2, 1, {{ComplexForm::kVentricular, 0.14, -1.0, -0.9}}); }},
    {"NotchedWide",
     [](auto& s) { Ventricular(s, 0.2, 1, {{ComplexForm::kVentricular, 0.14, 1.0, 0.85}}); }},
    {"Bigeminy", [](auto& s) { Ventricular(s, 0.5, 1, {kWideUp}); }},
    {"Couplets", [](auto& s) { Ventricular(s, 0.2, 2, {kWideUp, kWideDown}); }},
    {"Triplets", [](auto& s) { Ventricular(s, 0.25, 3, {kWideUp}); }},
    {"LowVentricularBeats",
     [](auto& s) { Ventricular(s, 0.15, 1, {{ComplexForm::kVentricular, 0.12, 0.4}}); }},
    {"AtrialFibrillation60bpm", [](auto& s) { Fibrillation(s, 60); }},
    {"AtrialFibrillation160bpm", [](auto& s) { Fibrillation(s, 160); }},
    {"AtrialFibrillationWithVentricularBeats",
     [](auto& s) {
       Fibrillation(s, 100);
       Ventricular(s, 0.15, 1, {kWideUp, kWideDown});
     }},
};

struct Case {
  Rhythm rhythm;
  double snr;         // dB, of electrode motion and muscle noise together, of equal powers
  double sampleRate;  // Hz
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.rhythm.name << "_" << int(c.snr) << "dB_" << int(c.sampleRate) << "Hz";
}

SyntheticEcgSettings Sample(const Case& c) {
  SyntheticEcgSettings s;
  s.sampleRate = c.sampleRate;
  s.duration = 60.0;
  c.rhythm.apply(s);
  // Each kind at half the noise's power.
  s.stress.electrodeMotion = c.snr + 10.0 * std::log10(2.0);
  s.stress.muscle = c.snr + 10.0 * std::log10(2.0);
  // Premature beats come no closer to the beat before than the preset's minimum period allows
  // (0.3 s), with a margin.
  s.rhythm.ventricular.coupling = std::max(0.6, 0.36 * s.meanHeartRate / 60.0);
  return s;
}

class MarkTiming : public ModuleDetection, public testing::WithParamInterface<Case> {};

TEST_P(MarkTiming, EveryBeatIsMarkedAtItsMainWave) {
  const Case& c = GetParam();
  const SyntheticEcgSettings sample = Sample(c);
  const SampleDetection found = DetectOnSample(sample, kHuman);
  const double tick = 1.0 / c.sampleRate;
  const std::vector<double>& truth = found.ecg.beatTimes;
  const std::vector<double> marks = BeatTimes(found.detection.beats, tick);
  const PendrelHost::Testing::BeatMatch& match = found.match;
  double shortest = 1e9;
  for (std::size_t i = 1; i < marks.size(); ++i) shortest = std::min(shortest, marks[i] - marks[i - 1]);
  std::printf("%-42s %3d dB %5d Hz: %3zu/%3zu found, %2zu false, offset %+6.2f ms, spread %5.2f ms"
              " (%4.2f samples), worst %6.2f ms, shortest %4.0f ms\n",
              c.rhythm.name, int(c.snr), int(c.sampleRate), match.matched, truth.size(),
              match.falseBeats, match.meanOffset * 1e3, match.offsetDeviation * 1e3,
              match.offsetDeviation / tick, match.worstOffset * 1e3, shortest * 1e3);
  if (c.snr < 12.0) {
    EXPECT_GE(double(match.matched), 0.95 * double(truth.size()));
    EXPECT_LE(double(match.falseBeats), 0.05 * double(truth.size()));
    return;
  }
  EXPECT_EQ(match.matched, truth.size());
  EXPECT_EQ(match.falseBeats, 0u);
  EXPECT_LE(match.offsetDeviation, (c.snr >= 24.0 ? 1.0 : 2.0) * tick);
  if (c.snr >= 24.0) EXPECT_LE(match.worstOffset, 0.010);
  EXPECT_GE(shortest, 0.3 - tick / 2);
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Rhythm& rhythm : kRhythms) {
    for (const double snr : {24.0, 12.0, 6.0}) {
      for (const double rate : {250.0, 360.0, 1000.0}) {
        cases.push_back({rhythm, snr, rate});
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkTiming, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.rhythm.name) + "_" +
                                  std::to_string(int(info.param.snr)) + "dB_" +
                                  std::to_string(int(info.param.sampleRate)) + "Hz";
                         });

}  // namespace
}  // namespace DetectionTest::MarkTimingTest
