/*
 * Sums each interval clipped to the gap before it, then divides by the first-to-last span.
 */
#include "analysis/engine/interval_coverage.h"

#include <algorithm>

namespace Rhyth {

double IntervalCoverage(const double* t, const double* rr, DWORD n) {
  double covered = 0;
  for (DWORD i = 1; i < n; ++i) covered += std::max(0.0, std::min(rr[i], t[i] - t[i - 1]));
  return covered / (t[n - 1] - t[0]);
}

}  // namespace Rhyth
