#include "analysis/detection/complex_deflections.h"

#include <algorithm>
#include <array>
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
// A deflection's flanks reach down to this part of its size: low enough to hold its slopes,
// high enough to leave out the slope it shares with a deflection beside it.
constexpr float kFlank = 0.5f;
// A wave less steep than this part of the steepest deflection is a slow wave, no main wave.
constexpr float kSlowWave = 0.5f;

// The peaks of [from, to) of `x`, each a sample farther from the level than the one before it
// and than the first one after it that differs from it: a local maximum above the level (up) or
// a local minimum below it. Of a flat top, its first sample. NaN samples are never peaks, nor are
// the ends of the stretch or the samples beside a gap: there a slope is cut, it does not turn.
// A sample's height above the level is x - level, so that below it a sample stands -(x - level)
// from it, to the bit the same as level - x.
void FindPeaks(std::span<const float> x, float level, std::size_t from, std::size_t to,
               std::vector<Deflection>& peaks) {
  const auto away = [&](std::size_t i) { return x[i] - level; };
  for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, x.size()); ++i) {
    const float here = away(i);
    const bool up = here > 0.0f;
    if (!up && !(here < 0.0f)) continue;  // at the level, or NaN
    if (up ? !(away(i - 1) < here) : !(away(i - 1) > here)) continue;
    std::size_t j = i + 1;
    while (j < x.size() && x[j] == x[i]) ++j;
    if (j == x.size() || (up ? !(away(j) < here) : !(away(j) > here))) continue;
    peaks.push_back({i, up ? here : -here, up});
  }
}

// How far the signal comes back towards the level on the way from the peak at `i` to a higher
// peak of its sign on that side, or to the stretch's end: the least value on the way, or the
// first at or beyond the level (no base lies lower than the level).
float LowestBeforeHigher(std::span<const float> x, float level, const Deflection& peak,
                         int step) {
  const float sign = peak.up ? 1.0f : -1.0f;
  float lowest = peak.size;
  for (std::ptrdiff_t j = std::ptrdiff_t(peak.index) + step; j >= 0 && j < std::ptrdiff_t(x.size());
       j += step) {
    const float value = sign * (x[std::size_t(j)] - level);
    if (std::isnan(value)) return -INFINITY;
    if (value > peak.size) break;
    lowest = std::min(lowest, value);
    if (lowest <= 0.0f) break;
  }
  return lowest;
}

// The largest step on the flanks of the peak of `x` around `level`, from it to the first sample
// on either side that stands less than kFlank of its size away from the level (that step
// included).
float Steepness(std::span<const float> x, float level, const Deflection& peak) {
  const float sign = peak.up ? 1.0f : -1.0f, low = kFlank * peak.size;
  const auto high = [&](std::size_t i) { return sign * (x[i] - level) >= low; };
  float steepest = 0.0f;
  for (std::size_t i = peak.index; i > 0; --i) {
    steepest = std::max(steepest, std::abs(x[i] - x[i - 1]));
    if (!high(i - 1)) break;
  }
  for (std::size_t i = peak.index; i + 1 < x.size(); ++i) {
    steepest = std::max(steepest, std::abs(x[i + 1] - x[i]));
    if (!high(i + 1)) break;
  }
  return steepest;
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
  std::vector<Deflection> deflections;
  FindPeaks(x, level, from, to, deflections);
  float largest = 0.0f;
  for (const Deflection& peak : deflections) largest = std::max(largest, peak.size);
  // A peak's prominence is at most its size: peaks smaller than a ripple need no weighing.
  const float ripple = kRipple * largest;
  std::erase_if(deflections, [&](const Deflection& peak) {
    if (peak.size < ripple) return true;
    const float base =
        std::max(LowestBeforeHigher(x, level, peak, -1), LowestBeforeHigher(x, level, peak, +1));
    return !(peak.size - std::max(base, 0.0f) >= ripple);
  });
  return deflections;
}

std::optional<std::size_t> MainWave(std::span<const float> x, float level,
                                    std::span<const Deflection> deflections,
                                    std::size_t waveReach, std::optional<std::size_t> held) {
  const auto weight = [&](const Deflection& d) {
    return d.index == held ? kHeld * d.size : d.size;
  };
  // Steepness weighs deflections against each other: a lone one needs none. A complex has few.
  const std::size_t weighed = deflections.size() > 1 ? deflections.size() : 0;
  std::array<float, 8> few;
  std::vector<float> many(weighed > few.size() ? weighed : 0);
  const std::span<float> steepness(weighed > few.size() ? many.data() : few.data(), weighed);
  float steepest = 0.0f;
  for (std::size_t k = 0; k < weighed; ++k) {
    steepness[k] = Steepness(x, level, deflections[k]);
    steepest = std::max(steepest, steepness[k]);
  }
  const auto slow = [&](const Deflection& d) {
    const std::size_t k = std::size_t(&d - deflections.data());
    return weighed > 0 && d.index != held && steepness[k] < kSlowWave * steepest;
  };
  float largest = 0.0f;
  for (const Deflection& d : deflections) {
    if (!slow(d)) largest = std::max(largest, weight(d));
  }
  const auto first = std::find_if(deflections.begin(), deflections.end(), [&](const Deflection& d) {
    return !slow(d) && weight(d) >= kLarge * largest;
  });
  if (first == deflections.end()) return std::nullopt;
  if (first->up) return first->index;
  const Deflection* rWave = nullptr;
  for (const Deflection& d : deflections) {
    const std::size_t apart =
        d.index > first->index ? d.index - first->index : first->index - d.index;
    if (!d.up || slow(d) || apart > waveReach || weight(d) < kRWave * largest) continue;
    if (!rWave || weight(d) > weight(*rWave)) rWave = &d;
  }
  return rWave ? rWave->index : first->index;
}

}  // namespace Rhyth
