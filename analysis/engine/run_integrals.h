// Integrals over ranges of a function known at equally spaced points x_k = first + k·step,
// k = 0, 1, ..., taken as the values arrive, in order, a part at a time: over each interval,
// the integral of the cubic through the values at its four nearest points (the interval's ends
// and one point beyond each; the first interval takes the two points after it). Where a
// function varies on a scale of several steps, as a periodogram over T seconds does on a step
// of 1/(6T), this follows it at a range's ends too, where a trapezoid rule on the same points
// errs by a step's share of the function's slope there. A plain value that the caller owns
// while it integrates.
#pragma once

#include <vector>

#include "platform/win32/types.h"

namespace Rhyth {

struct IntegralRange {
  double low = 0, high = 0;  // in the points' unit
};

class RunIntegrals {
 public:
  // Each range lies within [x_0, x_(m-3)] of the m values that will be added: an interval's
  // integral needs the values up to two points past its start.
  RunIntegrals(double first, double step, std::vector<IntegralRange> ranges);

  void Add(const double* values, DWORD count);
  // The integral over range i of the values added so far.
  double Of(std::size_t range) const { return m_integrals[range]; }

 private:
  // The interval from point k to k + 1, of the cubic through the points k - 1 .. k + 2 (with
  // `shifted`, k .. k + 3).
  void AddInterval(DWORD k, const double* nodes, bool shifted);

  double m_step;
  std::vector<IntegralRange> m_ranges;  // in steps from x_0
  std::vector<double> m_integrals;
  double m_last[4] = {0, 0, 0, 0};  // the newest values, the newest last
  DWORD m_added = 0;
};

}  // namespace Rhyth
