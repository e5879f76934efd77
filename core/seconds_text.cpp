/*
 * Builds seconds texts by choosing PlainDecimal's decimals and appending " s".
 */
#include "core/seconds_text.h"

#include <algorithm>
#include <cmath>

#include "core/plain_decimal.h"

namespace Quor {

std::string SecondsText(double seconds) { return PlainDecimal(seconds) + " s"; }

std::string SecondsText(double seconds, int significant) {
  // log10 of zero is minus infinity, so zero and values that are no number skip the order.
  if (!std::isfinite(seconds) || seconds == 0) return PlainDecimal(seconds, 0) + " s";
  // 296.94 to four digits: order 2, 4-1-2 = 1 decimal, 296.9; 86400 gives -1, which PlainDecimal
  // clamps to 0.
  const int order = int(std::floor(std::log10(std::fabs(seconds))));
  return PlainDecimal(seconds, std::clamp(significant, 1, 17) - 1 - order) + " s";
}

std::string SampleSecondsText(double seconds, double rate) {
  if (!std::isfinite(seconds) || !(rate > 0) || !std::isfinite(rate)) return SecondsText(seconds);
  // 1000 Hz gives 3 decimals; the 1e-9 keeps a log10 just above 3 from rounding up to 4.
  return PlainDecimal(seconds, std::clamp(int(std::ceil(std::log10(rate) - 1e-9)), 0, 9)) + " s";
}

}  // namespace Quor
