#include "analysis/engine/spectral_density_scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/engine/frequency_grid.h"
#include "analysis/engine/lomb_scargle.h"
#include "analysis/engine/parallel_tasks.h"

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

// The grids the integral is taken over: the first octave from the lowest frequency shown, each
// octave above at twice the step of the one below, up to the mean Nyquist frequency, and that
// frequency alone, which closes it.
std::vector<FrequencyGrid> ScaleGrids(const ShownFrequencies& shown) {
  std::vector<FrequencyGrid> grids;
  FrequencyGrid octave{shown.lowest, 1, 2 * kFrequenciesPerOctave};
  for (;;) {
    const DWORD full = octave.count;
    octave.count = CountBelow(octave, shown.meanNyquist);
    grids.push_back(octave);
    if (octave.count < full) break;
    // The next octave: the frequencies above this one's top at twice its step.
    octave = {2 * octave.df, LONG(kFrequenciesPerOctave) + 1, kFrequenciesPerOctave};
  }
  grids.push_back({shown.meanNyquist, 1, 1});
  return grids;
}

// Products of a sample and a frequency below which one thread takes the integral: about a
// hundredth of a second's work.
constexpr double kWorkForOneThread = 1e7;

// The integral over `grids`, each grid's values apart and then summed in order: the same
// whatever the workers.
double ScaleOver(const std::vector<FrequencyGrid>& grids, const double* t, const double* z, DWORD n,
                 double origin, unsigned workers) {
  std::vector<std::vector<double>> values(grids.size());
  RunTasks(grids.size(), workers, [&](std::size_t k) {
    values[k].resize(grids[k].count);
    LombScargleValues(t, z, n, grids[k], origin, values[k].data());
  });
  Trapezoid integral;
  for (std::size_t k = 0; k < grids.size(); ++k) {
    for (DWORD j = 0; j < grids[k].count; ++j) integral.Add(grids[k].Frequency(j), values[k][j]);
  }
  const double sum = integral.Sum();
  return sum > 0 ? Variance(z, n) / sum : 0.0;
}

}  // namespace

ShownFrequencies FrequenciesShown(const double* t, DWORD n) {
  const double span = t[n - 1] - t[0];
  return {1 / (4 * span), double(n) / (2 * span)};
}

double DensityScale(const double* t, const double* z, DWORD n, double origin) {
  const std::vector<FrequencyGrid> grids = ScaleGrids(FrequenciesShown(t, n));
  // Threads pay for themselves only on a long series: a day's takes seconds on one processor.
  double frequencies = 0;
  for (const FrequencyGrid& grid : grids) frequencies += grid.count;
  const bool small = double(n) * frequencies < kWorkForOneThread;
  return ScaleOver(grids, t, z, n, origin, small ? 1 : AvailableWorkers());
}

double DensityScale(const double* t, const double* z, DWORD n, double origin, unsigned workers) {
  return ScaleOver(ScaleGrids(FrequenciesShown(t, n)), t, z, n, origin, workers);
}

}  // namespace Rhyth
