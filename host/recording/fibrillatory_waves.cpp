#include "host/recording/fibrillatory_waves.h"

#include <cmath>
#include <numbers>

namespace PendrelHost {

namespace {

// Several components of frequencies drawn from the band beat against each other, so that the
// waves' size and spacing change from cycle to cycle.
constexpr int kComponents = 5;
constexpr double kLowest = 4.0;   // Hz
constexpr double kHighest = 9.0;  // Hz

}  // namespace

std::vector<float> MakeFibrillatoryWaves(double amplitude, int64_t samples, double sampleRate,
                                         SeededRandom random) {
  std::vector<float> waves(static_cast<std::size_t>(std::max<int64_t>(samples, 0)), 0.0f);
  struct Component {
    double speed;  // rad per sample
    double phase;
  };
  Component components[kComponents];
  for (Component& c : components) {
    const double frequency = kLowest + (kHighest - kLowest) * random.Uniform();
    c.speed = 2.0 * std::numbers::pi * frequency / sampleRate;
    c.phase = 2.0 * std::numbers::pi * random.Uniform();
  }
  // Each component has an equal share of a sine's power: amplitude^2 / 2 in all.
  const double scale = amplitude / std::sqrt(double(kComponents));
  for (std::size_t i = 0; i < waves.size(); ++i) {
    double sum = 0.0;
    for (const Component& c : components) sum += std::sin(c.speed * double(i) + c.phase);
    waves[i] = static_cast<float>(scale * sum);
  }
  return waves;
}

}  // namespace PendrelHost
