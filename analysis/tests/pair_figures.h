// The beat-to-beat figures of an RR series, computed straight from the pairs of intervals that
// follow each other in the recording and both entered the series, apart from the engine: what
// the engine's and every output's figures are held to. Seconds and percent; a value type.
#pragma once

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace RhythTest {

struct PairFigures {
  std::vector<std::pair<double, double>> pairs;  // (previous RR, RR)
  double sdsd = 0, rmssd = 0, prrx = 0, sd1 = 0;
  double sd2 = 0;  // NaN where the term under its root is negative

  // `series`: every interval of the RR series; `threshold`: that of pRRx.
  PairFigures(std::vector<std::pair<double, double>> found, const std::vector<double>& series,
              double threshold)
      : pairs(std::move(found)) {
    const double m = double(pairs.size());
    double sum = 0, squares = 0, large = 0;
    for (const auto& [before, after] : pairs) {
      sum += after - before;
      squares += (after - before) * (after - before);
      large += std::fabs(after - before) > threshold + 1e-9;
    }
    double deviations = 0;
    for (const auto& [before, after] : pairs) deviations += std::pow(after - before - sum / m, 2);
    sdsd = std::sqrt(deviations / (m - 1));
    rmssd = std::sqrt(squares / m);
    prrx = 100 * large / m;
    sd1 = sdsd / std::sqrt(2.0);
    double mean = 0, spread = 0;
    for (double rr : series) mean += rr / double(series.size());
    for (double rr : series) spread += (rr - mean) * (rr - mean);
    const double term = 2 * spread / double(series.size() - 1) - 0.5 * sdsd * sdsd;
    sd2 = term < 0 ? NAN : std::sqrt(term);
  }

  // The changes binned at `width`: bin index → count.
  std::map<long, double> Binned(double width) const {
    std::map<long, double> bins;
    for (const auto& [before, after] : pairs) bins[long(std::floor((after - before) / width))] += 1;
    return bins;
  }
};

}  // namespace RhythTest
