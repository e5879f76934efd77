// The value of a figure of the analysis that its data do not define: a spread of fewer than two
// values, a mean of none, a spectrum of too few intervals. It is NaN, never 0, so that every
// output shows it as undefined (a dash, an empty cell, "n/a", nothing drawn) instead of as a
// figure of no variability. A constant; nothing owns it.
#pragma once

#include <limits>

namespace Rhyth {

inline constexpr double kUndefinedFigure = std::numeric_limits<double>::quiet_NaN();

}  // namespace Rhyth
