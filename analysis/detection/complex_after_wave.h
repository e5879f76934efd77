// A wave that comes before a larger complex: a tall P wave before a deep QS complex, whose
// envelope stands higher than the wide complex's, so that the peak detector gives its event on
// the P wave and keeps none for the complex, which follows it by less than the minimum period
// between beats. A deflection after the wave, beyond the wave's own complex and within that
// period, is the complex where it stands half as far again from the level as the wave and rises
// at least half as steeply: a QRS complex, however wide, is as steep as the waves around it, a T
// wave far less so than the complex before it, and a T wave that stands taller than its complex
// is rarer still. The fiducial search asks it of the point it chose for each reference event.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace Rhyth {

// Of the samples `x` around a level, the peak of the complex that follows the wave peaking at
// `wave`: the sample farthest from the level in (wave + near, wave + reach], where it is a peak
// (a sample on either side nearer the level) that stands at least half as far again from the
// level as the wave, the steepest step within `near` samples of it is at least half the
// steepest within `near` samples of the wave, and between the two the signal rests a while at
// the level it keeps there. Nothing where there is none such.
std::optional<std::size_t> ComplexAfterWave(std::span<const float> x, float level,
                                            std::size_t wave, std::size_t near,
                                            std::size_t reach);

}  // namespace Rhyth
