// The built-in sample's beats of other forms and its stress noise: premature ventricular beats
// at a share of the beats, early and followed by a compensatory pause, wide, of either polarity
// and of several shapes; bundle-branch-block and paced rhythms; electrode motion and muscle
// noise at a signal-to-noise ratio.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "host/recording/ecg_model.h"
#include "host/recording/recording_error.h"
#include "host/recording/synthetic_ecg.h"
#include "host/tests/signal/signal_test_support.h"

namespace PendrelHost::ArrhythmiaTest {
namespace {

constexpr double kRate = 1000.0;

// No variability, noise or wander, so that intervals and shapes are exact.
SyntheticEcgSettings Quiet() {
  SyntheticEcgSettings settings;
  settings.sampleRate = kRate;
  settings.duration = 30.0;
  settings.heartRateStd = 0.0;
  settings.noise = 0.0;
  settings.baselineWander = 0.0;
  return settings;
}

SyntheticEcgSettings WithVentricularBeats(double share, std::vector<ComplexShape> shapes) {
  SyntheticEcgSettings settings = Quiet();
  settings.rhythm.ventricular.share = share;
  settings.rhythm.ventricular.shapes = std::move(shapes);
  return settings;
}

// The sample nearest to a time, at a sample rate.
std::size_t At(double time, double rate = kRate) {
  return static_cast<std::size_t>(std::lround(time * rate));
}

// The width of the complex around a beat at half its height above the samples 0.3 s before.
double HalfHeightWidth(std::span<const float> x, double time, double rate = kRate) {
  const std::size_t peak = At(time, rate);
  const float base = x[peak - At(0.3, rate)];
  const float half = base + (x[peak] - base) / 2.0f;
  const bool up = x[peak] > base;
  std::size_t before = peak, after = peak;
  while ((x[before] > half) == up) --before;
  while ((x[after] > half) == up) ++after;
  return static_cast<double>(after - before) / rate;
}

TEST(SyntheticArrhythmia, VentricularBeatsComeAtTheirShareEarlyWithACompensatoryPause) {
  struct Case {
    double share;
    std::size_t every;  // one ventricular beat in so many
  };
  for (const Case c : {Case{0.5, 2}, Case{1.0 / 3.0, 3}, Case{0.1, 10}}) {
    SCOPED_TRACE(c.share);
    const SyntheticEcg ecg =
        MakeSyntheticEcg(WithVentricularBeats(c.share, {{ComplexForm::kVentricular, 0.14, 1.0}}));
    const std::vector<double>& beats = ecg.beatTimes;
    ASSERT_EQ(ecg.ventricular.size(), beats.size());
    std::size_t count = 0;
    for (std::size_t i = 1; i + 1 < beats.size(); ++i) {
      if (!ecg.ventricular[i]) continue;
      ++count;
      // A normal beat comes before it, and the beat after falls where the rhythm puts it.
      EXPECT_FALSE(ecg.ventricular[i - 1]);
      EXPECT_NEAR(beats[i] - beats[i - 1], 0.6, 0.002) << beats[i];
      EXPECT_NEAR(beats[i + 1] - beats[i - 1], 2.0, 0.002) << beats[i];
      if (i + c.every < beats.size()) {
        EXPECT_TRUE(ecg.ventricular[i + c.every]) << beats[i];
      }
    }
    EXPECT_NEAR(double(count) / double(beats.size()), c.share, 1.0 / double(beats.size()) + 0.02);
  }
}

// Each true beat lies on its complex's main wave, its peak or its trough: the sample farthest
// from the level before the complex is the one nearest to the beat.
TEST(SyntheticArrhythmia, EveryTrueBeatLiesOnTheMainWaveOfItsComplexUpOrDown) {
  const std::vector<ComplexShape> shapes = {{ComplexForm::kVentricular, 0.1, 1.0},
                                            {ComplexForm::kVentricular, 0.18, -1.0},
                                            {ComplexForm::kVentricular, 0.14, -0.6}};
  for (const ComplexForm dominant : {ComplexForm::kNarrow, ComplexForm::kBundleBranchBlock,
                                     ComplexForm::kPaced}) {
    SyntheticEcgSettings settings = WithVentricularBeats(0.25, shapes);
    settings.dominantForm = dominant;
    settings.qrsDuration = dominant == ComplexForm::kNarrow ? 0.08 : 0.14;
    const SyntheticEcg ecg = MakeSyntheticEcg(settings);
    const std::span<const float> x = ecg.recording.Samples(0, 0);
    std::size_t downward = 0;
    for (double beat : ecg.beatTimes) {
      if (beat < 0.5 || beat > settings.duration - 0.5) continue;
      const std::size_t nearest = At(beat);
      const float level = x[nearest - At(0.25)];
      std::size_t farthest = nearest - At(0.07);
      for (std::size_t i = farthest; i <= nearest + At(0.07); ++i) {
        if (std::abs(x[i] - level) > std::abs(x[farthest] - level)) farthest = i;
      }
      EXPECT_LE(std::abs(static_cast<long>(farthest) - static_cast<long>(nearest)), 1)
          << int(dominant) << " at " << beat;
      downward += x[nearest] < level;
    }
    EXPECT_GT(downward, 0u);
  }
}

TEST(SyntheticArrhythmia, ComplexesAreAsWideAsTheirDurationsAndTheShapesTakeTurns) {
  const SyntheticEcg ecg = MakeSyntheticEcg(WithVentricularBeats(
      0.5, {{ComplexForm::kVentricular, 0.1, 1.0}, {ComplexForm::kVentricular, 0.18, -1.0}}));
  const std::span<const float> x = ecg.recording.Samples(0, 0);
  // A ventricular complex's main wave is wider against its duration than a narrow R wave.
  const double narrow = 0.2355 * 0.08, shorter = 0.377 * 0.1, longer = 0.377 * 0.18;
  std::vector<double> ventricular;
  for (std::size_t i = 1; i + 1 < ecg.beatTimes.size(); ++i) {
    const double width = HalfHeightWidth(x, ecg.beatTimes[i]);
    if (!ecg.ventricular[i]) {
      EXPECT_NEAR(width, narrow, 0.004);
    } else {
      ventricular.push_back(width);
    }
  }
  ASSERT_GE(ventricular.size(), 10u);
  for (std::size_t k = 0; k < ventricular.size(); ++k) {
    const bool isShorter = std::abs(ventricular[k] - shorter) < 0.006;
    EXPECT_TRUE(isShorter || std::abs(ventricular[k] - longer) < 0.008) << ventricular[k];
    if (k > 0) {
      EXPECT_EQ(isShorter, std::abs(ventricular[k - 1] - shorter) >= 0.006) << k;
    }
  }
}

// A ventricular beat's T wave points against its complex, 0.35 times as tall unless its shape
// gives it another height: at its peak, a quarter of the way through the pause after the beat,
// the signal stands that far from its level before the complex, within 15 % (the model draws a
// wave as slow as a T wave a little lower than its height).
TEST(SyntheticArrhythmia, AVentricularBeatsTWaveHasTheHeightItsShapeGives) {
  struct Case {
    double height;
    std::optional<double> tWave;
    double expected;  // mV
  };
  for (const Case& c : {Case{1.0, std::nullopt, -0.35}, Case{0.7, -1.2, -0.84},
                        Case{-0.7, -1.2, 0.84}}) {
    SCOPED_TRACE(c.height);
    ComplexShape shape{ComplexForm::kVentricular, 0.14, c.height};
    shape.tWave = c.tWave;
    const SyntheticEcg ecg = MakeSyntheticEcg(WithVentricularBeats(0.1, {shape}));
    const std::span<const float> x = ecg.recording.Samples(0, 0);
    const std::vector<double>& beats = ecg.beatTimes;
    std::size_t count = 0;
    for (std::size_t i = 1; i + 1 < beats.size(); ++i) {
      if (!ecg.ventricular[i]) continue;
      const double level = x[At(beats[i] - 0.25)];
      const double tWave = x[At(beats[i] + (beats[i + 1] - beats[i]) / 4.0)] - level;
      EXPECT_NEAR(tWave, c.expected, 0.15 * std::abs(c.expected)) << beats[i];
      ++count;
    }
    EXPECT_GE(count, 2u);
  }
}

// A paced beat is one complex after one spike: the spike stands out of the samples before the
// complex, at its onset.
TEST(SyntheticArrhythmia, APacedBeatIsASpikeAtTheOnsetOfAWideComplex) {
  for (const double rate : {250.0, 1000.0}) {
    SyntheticEcgSettings settings = Quiet();
    settings.sampleRate = rate;
    settings.dominantForm = ComplexForm::kPaced;
    settings.qrsDuration = 0.14;
    const SyntheticEcg ecg = MakeSyntheticEcg(settings);
    const std::span<const float> x = ecg.recording.Samples(0, 0);
    ASSERT_GE(ecg.beatTimes.size(), 28u);
    for (double beat : ecg.beatTimes) {
      if (beat < 1.0) continue;
      // Within two samples of its place: the true beat lies a little before the scheduled one.
      const std::size_t spike = At(beat - kPacingLead * 0.14, rate);
      float jump = 0.0f, calm = 0.0f;
      for (std::size_t i = spike - 2; i <= spike + 2; ++i) jump = std::max(jump, x[i + 1] - x[i]);
      for (std::size_t i = At(beat - 0.4, rate); i + 3 < spike; ++i)
        calm = std::max(calm, std::abs(x[i + 1] - x[i]));
      EXPECT_GT(jump, 5.0f * calm) << rate << " Hz, beat at " << beat;
      EXPECT_GT(HalfHeightWidth(x, beat, rate), 0.3 * 0.14) << rate << " Hz, beat at " << beat;
    }
  }
}

// The noise is what the stressed sample adds to the quiet one; its power against the
// complexes' (peak to peak squared over 8) is the ratio asked for.
TEST(SyntheticArrhythmia, StressNoiseHasItsSignalToNoiseRatioAndItsBand) {
  SyntheticEcgSettings quiet = Quiet();
  quiet.duration = 120.0;
  const std::vector<float> clean = Testing::EvaluateSamples(MakeSyntheticEcg(quiet).recording, "Ch1");
  const double signalPower = std::pow(QrsPeakToPeak(ComplexShape{}), 2) / 8.0;
  struct Case {
    const char* kind;
    double StressNoise::*ratio;
    double lowShare;  // of the noise's power below 20 Hz, at least (or at most, when negative)
  };
  for (const Case c : {Case{"electrode motion", &StressNoise::electrodeMotion, 0.8},
                       Case{"muscle", &StressNoise::muscle, -0.2}}) {
    for (const double snr : {12.0, 6.0}) {
      SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(snr) + " dB");
      SyntheticEcgSettings stressed = quiet;
      stressed.stress.*c.ratio = snr;
      const std::vector<float> noisy =
          Testing::EvaluateSamples(MakeSyntheticEcg(stressed).recording, "Ch1");
      std::vector<double> noise(noisy.size());
      for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = double(noisy[i]) - clean[i];
      const double mean = std::accumulate(noise.begin(), noise.end(), 0.0) / double(noise.size());
      double power = 0.0;
      for (double v : noise) power += (v - mean) * (v - mean) / double(noise.size());
      EXPECT_NEAR(10.0 * std::log10(signalPower / power), snr, 0.05);
      // The share below 20 Hz: what a 20 Hz low-pass keeps of the noise.
      const std::vector<float> low = Testing::EvaluateSamples(
          Testing::MakeRecording(kRate, {std::vector<float>(noise.begin(), noise.end())}), "lowpass(Ch1,20)");
      double lowPower = 0.0;
      for (float v : low) lowPower += (v - mean) * (v - mean) / double(low.size());
      if (c.lowShare > 0) {
        EXPECT_GT(lowPower / power, c.lowShare);
      } else {
        EXPECT_LT(lowPower / power, -c.lowShare);
      }
    }
  }
}

// Electrode motion comes in bursts: some seconds are much quieter than others.
TEST(SyntheticArrhythmia, ElectrodeMotionComesInBursts) {
  const std::vector<float> noise = MakeStressNoise({12.0, kNoStressNoise}, 60000, kRate, 1.5, 7);
  std::vector<double> secondPower;
  for (std::size_t s = 0; s < 60; ++s) {
    double power = 0.0;
    for (std::size_t i = s * 1000; i < (s + 1) * 1000; ++i) power += double(noise[i]) * noise[i];
    secondPower.push_back(power);
  }
  std::sort(secondPower.begin(), secondPower.end());
  EXPECT_GT(secondPower[54], 10.0 * secondPower[5]);
}

TEST(SyntheticArrhythmia, RefusesBeatsNoHeartMakes) {
  const auto failure = [](auto change) {
    SyntheticEcgSettings settings = Quiet();
    change(settings);
    return Testing::FailureOf<RecordingError>([&] { MakeSyntheticEcg(settings); });
  };
  const std::string needs = "the synthetic ECG needs ";
  EXPECT_EQ(failure([](auto& s) { s.rhythm.ventricular.share = 0.6; }),
            needs + "a share of ventricular beats from 0 to 0.5");
  EXPECT_EQ(failure([](auto& s) { s.rhythm.ventricular.coupling = 1.0; }),
            needs + "ventricular beats at a part of the interval between 0 and 1");
  EXPECT_EQ(failure([](auto& s) { s.rhythm.ventricular.share = 0.1; }),
            needs + "a shape for its ventricular beats");
  EXPECT_EQ(failure([](auto& s) {
              s.rhythm.ventricular.shapes = {{ComplexForm::kVentricular, 0.14, 0.0}};
            }),
            needs + "ventricular beats of QRS durations from 2 ms to 1 s and finite heights other than 0");
  EXPECT_EQ(failure([](auto& s) {
              s.rhythm.ventricular.shapes = {{ComplexForm::kVentricular, 0.14, 1.0}};
              s.rhythm.ventricular.shapes[0].tWave = std::nan("");
            }),
            needs + "ventricular beats of finite T waves");
  EXPECT_EQ(failure([](auto& s) { s.dominantForm = ComplexForm::kVentricular; }),
            needs + "a dominant rhythm of narrow, bundle-branch-block or paced complexes");
  EXPECT_EQ(failure([](auto& s) { s.stress.muscle = std::nan(""); }),
            needs + "finite signal-to-noise ratios");
}

}  // namespace
}  // namespace PendrelHost::ArrhythmiaTest
