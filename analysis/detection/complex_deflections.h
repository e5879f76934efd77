// The deflections of a QRS complex: the places where the signal peaks away from the level around
// it, up (a local maximum above the level) or down (a local minimum below it). A local extremum
// is a deflection of its own only where the signal comes back towards the level, between it and
// any larger extremum of its sign, by a part of the complex's largest deflection: the ripples
// that noise leaves on a wave belong to the wave. The fiducial search finds them in the stretch
// it reads around a reference event and keeps none.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace Rhyth {

struct Deflection {
  std::size_t index;  // of its peak in the stretch
  float size;         // of its peak, away from the level; above 0
  bool up;            // above the level: a maximum
};

// The level the signal keeps around a complex: the median of the numbers among the samples.
// NaN when there are none.
float LevelAround(std::span<const float> samples);

// The deflections whose peaks lie in [from, to) of `x`, in index order. Samples outside that
// range count only as the signal between peaks. NaN samples are never peaks, nor are the ends
// of the stretch or the samples beside a gap: there a slope is cut, it does not turn.
std::vector<Deflection> FindDeflections(std::span<const float> x, float level, std::size_t from,
                                        std::size_t to);

// Where a complex is marked when nothing else decides: its R wave, the main wave of a complex
// as the heart draws it. That is the first of its deflections that stands at least two thirds
// as far from the level as its largest, so that an R wave followed by an R' or an S wave of
// about its size is marked on the R wave, and a wave far larger than those before it is marked
// itself; but where that deflection points down, a Q or S wave beside an R wave at least half
// the largest's size, within `waveReach` samples of it, gives way to the R wave. The deflection
// at `held`, where a complex's shape holds its mark, weighs a third more than its size, so that
// noise that tips two deflections' sizes across the rule's thresholds does not move the mark.
// A wave less than half as steep as the steepest deflection is no main wave, unless held: a slow
// dip or hump beside a QRS complex, however large, is a wave of its own (a P wave, a T wave, a
// baseline swing), where the waves of one complex, narrow or wide, are about as steep as each
// other. A deflection's steepness is the largest step between neighbouring samples of `x` on its
// flanks, from its peak to where the signal falls below half its size on either side. The
// deflections are those of `x` around `level`. Nothing without deflections.
std::optional<std::size_t> MainWave(std::span<const float> x, float level,
                                    std::span<const Deflection> deflections,
                                    std::size_t waveReach,
                                    std::optional<std::size_t> held = std::nullopt);

}  // namespace Rhyth
