#include "analysis/detection/complex_after_wave.h"

#include <algorithm>
#include <cmath>

#include "analysis/detection/complex_deflections.h"

namespace Rhyth {

namespace {

// The complex stands this many times as far from the level as the wave before it.
constexpr float kLarger = 1.5f;
// Its steepest step is at least this part of the wave's.
constexpr float kAsSteep = 0.5f;
// Between the two the signal rests within this part of the wave's size of the level it keeps
// there for a quarter of `near` at least: a wave of its own, apart from the complex, where the
// deflections of one complex follow each other without a pause. That level is the median of the
// samples from the wave to the complex, where a pause holds most of them, not the level around
// the wave: a P wave lifts the median around it, and the segment after it may lie lower than the
// one before.
constexpr float kBackToLevel = 0.2f;

// The largest step between neighbouring samples of [from, to) of `x`, NaN steps left out.
float SteepestStep(std::span<const float> x, std::size_t from, std::size_t to) {
  float steepest = 0.0f;
  for (std::size_t i = from; i + 1 < std::min(to, x.size()); ++i) {
    const float step = std::abs(x[i + 1] - x[i]);
    if (step > steepest) steepest = step;
  }
  return steepest;
}

// Whether the sample at `i` stands farther from the level than one sample on either side.
bool StandsOut(std::span<const float> x, std::size_t i, float level) {
  const float here = std::abs(x[i] - level);
  return i > 0 && i + 1 < x.size() && std::abs(x[i - 1] - level) < here &&
         std::abs(x[i + 1] - level) <= here;
}

}  // namespace

std::optional<std::size_t> ComplexAfterWave(std::span<const float> x, float level,
                                            std::size_t wave, std::size_t near,
                                            std::size_t reach) {
  if (wave >= x.size() || std::isnan(level) || reach <= near) return std::nullopt;
  const float size = std::abs(x[wave] - level);
  const std::size_t from = wave + near + 1, to = std::min(wave + reach + 1, x.size());
  std::optional<std::size_t> farthest;
  float largest = 0.0f;
  for (std::size_t i = from; i < to; ++i) {
    const float away = std::abs(x[i] - level);
    if (away > largest) {
      largest = away;
      farthest = i;
    }
  }
  if (!farthest || !(largest >= kLarger * size) || !StandsOut(x, *farthest, level)) {
    return std::nullopt;
  }
  const float pause = LevelAround(x.subspan(wave, *farthest - wave));
  std::size_t resting = 0, longest = 0;
  for (std::size_t i = wave; i < *farthest; ++i) {
    resting = std::abs(x[i] - pause) <= kBackToLevel * size ? resting + 1 : 0;
    longest = std::max(longest, resting);
  }
  if (longest < std::max<std::size_t>(1, near / 4)) return std::nullopt;
  const auto around = [&](std::size_t at) {
    return SteepestStep(x, at > near ? at - near : 0, at + near + 1);
  };
  if (!(around(*farthest) >= kAsSteep * around(wave))) return std::nullopt;
  return farthest;
}

}  // namespace Rhyth
