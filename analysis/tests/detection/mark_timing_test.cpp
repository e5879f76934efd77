// Where each beat is marked, on the built-in sample's rhythms and complexes that make marks jump
// between the deflections of a complex: bundle-branch blocks with an R' about as tall as the R,
// paced beats, biphasic and notched wide beats, bigeminy, couplets and triplets, low ventricular
// beats, and atrial fibrillation alone, with ventricular beats and with aberrant ones; each under
// electrode motion and muscle noise together at 24, 12 and 6 dB, at 250, 360 and 1000 Hz. With
// the human preset the module's chain finds the true beats, marks each at its complex's main
// wave (the first large deflection) with a spread of at most a sample at 24 dB, and its peak
// detector keeps the minimum period between beats whatever the noise. Each case prints its
// figures: beats found and false, the marks' mean offset and spread, the worst offset and the
// shortest interval.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "analysis/tests/detection/module_detection.h"
#include "host/tests/signal/signal_test_support.h"

namespace DetectionTest::MarkTimingTest {
namespace {

using PendrelHost::ComplexForm;
using PendrelHost::ComplexShape;
using PendrelHost::SyntheticEcgSettings;

// The human preset's.
constexpr double kMinimumPeriod = 0.3;  // s

struct Rhythm {
  const char* name;
  void (*apply)(SyntheticEcgSettings&);
};

void RightBundleBranchBlock(SyntheticEcgSettings& s, double rPrime) {
  s.dominantForm = ComplexForm::kRightBundleBranchBlock;
  s.qrsDuration = 0.12;
  s.secondWave = rPrime;
}

void Ventricular(SyntheticEcgSettings& s, double share, int run, std::vector<ComplexShape> shapes,
                 double coupling = 0.6) {
  s.rhythm.ventricular.share = share;
  s.rhythm.ventricular.run = run;
  s.rhythm.ventricular.shapes = std::move(shapes);
  s.rhythm.ventricular.coupling = coupling;
}

// Runs of ventricular beats come faster than the rhythm they interrupt.
void Run(SyntheticEcgSettings& s, double share, int run, std::vector<ComplexShape> shapes) {
  s.meanHeartRate = 75;
  Ventricular(s, share, run, std::move(shapes), 0.55);
}

void Fibrillation(SyntheticEcgSettings& s, double heartRate) {
  s.meanHeartRate = heartRate;
  s.rhythm.fibrillation.present = true;
  // Intervals no shorter than the human preset's minimum period allows, with a margin.
  s.rhythm.fibrillation.shortest = 0.36;
}

const ComplexShape kWideUp{ComplexForm::kVentricular, 0.14, 1.0};
const ComplexShape kWideDown{ComplexForm::kVentricular, 0.14, -1.0};
// Ventricular beats whose slopes are gentler than the narrow complexes': their QRS envelope
// stands lower than the beats' around them.
const ComplexShape kGentleUp{ComplexForm::kVentricular, 0.14, 0.7};
const ComplexShape kGentleDown{ComplexForm::kVentricular, 0.14, -0.7};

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
    {"Couplets", [](auto& s) { Run(s, 0.2, 2, {kGentleUp, kGentleDown}); }},
    {"Triplets", [](auto& s) { Run(s, 0.25, 3, {kGentleUp}); }},
    {"LowVentricularBeats",
     [](auto& s) { Ventricular(s, 0.15, 1, {{ComplexForm::kVentricular, 0.12, 0.4}}); }},
    // Tall ventricular beats set the envelope's level: the normal beats between them stand low.
    {"BigeminyOfLowNormalBeats",
     [](auto& s) { Ventricular(s, 0.5, 1, {{ComplexForm::kVentricular, 0.14, 4.0}}); }},
    {"NegativeCouplets", [](auto& s) { Run(s, 0.2, 2, {kWideDown}); }},
    {"VentricularRunsOfSix", [](auto& s) { Run(s, 0.3, 6, {kGentleDown, kGentleUp}); }},
    {"AtrialFibrillation60bpm", [](auto& s) { Fibrillation(s, 60); }},
    {"AtrialFibrillation160bpm", [](auto& s) { Fibrillation(s, 160); }},
    {"AtrialFibrillationWithVentricularBeats",
     [](auto& s) {
       Fibrillation(s, 100);
       Ventricular(s, 0.15, 1, {kWideUp, kWideDown});
     }},
    // Early beats conducted aberrantly, with a bundle-branch block's form, as irregular as the
    // others.
    {"AtrialFibrillationWithAberrantBeats",
     [](auto& s) {
       Fibrillation(s, 110);
       s.rhythm.fibrillation.irregularity = 0.3;
       Ventricular(s, 0.15, 1, {{ComplexForm::kRightBundleBranchBlock, 0.12, 0.8, 0.8}});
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
  s.rhythm.ventricular.coupling =
      std::max(s.rhythm.ventricular.coupling, 0.36 * s.meanHeartRate / 60.0);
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
  // The peak detector's events keep the minimum period whatever the noise.
  const std::vector<double> references = PendrelHost::Testing::ChainPeakTimes(found.ecg.recording);
  for (std::size_t i = 1; i < references.size(); ++i) {
    EXPECT_GE(references[i] - references[i - 1], kMinimumPeriod - tick / 2) << references[i];
  }
  // Electrode motion comes in bursts as large as the complexes: at 12 and 6 dB some beats are
  // lost in them or marked on them, as by any detector. The floors lie half a percent under
  // what the chain reaches.
  const double matched = double(match.matched);
  EXPECT_GE(matched / double(truth.size()), c.snr >= 24.0 ? 0.98 : c.snr >= 12.0 ? 0.875 : 0.74);
  EXPECT_GE(matched / (matched + double(match.falseBeats)),
            c.snr >= 24.0 ? 0.98 : c.snr >= 12.0 ? 0.86 : 0.71);
  if (c.snr >= 24.0) {
    EXPECT_LE(match.offsetDeviation, tick);
    EXPECT_LE(match.worstOffset, 0.010);
    EXPECT_GE(shortest, kMinimumPeriod - tick / 2);
  }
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

// A mark that jumps between the R and the R' wave adds its jump to two RR intervals, and the
// beat-to-beat figures grow with it: from beats marked on complexes whose R' is as tall as their
// R, under noise at 24 dB, RMSSD and HF power are those of the true beats within 2 %.
TEST_F(ModuleDetection, RightBundleBranchBlockGivesTheTrueBeatsRmssdAndHfPower) {
  Case c{kRhythms[1], 24.0, 360.0};
  SyntheticEcgSettings sample = Sample(c);
  sample.duration = 300.0;
  const PendrelHost::SyntheticEcg ecg = PendrelHost::MakeSyntheticEcg(sample);
  Tarn::HeldReference<IUnknown> document = PendrelHost::OpenDocument(ecg.recording);
  Rhyth::RhythDetector detector{document.get()};
  Quor::ComPtr<Rhyth::Settings> settings = WholeRecordSettings(document.get());
  // Every complex of the dominant rhythm is normal, whatever its form factor.
  settings->classifier.complexityLow = 0.0;
  settings->classifier.complexityHigh = 10.0;
  DetectBeats(detector, *settings.Get());
  Rhyth::AnalysisEngine engine;
  Analyse(engine, detector, *settings.Get());
  const DWORD admitted = engine.RRIntervals().GetCount();
  EXPECT_GE(admitted, ecg.beatTimes.size() - 2);
  const Statistics truth(TrueSeriesOfAdmittedBeats(engine, ecg.beatTimes), *settings.Get());
  const double rmssd = truth.timeDomain.RMSSD(), hf = truth.spectrum.hf;
  EXPECT_NEAR(engine.TimeDomain().RMSSD(), rmssd, 0.02 * rmssd);
  EXPECT_NEAR(engine.SpectrumResults().hf, hf, 0.02 * hf);
  std::printf("RMSSD %.6f s against %.6f s, HF %.4g s2 against %.4g s2, %u admitted of %zu\n",
              engine.TimeDomain().RMSSD(), rmssd, engine.SpectrumResults().hf, hf, unsigned(admitted),
              ecg.beatTimes.size());
}

}  // namespace
}  // namespace DetectionTest::MarkTimingTest
