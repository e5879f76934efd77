// The spectrum as a density: over the frequencies the intervals show it integrates to the
// variance of the series, so that a rhythm's band powers do not grow as intervals are left out
// of the analysis, and frequencies above the intervals' mean Nyquist frequency, which they
// cannot show, have no density and their bands no power.
#include "analysis/engine/hrv_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/engine/lomb_scargle.h"
#include "analysis/engine/spectral_density_scale.h"
#include "analysis/settings/change_flags.h"

namespace {

using Rhyth::Spectrum;
using Rhyth::SpectrumParams;

// Beat times and intervals: each interval is 0.85 s plus a sum of sinusoids at the time of the
// beat that opens it, with random phases. "White" spreads 200 of them evenly over 0 to 0.4 Hz,
// where the bands lie; "two bands" puts them in narrow bands around 0.1 and 0.25 Hz.
enum class Rhythm { kWhite, kTwoBands };

struct BeatSeries {
  std::vector<double> t, rr;
  DWORD n() const { return DWORD(rr.size()); }
};

BeatSeries MakeSeries(Rhythm rhythm, std::size_t n, double start, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const std::size_t waves = rhythm == Rhythm::kWhite ? 200 : 40;
  std::vector<double> frequency(waves), phase(waves);
  for (std::size_t k = 0; k < waves; ++k) {
    const double u = unit(random);
    frequency[k] = rhythm == Rhythm::kWhite ? 0.4 * u
                   : k % 2 == 0             ? 0.08 + 0.04 * u
                                            : 0.22 + 0.06 * u;
    phase[k] = 2 * M_PI * unit(random);
  }
  BeatSeries s;
  double time = start;
  for (std::size_t i = 0; i < n; ++i) {
    double wave = 0;
    for (std::size_t k = 0; k < waves; ++k) wave += std::sin(2 * M_PI * frequency[k] * time + phase[k]);
    const double interval = 0.85 + 0.05 * wave / std::sqrt(waves / 2.0);
    time += interval;
    s.t.push_back(time);
    s.rr.push_back(interval);
  }
  return s;
}

// The series with `share` of its intervals, drawn at random, left out; the others keep their
// beat times, as the analysis keeps them.
BeatSeries LeaveOut(const BeatSeries& whole, double share, unsigned seed) {
  std::vector<DWORD> order(whole.n());
  for (DWORD i = 0; i < whole.n(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(seed));
  order.resize(whole.n() - DWORD(std::lround(share * whole.n())));
  std::sort(order.begin(), order.end());
  BeatSeries kept;
  for (DWORD i : order) {
    kept.t.push_back(whole.t[i]);
    kept.rr.push_back(whole.rr[i]);
  }
  return kept;
}

void Analyse(const BeatSeries& s, Spectrum& spectrum, const SpectrumParams& settings = {}) {
  spectrum.Pass(Rhyth::kChangeSpectrum, s.rr.data(), s.t.data(), s.n(), settings);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t m = values.size() / 2;
  return values.size() % 2 ? values[m] : (values[m - 1] + values[m]) / 2;
}

// Short and long spans, at the recording's start and late in a day.
struct Span {
  std::size_t n;
  double start;
};
const Span kSpans[] = {{300, 0}, {2000, 70000}};

TEST(SpectralDensity, IntegratesToTheVarianceOverTheFrequenciesTheIntervalsShow) {
  for (const Rhythm rhythm : {Rhythm::kWhite, Rhythm::kTwoBands}) {
    for (const Span& span : kSpans) {
      SCOPED_TRACE(testing::Message() << int(rhythm) << ": " << span.n << " from " << span.start);
      const BeatSeries s = MakeSeries(rhythm, span.n, span.start, 7);
      const double T = s.t.back() - s.t.front();
      // A grid fine enough to follow the periodogram (a step of at most 1/(2T)), reaching
      // past the mean Nyquist frequency.
      SpectrumParams settings;
      settings.maxFrequency = 1.0;
      settings.frequencyCount = DWORD(std::ceil(2 * T));
      Spectrum spectrum;
      Analyse(s, spectrum, settings);
      const double lowest = 1 / (4 * T), meanNyquist = s.n() / (2 * T);
      ASSERT_NEAR(spectrum.meanNyquist, meanNyquist, 1e-12 * meanNyquist);
      double integral = 0;
      for (DWORD j = 0; j < spectrum.power.GetCount(); ++j) {
        const double f = (j + 1) * spectrum.df;
        if (f >= lowest && f <= meanNyquist) integral += spectrum.power[j] * spectrum.df;
      }
      std::vector<double> z(s.n());
      Rhyth::DetrendAndWindow(settings.window, s.t.data(), s.rr.data(), s.n(), z.data());
      double mean = 0, variance = 0;
      for (double v : z) mean += v / s.n();
      for (double v : z) variance += (v - mean) * (v - mean) / s.n();
      EXPECT_NEAR(integral, variance, 0.01 * variance);
    }
  }
}

// The scale of a long series is taken on several threads, of a short one on this one alone:
// either way it is the one a single thread takes, to the bit.
TEST(SpectralDensity, TheScaleIsTheSameOnAnyNumberOfThreads) {
  for (const Span& span : kSpans) {
    SCOPED_TRACE(testing::Message() << span.n << " from " << span.start);
    const BeatSeries s = MakeSeries(Rhythm::kWhite, span.n, span.start, 5);
    std::vector<double> z(s.n());
    Rhyth::DetrendAndWindow(SpectrumParams{}.window, s.t.data(), s.rr.data(), s.n(), z.data());
    const double middle = (s.t.front() + s.t.back()) / 2;
    const double alone = Rhyth::DensityScale(s.t.data(), z.data(), s.n(), middle, 1);
    ASSERT_GT(alone, 0.0);
    for (const unsigned workers : {2u, 3u, 16u}) {
      EXPECT_EQ(Rhyth::DensityScale(s.t.data(), z.data(), s.n(), middle, workers), alone) << workers;
    }
    EXPECT_EQ(Rhyth::DensityScale(s.t.data(), z.data(), s.n(), middle), alone);
  }
}

// A fifth of the intervals left out (three draws of each series): Total, LF and HF power stay
// those of the whole series; with half left out they still do in the median.
TEST(SpectralDensity, BandPowersDoNotGrowWhenIntervalsAreLeftOut) {
  const struct {
    double share;
    double lowest, highest;  // of the median ratio
    double largest;          // of any ratio
  } cases[] = {{0.2, 0.9, 1.1, 1.3}, {0.5, 0.85, 1.15, 2.5}};
  for (const Rhythm rhythm : {Rhythm::kWhite, Rhythm::kTwoBands}) {
    for (const Span& span : kSpans) {
      for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(rhythm) << ": " << span.n << " from "
                                        << span.start << ", " << c.share << " left out");
        std::vector<double> ratios;
        for (unsigned draw = 0; draw < 3; ++draw) {
          const BeatSeries whole = MakeSeries(rhythm, span.n, span.start, 11 + draw);
          Spectrum all, some;
          Analyse(whole, all);
          Analyse(LeaveOut(whole, c.share, 101 + draw), some);
          ratios.insert(ratios.end(),
                        {some.total / all.total, some.lf / all.lf, some.hf / all.hf});
        }
        const double median = Median(ratios);
        EXPECT_GE(median, c.lowest);
        EXPECT_LE(median, c.highest);
        EXPECT_LE(*std::max_element(ratios.begin(), ratios.end()), c.largest);
      }
    }
  }
}

// Intervals this far apart cannot show a frequency above half their number per second of
// their span: there the spectrum has no density, a band wholly above it no power, and a band
// partly above it the power of its part below.
TEST(SpectralDensity, BandsAboveTheMeanNyquistFrequencyHaveNoPower) {
  const struct {
    const char* name;
    double keep;  // the share of the intervals kept
    double mean;  // their mean length, s
    bool vlf, lf, hf;  // which bands have a power
  } cases[] = {
      {"8 intervals in 5 minutes", 8.0 / 350, 0.85, true, false, false},
      {"a slow rhythm", 1.0, 1.25, true, true, true},
      {"every interval", 1.0, 0.85, true, true, true},
  };
  for (const auto& c : cases) {
    for (const double start : {0.0, 70000.0}) {
      SCOPED_TRACE(testing::Message() << c.name << " from " << start);
      BeatSeries whole = MakeSeries(Rhythm::kTwoBands, 350, start, 3);
      double time = start;
      for (std::size_t i = 0; i < whole.rr.size(); ++i) {
        whole.rr[i] *= c.mean / 0.85;
        whole.t[i] = time += whole.rr[i];
      }
      const BeatSeries s = LeaveOut(whole, 1 - c.keep, 5);
      Spectrum spectrum;
      Analyse(s, spectrum);
      const double meanNyquist = s.n() / (2 * (s.t.back() - s.t.front()));
      EXPECT_NEAR(spectrum.meanNyquist, meanNyquist, 1e-12 * meanNyquist);
      for (DWORD j = 0; j < spectrum.power.GetCount(); ++j) {
        const bool shown = (j + 1) * spectrum.df <= meanNyquist;
        ASSERT_EQ(std::isnan(spectrum.power[j]), !shown) << j;
        if (shown) {
          ASSERT_GE(spectrum.power[j], 0.0) << j;
        }
      }
      EXPECT_EQ(std::isnan(spectrum.vlf), !c.vlf);
      EXPECT_EQ(std::isnan(spectrum.lf), !c.lf);
      EXPECT_EQ(std::isnan(spectrum.hf), !c.hf);
      EXPECT_GT(spectrum.total, 0.0);
      // A band's power is the density of its grid frequencies below the mean Nyquist
      // frequency, summed and times the step.
      double hf = 0;
      for (DWORD k = 150; k <= 450 && k * spectrum.df <= meanNyquist; ++k) {
        hf += spectrum.power[k - 1] * spectrum.df;
      }
      if (c.hf) {
        EXPECT_NEAR(spectrum.hf, hf, 1e-12 * hf);
      }
    }
  }
}

}  // namespace
