#include "analysis/engine/run_integrals.h"

#include <algorithm>
#include <cmath>

namespace Rhyth {

namespace {

// The integrals from 0 to x of the Lagrange polynomials of the nodes -1, 0, 1 and 2.
double Basis0(double x) { return -(x * x * x * x / 4 - x * x * x + x * x) / 6; }
double Basis1(double x) { return (x * x * x * x / 4 - 2 * x * x * x / 3 - x * x / 2 + 2 * x) / 2; }
double Basis2(double x) { return -(x * x * x * x / 4 - x * x * x / 3 - x * x) / 2; }
double Basis3(double x) { return (x * x * x * x / 4 - x * x / 2) / 6; }

// The integral from u0 to u1 (in steps, the nodes at -1, 0, 1 and 2) of the cubic through them.
double CubicIntegral(const double* v, double u0, double u1) {
  return v[0] * (Basis0(u1) - Basis0(u0)) + v[1] * (Basis1(u1) - Basis1(u0)) +
         v[2] * (Basis2(u1) - Basis2(u0)) + v[3] * (Basis3(u1) - Basis3(u0));
}

}  // namespace

RunIntegrals::RunIntegrals(double first, double step, std::vector<IntegralRange> ranges)
    : m_step(step), m_ranges(std::move(ranges)), m_integrals(m_ranges.size()) {
  for (IntegralRange& range : m_ranges) {
    range = {(range.low - first) / step, (range.high - first) / step};
  }
}

void RunIntegrals::Add(const double* values, DWORD count) {
  for (DWORD i = 0; i < count; ++i, ++m_added) {
    std::copy(m_last + 1, m_last + 4, m_last);
    m_last[3] = values[i];
    // The fourth value closes the first interval, from its own two points; each later one the
    // interval two points before it.
    if (m_added == 3) AddInterval(0, m_last, true);
    if (m_added >= 3) AddInterval(m_added - 2, m_last, false);
  }
}

void RunIntegrals::AddInterval(DWORD k, const double* nodes, bool shifted) {
  const double start = k, end = start + 1;
  const double whole = shifted ? CubicIntegral(nodes, -1, 0)
                               : (13 * (nodes[1] + nodes[2]) - nodes[0] - nodes[3]) / 24;
  for (std::size_t r = 0; r < m_ranges.size(); ++r) {
    const IntegralRange& range = m_ranges[r];
    const double u0 = std::max(range.low, start) - start, u1 = std::min(range.high, end) - start;
    if (!(u1 > u0)) continue;
    if (u0 == 0 && u1 == 1) {
      m_integrals[r] += m_step * whole;
      continue;
    }
    m_integrals[r] += m_step * (shifted ? CubicIntegral(nodes, u0 - 1, u1 - 1)
                                        : CubicIntegral(nodes, u0, u1));
  }
}

}  // namespace Rhyth
