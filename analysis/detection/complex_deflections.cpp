#include "analysis/detection/complex_deflections.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Rhyth {

namespace {

// A ripple is smaller than this part of the complex's largest deflection.
constexpr float kRipple = 0.2f;
// A deflection this part of the largest one or more is large.
constexpr float kLarge = 2.0f / 3.0f;
// An R wave this part of the largest deflection or more is marked before a Q or S wave beside it.
constexpr float kRWave = 0.5f;
// How much more than its size a deflection weighs where a shape holds its mark: more than noise
// moves a peak's size.
constexpr float kHeld = 4.0f / 3.0f;

// The signal turned so that the extremum's sign points up: a minimum below the level is a
// maximum of the level less the signal.
float Away(float value, float level, bool up) { return up ? value - level : level - value; }

// A peak has a sample on either side that is nearer the level: the end of a stretch, or a
// sample beside a gap, is the end of a slope that the stretch or the gap cuts, not a peak.
bool IsPeak(std::span<const float> x, std::size_t i, float level, bool up) {
  const float here = Away(x[i], level, up);
  if (std::isnan(x[i]) || here <= 0.0f || i == 0) return false;
  // The first sample of a flat top is its peak.
  const bool risen = Away(x[i - 1], level, up) < here;
  std::size_t j = i + 1;
  while (j < x.size() && x[j] == x[i]) ++j;
  const bool falls = j < x.size() && Away(x[j], level, up) < here;
  return risen && falls;
}

// How far the signal comes back towards the level on the way from the peak at `i` to a higher
// peak of its sign on that side, or to the stretch's end: the least value on the way, or the
// first at or beyond the level (no base lies lower than the level).
float LowestBeforeHigher(std::span<const float> x, std::size_t i, float level, bool up, int step) {
  const float peak = Away(x[i], level, up);
  float lowest = peak;
  for (std::ptrdiff_t j = std::ptrdiff_t(i) + step; j >= 0 && j < std::ptrdiff_t(x.size()); j += step) {
    if (std::isnan(x[std::size_t(j)])) return -INFINITY;
    const float value = Away(x[std::size_t(j)], level, up);
    if (value > peak) break;
    lowest = std::min(lowest, value);
    if (lowest <= 0.0f) break;
  }
  return lowest;
}

}  // namespace

float LevelAround(std::span<const float> samples) {
  std::vector<float> numbers;
  numbers.reserve(samples.size());
  for (float value : samples) {
    if (!std::isnan(value)) numbers.push_back(value);
  }
  if (numbers.empty()) return std::numeric_limits<float>::quiet_NaN();
  const auto middle = numbers.begin() + std::ptrdiff_t(numbers.size() / 2);
  std::nth_element(numbers.begin(), middle, numbers.end());
  return *middle;
}

std::vector<Deflection> FindDeflections(std::span<const float> x, float level, std::size_t from,
                                        std::size_t to) {
  std::vector<Deflection> peaks;
  float largest = 0.0f;
  for (std::size_t i = from; i < std::min(to, x.size()); ++i) {
    for (const bool up : {true, false}) {
      if (!IsPeak(x, i, level, up)) continue;
      peaks.push_back({i, Away(x[i], level, up), up});
      largest = std::max(largest, peaks.back().size);
    }
  }
  // A peak's prominence is at most its size: peaks smaller than a ripple need no weighing.
  const float ripple = kRipple * largest;
  std::vector<Deflection> deflections;
  for (const Deflection& peak : peaks) {
    if (peak.size < ripple) continue;
    const float base = std::max(LowestBeforeHigher(x, peak.index, level, peak.up, -1),
                                LowestBeforeHigher(x, peak.index, level, peak.up, +1));
    if (peak.size - std::max(base, 0.0f) >= ripple) deflections.push_back(peak);
  }
  return deflections;
}

std::optional<std::size_t> MainWave(std::span<const Deflection> deflections,
                                    std::size_t waveReach, std::optional<std::size_t> held) {
  const auto weight = [&](const Deflection& d) {
    return d.index == held ? kHeld * d.size : d.size;
  };
  float largest = 0.0f;
  for (const Deflection& d : deflections) largest = std::max(largest, weight(d));
  const auto first = std::find_if(deflections.begin(), deflections.end(), [&](const Deflection& d) {
    return weight(d) >= kLarge * largest;
  });
  if (first == deflections.end()) return std::nullopt;
  if (first->up) return first->index;
  const Deflection* rWave = nullptr;
  for (const Deflection& d : deflections) {
    const std::size_t apart =
        d.index > first->index ? d.index - first->index : first->index - d.index;
    if (!d.up || apart > waveReach || weight(d) < kRWave * largest) continue;
    if (!rWave || weight(d) > weight(*rWave)) rWave = &d;
  }
  return rWave ? rWave->index : first->index;
}

}  // namespace Rhyth
