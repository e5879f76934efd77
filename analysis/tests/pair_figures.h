// The beat-to-beat figures of an RR series, computed straight from the pairs of intervals that
// follow each other in the recording and both entered the series (the points of the Poincaré
// plot), apart from the engine: what the engine's and every output's figures are held to. SD1
// and SD2 are the points' spreads across and along the line of identity. Seconds and percent;
// a value type.
#pragma once

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace RhythTest {

struct PairFigures {
  std::vector<std::pair<double, double>> pairs;  // (previous RR, RR)
  // NaN where the pairs do not define them: RMSSD and pRRx need one pair, the spreads two.
  double sdsd = NAN, rmssd = NAN, prrx = NAN, sd1 = NAN, sd2 = NAN;

  // `threshold`: that of pRRx.
  PairFigures(std::vector<std::pair<double, double>> found, double threshold)
      : pairs(std::move(found)) {
    const double m = double(pairs.size());
    if (m == 0) return;
    double squares = 0, large = 0;
    std::vector<double> across, along;  // the points' places across and along the identity
    for (const auto& [before, after] : pairs) {
      squares += (after - before) * (after - before);
      large += std::fabs(after - before) > threshold + 1e-9;
      across.push_back((after - before) / std::sqrt(2.0));
      along.push_back((after + before) / std::sqrt(2.0));
    }
    rmssd = std::sqrt(squares / m);
    prrx = 100 * large / m;
    if (m < 2) return;
    sd1 = SampleDeviation(across);
    sd2 = SampleDeviation(along);
    sdsd = sd1 * std::sqrt(2.0);
  }

  // The standard deviation of the values about their mean, over n - 1.
  static double SampleDeviation(const std::vector<double>& values) {
    double mean = 0, spread = 0;
    for (double v : values) mean += v / double(values.size());
    for (double v : values) spread += (v - mean) * (v - mean);
    return std::sqrt(spread / double(values.size() - 1));
  }

  // The changes binned at `width`: bin index → count.
  std::map<long, double> Binned(double width) const {
    std::map<long, double> bins;
    for (const auto& [before, after] : pairs) bins[long(std::floor((after - before) / width))] += 1;
    return bins;
  }
};

}  // namespace RhythTest
