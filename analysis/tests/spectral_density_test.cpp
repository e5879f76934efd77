// The spectrum as a density: over the frequencies the intervals show it integrates to the
// variance of the series, so that a rhythm's band powers do not grow as intervals are left out
// of the analysis; frequencies above half the inverse of the intervals' median, which they
// cannot show, have no density, and bands mostly above it no power; and intervals that cover
// less than half of their span have no band powers at all.
#include "analysis/engine/hrv_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/engine/lomb_scargle.h"
#include "analysis/engine/spectral_density_scale.h"
#include "analysis/engine/time_domain_statistics.h"
#include "analysis/settings/change_flags.h"

namespace {

using Rhyth::Spectrum;
using Rhyth::SpectrumParams;

// Beat times and intervals: each interval is 0.85 s plus a sum of sinusoids at the time of the
// beat that opens it, with random phases. "White" spreads 200 of them evenly over 0 to 0.4 Hz,
// where the bands lie; "two bands" puts them in bands around 0.1 and 0.25 Hz, 0.04 and 0.06 Hz
// wide; "narrow peaks" in three peaks 0.01, 0.02 and 0.03 Hz wide at 0.02, 0.1 and 0.25 Hz, as
// long recordings show them.
enum class Rhythm { kWhite, kTwoBands, kNarrowPeaks };

struct BeatSeries {
  std::vector<double> t, rr;
  DWORD n() const { return DWORD(rr.size()); }
};

BeatSeries MakeSeries(Rhythm rhythm, std::size_t n, double start, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const std::size_t waves = rhythm == Rhythm::kWhite ? 200 : 60;
  std::vector<double> frequency(waves), phase(waves);
  for (std::size_t k = 0; k < waves; ++k) {
    const double u = unit(random);
    if (rhythm == Rhythm::kWhite) {
      frequency[k] = 0.4 * u;
    } else if (rhythm == Rhythm::kTwoBands) {
      frequency[k] = k % 2 == 0 ? 0.08 + 0.04 * u : 0.22 + 0.06 * u;
    } else {
      const double centre[] = {0.02, 0.1, 0.25}, width[] = {0.01, 0.02, 0.03};
      frequency[k] = centre[k % 3] + width[k % 3] * (u - 0.5);
    }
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

// The series the periodogram takes, and the frequencies its intervals show.
struct Detrended {
  std::vector<double> z;
  Rhyth::ShownFrequencies shown;
  double middle;
};
Detrended DetrendedOf(const BeatSeries& s) {
  Detrended d{std::vector<double>(s.n()), Rhyth::FrequenciesShown(s.t.data(), s.rr.data(), s.n()),
              (s.t.front() + s.t.back()) / 2};
  Rhyth::DetrendAndWindow(SpectrumParams{}.window, s.t.data(), s.rr.data(), s.n(), d.z.data());
  return d;
}

double Variance(const std::vector<double>& z) {
  double mean = 0, variance = 0;
  for (double v : z) mean += v / z.size();
  for (double v : z) variance += (v - mean) * (v - mean) / z.size();
  return variance;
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
      // past the highest frequency shown.
      SpectrumParams settings;
      settings.maxFrequency = 1.0;
      settings.frequencyCount = DWORD(std::ceil(2 * T));
      Spectrum spectrum;
      Analyse(s, spectrum, settings);
      const double lowest = 1 / (4 * T);
      const double highest = 1 / (2 * Rhyth::ExactMedian(s.rr.data(), s.n()));
      ASSERT_EQ(spectrum.highestShown, highest);
      double integral = 0;
      for (DWORD j = 0; j < spectrum.power.GetCount(); ++j) {
        const double f = (j + 1) * spectrum.df;
        if (f >= lowest && f <= highest) integral += spectrum.power[j] * spectrum.df;
      }
      const double variance = Variance(DetrendedOf(s).z);
      EXPECT_NEAR(integral, variance, 0.01 * variance);
    }
  }
}

// The scale's integral against the trapezoid rule on a uniform grid four times finer than its
// own step, each value taken directly: on half an hour and an hour of narrow peaks, whole and
// with a fifth of the intervals left out, at the recording's start and late in a day.
TEST(SpectralDensity, TheScaleIsThatOfAFineUniformGrid) {
  for (const std::size_t n : {2100u, 4200u}) {
    for (const double start : {0.0, 70000.0}) {
      for (const double share : {0.0, 0.2}) {
        SCOPED_TRACE(testing::Message() << n << " from " << start << ", " << share << " left out");
        const BeatSeries s = LeaveOut(MakeSeries(Rhythm::kNarrowPeaks, n, start, 17), share, 3);
        const Detrended d = DetrendedOf(s);
        const double T = s.t.back() - s.t.front();
        const double step = 1 / (8 * T);
        const DWORD inner = DWORD(std::ceil(d.shown.highest / step)) - 1;
        std::vector<double> values(inner);
        Rhyth::LombScargleValues(s.t.data(), d.z.data(), s.n(), {step, 1, inner}, d.middle,
                                 values.data());
        // values[k - 1] is L at k steps; the lowest frequency shown, 1/(4T), is two of them.
        double fine = 0, previous = values[1];
        for (DWORD k = 3; k <= inner; ++k) {
          fine += step * (previous + values[k - 1]) / 2;
          previous = values[k - 1];
        }
        double top = 0;
        Rhyth::LombScargleValues(s.t.data(), d.z.data(), s.n(), {d.shown.highest, 1, 1}, d.middle,
                                 &top);
        fine += (d.shown.highest - step * inner) * (previous + top) / 2;
        const double scale = Rhyth::DensityScale(s.t.data(), d.z.data(), s.n(), d.middle, d.shown);
        ASSERT_GT(scale, 0.0);
        EXPECT_NEAR(Variance(d.z) / scale, fine, 1e-3 * fine);
      }
    }
  }
}

// A fifth of the intervals left out (three draws of each series): Total, LF and HF power stay
// those of the whole series; with nearly half left out they still do in the median, within a
// fifth (the gaps, cautioned there, spread some of the power of a short series' bands over
// the frequencies up to the highest shown).
TEST(SpectralDensity, BandPowersDoNotGrowWhenIntervalsAreLeftOut) {
  const struct {
    double share;
    double lowest, highest;  // of the median ratio
    double largest;          // of any ratio
  } cases[] = {{0.2, 0.9, 1.1, 1.3}, {0.45, 0.8, 1.15, 2.5}};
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

// LF/HF, the balance of the two rhythms, over 20 draws of a fifth of the intervals left out
// stays within a quarter of the whole series' in the median: the gaps move no power from HF
// to LF. With more than half left out, the intervals cover less than half of their span, and
// no power, share, normalised unit or ratio is defined.
TEST(SpectralDensity, LeftOutIntervalsKeepTheBalanceOfLfAndHf) {
  for (const Span& span : kSpans) {
    SCOPED_TRACE(testing::Message() << span.n << " from " << span.start);
    std::vector<double> ratios;
    for (unsigned draw = 0; draw < 20; ++draw) {
      const BeatSeries whole = MakeSeries(Rhythm::kTwoBands, span.n, span.start, 31 + draw);
      Spectrum all, fifth, most;
      Analyse(whole, all);
      Analyse(LeaveOut(whole, 0.2, 51 + draw), fifth);
      ratios.push_back(Rhyth::SharesOf(fifth).lfToHf / Rhyth::SharesOf(all).lfToHf);
      Analyse(LeaveOut(whole, 0.55, 71 + draw), most);
      ASSERT_LT(most.coverage, 0.5);
      const Rhyth::PowerShares shares = Rhyth::SharesOf(most);
      for (const double figure : {most.total, most.vlf, most.lf, most.hf, shares.vlfPercent,
                                  shares.lfPercent, shares.hfPercent, shares.lfNormalised,
                                  shares.hfNormalised, shares.lfToHf}) {
        ASSERT_TRUE(std::isnan(figure)) << draw;
      }
    }
    const double median = Median(ratios);
    EXPECT_GE(median, 1 / 1.25);
    EXPECT_LE(median, 1.25);
  }
}

// The intervals show frequencies up to half the inverse of their median, left out or not: above
// it the spectrum has no density, a band less than half of which lies below it no power (and
// the total none), and a band more of which does the power of its part below.
TEST(SpectralDensity, BandsMostlyAboveTheHighestFrequencyShownHaveNoPower) {
  const struct {
    const char* name;
    double share;  // of the intervals left out
    double mean;   // their mean length, s
    bool vlf, lf, hf;  // which bands have a power
  } cases[] = {
      {"every interval", 0, 0.85, true, true, true},
      {"a fifth left out", 0.2, 0.85, true, true, true},
      {"a slow rhythm: 83 % of HF shown", 0, 1.25, true, true, true},
      {"a slower one: 33 % of HF shown", 0, 2.0, true, true, false},
      {"a rhythm slow for LF too: 39 % of it shown", 0, 6.0, true, false, false},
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
      const BeatSeries s = LeaveOut(whole, c.share, 5);
      Spectrum spectrum;
      Analyse(s, spectrum);
      const double highest = 1 / (2 * Rhyth::ExactMedian(s.rr.data(), s.n()));
      EXPECT_EQ(spectrum.highestShown, highest);
      for (DWORD j = 0; j < spectrum.power.GetCount(); ++j) {
        const bool shown = (j + 1) * spectrum.df <= highest;
        ASSERT_EQ(std::isnan(spectrum.power[j]), !shown) << j;
        if (shown) {
          ASSERT_GE(spectrum.power[j], 0.0) << j;
        }
      }
      EXPECT_EQ(std::isnan(spectrum.vlf), !c.vlf);
      EXPECT_EQ(std::isnan(spectrum.lf), !c.lf);
      EXPECT_EQ(std::isnan(spectrum.hf), !c.hf);
      EXPECT_EQ(std::isnan(spectrum.total), !(c.vlf && c.lf && c.hf));
      // A band's power is the density's integral over its part below the highest frequency
      // shown: the band cut there has the same power.
      SpectrumParams cut;
      cut.hfHigh = std::min(cut.hfHigh, highest);
      Spectrum below;
      Analyse(s, below, cut);
      if (c.hf) {
        EXPECT_NEAR(spectrum.hf, below.hf, 1e-12 * below.hf);
      }
    }
  }
}

}  // namespace
