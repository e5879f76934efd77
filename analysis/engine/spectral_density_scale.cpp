#include "analysis/engine/spectral_density_scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/engine/frequency_grid.h"
#include "analysis/engine/lomb_scargle.h"

namespace Rhyth {

namespace {

double Variance(const double* z, DWORD n) {
  double mean = 0;
  for (DWORD i = 0; i < n; ++i) mean += z[i];
  mean /= n;
  double sum = 0;
  for (DWORD i = 0; i < n; ++i) sum += (z[i] - mean) * (z[i] - mean);
  return sum / n;
}

// The trapezoid rule over values at ascending frequencies, added one at a time.
class Trapezoid {
 public:
  void Add(double frequency, double value) {
    if (m_started) m_sum += (frequency - m_frequency) * (m_value + value) / 2;
    m_frequency = frequency;
    m_value = value;
    m_started = true;
  }
  double Sum() const { return m_sum; }

 private:
  double m_frequency = 0, m_value = 0, m_sum = 0;
  bool m_started = false;
};

// How many frequencies of `grid` lie below `limit`.
DWORD CountBelow(const FrequencyGrid& grid, double limit) {
  const double steps = std::ceil(limit / grid.df - grid.first);
  return steps > 0 ? DWORD(std::min(steps, double(grid.count))) : 0;
}

}  // namespace

ShownFrequencies FrequenciesShown(const double* t, DWORD n) {
  const double span = t[n - 1] - t[0];
  return {1 / (4 * span), double(n) / (2 * span)};
}

double DensityScale(const double* t, const double* z, DWORD n, double origin) {
  const ShownFrequencies shown = FrequenciesShown(t, n);
  Trapezoid integral;
  // No octave holds more frequencies than the first.
  std::vector<double> values(2 * kFrequenciesPerOctave);
  const auto add = [&](const FrequencyGrid& grid) {
    LombScargleValues(t, z, n, grid, origin, values.data());
    for (DWORD j = 0; j < grid.count; ++j) integral.Add(grid.Frequency(j), values[j]);
  };
  FrequencyGrid octave{shown.lowest, 1, 2 * kFrequenciesPerOctave};
  for (;;) {
    const DWORD full = octave.count;
    octave.count = CountBelow(octave, shown.meanNyquist);
    add(octave);
    if (octave.count < full) break;
    // The next octave: the frequencies above this one's top at twice its step.
    octave = {2 * octave.df, LONG(kFrequenciesPerOctave) + 1, kFrequenciesPerOctave};
  }
  add({shown.meanNyquist, 1, 1});
  const double sum = integral.Sum();
  return sum > 0 ? Variance(z, n) / sum : 0.0;
}

}  // namespace Rhyth
