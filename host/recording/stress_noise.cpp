#include "host/recording/stress_noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/recording/seeded_random.h"

namespace PendrelHost {

namespace {

// Electrode motion: bursts begin at random, this many seconds apart on average, and each lasts
// from the shortest to the longest length; within a burst the noise holds frequencies up to
// the swing frequency.
constexpr double kMeanBurstGap = 2.0;       // s
constexpr double kShortestBurst = 0.4;      // s
constexpr double kLongestBurst = 1.6;       // s
constexpr double kSwingFrequency = 20.0;     // Hz
// Muscle noise: the band of surface electromyograms.
constexpr double kMuscleLow = 20.0;    // Hz
constexpr double kMuscleHigh = 150.0;  // Hz
// Filters stay below the Nyquist frequency.
constexpr double kHighestFilterFraction = 0.45;
// Each kind's stream of random numbers is the seed's stream moved on by this much per kind.
constexpr uint64_t kStreamStep = 0x9E3779B97F4A7C15ULL;

// A second-order Butterworth section (direct form I).
class Biquad {
 public:
  static Biquad LowPass(double cutoff, double rate) { return Biquad(cutoff, rate, false); }
  static Biquad HighPass(double cutoff, double rate) { return Biquad(cutoff, rate, true); }

  double operator()(double x) {
    const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return y;
  }

 private:
  Biquad(double cutoff, double rate, bool highPass) {
    const double w = 2.0 * std::numbers::pi * std::min(cutoff, kHighestFilterFraction * rate) / rate;
    const double alpha = std::sin(w) / std::numbers::sqrt2;
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    const double side = highPass ? (1.0 + c) / 2.0 : (1.0 - c) / 2.0;
    m_b0 = side / a0;
    m_b1 = (highPass ? -2.0 * side : 2.0 * side) / a0;
    m_b2 = side / a0;
    m_a1 = -2.0 * c / a0;
    m_a2 = (1.0 - alpha) / a0;
  }

  double m_b0, m_b1, m_b2, m_a1, m_a2;
  double m_x1 = 0.0, m_x2 = 0.0, m_y1 = 0.0, m_y2 = 0.0;
};

// Each sample's weight: the sum of the Hann windows of the bursts over it.
std::vector<double> BurstEnvelope(int64_t samples, double rate, SeededRandom& random) {
  std::vector<double> envelope(static_cast<std::size_t>(samples), 0.0);
  const double duration = static_cast<double>(samples) / rate;
  for (double start = -kMeanBurstGap * std::log(1.0 - random.Uniform()); start < duration;
       start += -kMeanBurstGap * std::log(1.0 - random.Uniform())) {
    const double length = kShortestBurst + (kLongestBurst - kShortestBurst) * random.Uniform();
    const auto first = static_cast<int64_t>(std::ceil(start * rate));
    const auto end = std::min(samples, static_cast<int64_t>(std::ceil((start + length) * rate)));
    for (int64_t i = first; i < end; ++i) {
      const double phase = (static_cast<double>(i) / rate - start) / length;
      envelope[static_cast<std::size_t>(i)] += 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * phase);
    }
  }
  return envelope;
}

std::vector<double> ElectrodeMotion(int64_t samples, double rate, SeededRandom& random) {
  std::vector<double> noise = BurstEnvelope(samples, rate, random);
  Biquad first = Biquad::LowPass(kSwingFrequency, rate);
  Biquad second = Biquad::LowPass(kSwingFrequency, rate);
  for (double& value : noise) value *= second(first(random.Normal()));
  return noise;
}

std::vector<double> Muscle(int64_t samples, double rate, SeededRandom& random) {
  std::vector<double> noise(static_cast<std::size_t>(samples));
  Biquad low = Biquad::HighPass(kMuscleLow, rate);
  Biquad high = Biquad::LowPass(kMuscleHigh, rate);
  for (double& value : noise) value = high(low(random.Normal()));
  return noise;
}

// Scales the noise to the ratio of the complexes' power to its variance, and adds it.
void AddAtRatio(const std::vector<double>& noise, double ratioDb, double qrsPeakToPeak,
                std::vector<float>& sum) {
  double mean = 0.0;
  for (double value : noise) mean += value;
  mean /= static_cast<double>(noise.size());
  double variance = 0.0;
  for (double value : noise) variance += (value - mean) * (value - mean);
  variance /= static_cast<double>(noise.size());
  if (!(variance > 0.0)) return;
  const double signalPower = qrsPeakToPeak * qrsPeakToPeak / 8.0;
  const double scale = std::sqrt(signalPower / std::pow(10.0, ratioDb / 10.0) / variance);
  for (std::size_t i = 0; i < noise.size(); ++i) {
    sum[i] += static_cast<float>((noise[i] - mean) * scale);
  }
}

}  // namespace

std::vector<float> MakeStressNoise(const StressNoise& noise, int64_t samples, double sampleRate,
                                   double qrsPeakToPeak, uint64_t seed) {
  std::vector<float> sum(static_cast<std::size_t>(samples), 0.0f);
  if (samples <= 0) return sum;
  // Each kind draws from its own stream, so that one kind is the same with or without the other.
  if (noise.electrodeMotion != kNoStressNoise) {
    SeededRandom random(seed + kStreamStep);
    AddAtRatio(ElectrodeMotion(samples, sampleRate, random), noise.electrodeMotion, qrsPeakToPeak,
               sum);
  }
  if (noise.muscle != kNoStressNoise) {
    SeededRandom random(seed + 2 * kStreamStep);
    AddAtRatio(Muscle(samples, sampleRate, random), noise.muscle, qrsPeakToPeak, sum);
  }
  return sum;
}

}  // namespace PendrelHost
