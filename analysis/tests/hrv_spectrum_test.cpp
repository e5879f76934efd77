#include "analysis/engine/hrv_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/settings/change_flags.h"
#include "analysis/engine/linear_fit.h"
#include "analysis/engine/lomb_scargle.h"
#include "analysis/engine/run_integrals.h"
#include "analysis/engine/trigonometric_sums.h"
#include "analysis/engine/data_window.h"
#include "analysis/tests/direct_periodogram.h"

namespace {

using Rhyth::FrequencyGrid;
using Rhyth::Spectrum;
using Rhyth::SpectrumParams;

// A varying RR series over the beat times it produces, starting `start` seconds into the
// recording, around a mean interval of `mean` seconds (its rhythms slower in proportion).
struct RRSeries {
  std::vector<double> rr, t;
  RRSeries(std::size_t n, double start, unsigned seed = 1, double mean = 0.85) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 0.02);
    const double scale = mean / 0.85;
    double time = start;
    for (std::size_t i = 0; i < n; ++i) {
      const double interval = scale * (0.85 + 0.04 * std::sin(0.6 * time / scale) +
                                        0.03 * std::sin(0.1 * time / scale) + noise(random));
      time += interval;
      rr.push_back(interval);
      t.push_back(time);
    }
  }
  DWORD n() const { return DWORD(rr.size()); }
};

std::vector<double> Periodogram(const RRSeries& s, const FrequencyGrid& grid, DWORD window) {
  std::vector<double> power(grid.count);
  Rhyth::LombScarglePeriodogram(window, s.t.data(), s.rr.data(), s.n(), grid, power.data());
  return power;
}

TEST(LinearFit, FitsALineAndFailsWithoutSpread) {
  const double t[] = {1, 2, 3, 4};
  const double line[] = {3, 5, 7, 9};
  Rhyth::Line fit;
  ASSERT_TRUE(Rhyth::LinearFit(t, line, 4, fit));
  EXPECT_DOUBLE_EQ(fit.slope, 2.0);
  EXPECT_DOUBLE_EQ(fit.intercept, 1.0);

  const double constant[] = {0.8, 0.8, 0.8, 0.8};
  EXPECT_FALSE(Rhyth::LinearFit(t, constant, 4, fit));
  const double sameTime[] = {5, 5, 5, 5};
  EXPECT_FALSE(Rhyth::LinearFit(sameTime, line, 4, fit));
  EXPECT_FALSE(Rhyth::LinearFit(t, line, 1, fit));
}

TEST(LinearFit, ASeriesThatCannotBeFittedStillLosesItsMean) {
  const double t[] = {1, 2, 3};
  const double constant[] = {0.8, 0.8, 0.8};
  const Rhyth::Line flat = Rhyth::TrendLine(t, constant, 3);
  EXPECT_EQ(flat.slope, 0.0);
  EXPECT_EQ(flat.intercept, 0.8);
  const double sameTime[] = {5, 5, 5};
  const double y[] = {1, 2, 6};
  EXPECT_DOUBLE_EQ(Rhyth::TrendLine(sameTime, y, 3).intercept, 3.0);
}

TEST(SpectrumWindow, WeightsFollowTheirFormulaScaledToMeanSquareOne) {
  const double t[] = {10, 11, 12, 13, 14};  // r = 0, 0.25, 0.5, 0.75, 1
  const struct {
    DWORD type;
    std::vector<double> raw;
  } cases[] = {
      {1, {0, 0.5, 1, 0.5, 0}},
      {2, {0.08, 0.54, 1, 0.54, 0.08}},
      {3, {0, 0.34, 1, 0.34, 0}},
      {4, {0, 0.75, 1, 0.75, 0}},
      {5, {0, 0.5, 1, 0.5, 0}},
      {0, {1, 1, 1, 1, 1}},
      {6, {1, 1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    double w[5];
    double meanSquare = 0;
    for (double v : c.raw) meanSquare += v * v / 5;
    EXPECT_NEAR(Rhyth::SpectrumWindow(c.type, t, w, 5), meanSquare, 1e-15) << c.type;
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(w[i], c.raw[i] / std::sqrt(meanSquare), 1e-15) << c.type << " " << i;
    }
  }
}

TEST(SpectrumWindow, WeightsThatAreAllZeroStayZero) {
  const double two[] = {3, 4};
  double w[2];
  EXPECT_EQ(Rhyth::SpectrumWindow(Rhyth::kWindowHann, two, w, 2), 0.0);
  EXPECT_EQ(w[0], 0.0);
  EXPECT_EQ(w[1], 0.0);
  const double sameTime[] = {3, 3, 3};
  double same[3];
  Rhyth::SpectrumWindow(0, sameTime, same, 3);
  EXPECT_EQ(same[2], 1.0);
}

TEST(LombScarglePeriodogram, FastSumsEqualTheDirectFormulaADayIntoTheRecording) {
  // Times near 24 hours make the largest angles, where the sums drift most.
  const RRSeries s(2500, 84000);
  for (DWORD count : {500u, 130u, 1u}) {
    const FrequencyGrid grid{0.5 / count, 1, count};
    std::vector<double> z(s.n());
    Rhyth::DetrendAndWindow(Rhyth::kWindowHann, s.t.data(), s.rr.data(), s.n(), z.data());
    std::vector<double> values(count);
    Rhyth::LombScargleValues(s.t.data(), z.data(), s.n(), grid,
                             (s.t.front() + s.t.back()) / 2, values.data());
    EXPECT_LT(RhythTest::LargestRelativeDifference(values,
                                                   RhythTest::DirectPeriodogram(s.t, z, grid)),
              1e-9)
        << count;
  }
}

TEST(LombScarglePeriodogram, AConstantSeriesHasNoPower) {
  RRSeries s(300, 0);
  s.rr.assign(s.rr.size(), 0.8);
  const FrequencyGrid grid{0.001, 1, 500};
  for (DWORD window : {0u, 5u}) {
    for (double p : Periodogram(s, grid, window)) EXPECT_EQ(p, 0.0);
  }
}

TEST(LombScarglePeriodogram, AnUndefinedPhaseIsTakenAsZero) {
  // CS and CC - SS both exactly 0: every phase is as good as any, and the value is that of
  // phase 0, YC²/CC + YS²/SS.
  const double value = Rhyth::LombScargleValue({1.5, -2.0, 2.0, 2.0, 0.0});
  EXPECT_DOUBLE_EQ(value, (1.5 * 1.5 + 2.0 * 2.0) / 2.0);
  // At ω = fl(π/2) on times -1, 0, 0, 1 they are 0 up to rounding.
  const double t[] = {-1, 0, 0, 1};
  const double y[] = {1, 2, 2, 5};
  double power = NAN;
  Rhyth::LombScarglePeriodogram(0, t, y, 4, {0.25, 1, 1}, &power);
  EXPECT_TRUE(std::isfinite(power));
  EXPECT_GT(power, 0.0);
}

// The phase of the periodogram's sums is found without an angle; it is the formula's, at every
// quarter of the turns of 2ωτ and on its edges.
TEST(LombScargleValue, IsTheFormulaWithItsPhase) {
  const double cases[][5] = {{0.3, -1.2, 5.0, 3.0, 0.7},  {0.3, -1.2, 3.0, 5.0, 0.7},
                             {0.3, -1.2, 3.0, 5.0, -0.7}, {2.0, 0.5, 4.0, 4.0, 1.0},
                             {2.0, 0.5, 4.0, 4.0, -1.0},  {-0.1, 0.9, 7.0, 1.0, 1e-9},
                             {1.0, 1.0, 2.0, 0.0, 0.0}};
  for (const auto& c : cases) {
    const auto [yc, ys, cc, ss, cs] = c;
    const double omegaTau = std::atan(2 * cs / (cc - ss)) / 2;
    const double co = std::cos(omegaTau), si = std::sin(omegaTau);
    const double ycTau = co * yc + si * ys, ysTau = co * ys - si * yc;
    const double ccTau = co * co * cc + 2 * co * si * cs + si * si * ss;
    const double ssTau = co * co * ss - 2 * co * si * cs + si * si * cc;
    const double expected =
        ycTau * ycTau / ccTau + (ssTau == 0 ? 0.0 : ysTau * ysTau / ssTau);
    EXPECT_NEAR(Rhyth::LombScargleValue({yc, ys, cc, ss, cs}), expected, 1e-14 * expected)
        << yc << " " << ys << " " << cc << " " << ss << " " << cs;
  }
}

// Times counted from an origin give the sums of the times shifted by it, to the bit, for any
// number of samples and any origin.
TEST(TrigonometricSums, TimesFromAnOriginAreTheShiftedTimes) {
  Rhyth::TrigonometricSums sums(64, Rhyth::TrigonometricSums::kFullReach);
  for (const DWORD n : {1u, 4u, 7u, 301u}) {
    for (const double origin : {0.0, 0.37, 43210.5}) {
      std::vector<double> t(n), shifted(n), z(n);
      for (DWORD i = 0; i < n; ++i) {
        t[i] = 40000.0 + 0.83 * i + 0.01 * std::sin(double(i));
        shifted[i] = t[i] - origin;
        z[i] = std::cos(0.7 * i);
      }
      const std::complex<double>* computed = sums.Compute({t.data(), z.data(), n, origin}, 0.2, 0.003);
      const std::vector<std::complex<double>> a(computed, computed + 128);
      const std::complex<double>* again = sums.Compute({shifted.data(), z.data(), n, 0.0}, 0.2, 0.003);
      const std::vector<std::complex<double>> b(again, again + 128);
      EXPECT_TRUE(a == b) << n << " from " << origin;
    }
  }
}

TEST(LombScarglePeriodogram, TwoBeatsUnderAWindowThatZeroesThemHaveNoPower) {
  const double t[] = {1, 2};
  const double y[] = {0.8, 0.9};
  std::vector<double> power(500);
  Rhyth::LombScarglePeriodogram(Rhyth::kWindowHann, t, y, 2, {0.001, 1, 500}, power.data());
  for (double p : power) EXPECT_EQ(p, 0.0);
}

// The integral of the cubic through each interval's four nearest points is exact for cubics:
// over whole intervals and parts of them, the first interval and the last ones, ranges of one
// interval and of many, however the values come in parts.
TEST(RunIntegrals, IntegrateCubicsExactlyOverAnyRange) {
  const auto cubic = [](double x) { return 2 - 0.5 * x + 0.25 * x * x - 0.03 * x * x * x; };
  const auto antiderivative = [](double x) {
    return 2 * x - 0.25 * x * x + 0.25 * x * x * x / 3 - 0.0075 * x * x * x * x;
  };
  const double first = 0.3, step = 0.25;
  const DWORD points = 40;
  const std::vector<Rhyth::IntegralRange> ranges = {
      {0.3, 0.55}, {0.3, 0.41}, {0.42, 0.48}, {1.01, 1.02}, {0.9, 5.3}, {5.0, 0.3 + 37 * 0.25},
      {10.5, 12.0}, {1.2, 1.1}};  // the last two beyond the values or empty: nothing
  std::vector<double> values(points);
  for (DWORD k = 0; k < points; ++k) values[k] = cubic(first + k * step);
  for (const DWORD part : {1u, 3u, points}) {
    Rhyth::RunIntegrals run(first, step, ranges);
    for (DWORD k = 0; k < points; k += part) run.Add(&values[k], std::min(part, points - k));
    for (std::size_t r = 0; r + 2 < ranges.size(); ++r) {
      const double exact = antiderivative(ranges[r].high) - antiderivative(ranges[r].low);
      EXPECT_NEAR(run.Of(r), exact, 1e-12) << "range " << r << ", parts of " << part;
    }
    EXPECT_EQ(run.Of(ranges.size() - 2), 0.0);
    EXPECT_EQ(run.Of(ranges.size() - 1), 0.0);
  }
}

// Band edges of every species preset, and joined custom bands that start above 0.
struct BandCase {
  double maxFrequency;
  DWORD count;
  double edges[4];  // VLF low, VLF/LF, LF/HF, HF high, in Hz
};
const BandCase kBandCases[] = {
    {0.5, 500, {0, 0.04, 0.15, 0.45}},   {0.5, 256, {0, 0.04, 0.15, 0.45}},
    {3.0, 500, {0, 0.2, 0.75, 2.5}},     {5.0, 500, {0, 0.15, 1.5, 5.0}},
    {2.0, 500, {0, 0.01, 0.09, 2.0}},    {2.0, 500, {0, 0.05, 0.15, 2.0}},
    {1.0, 1000, {0.003, 0.1, 0.33, 0.7}},
};

SpectrumParams SettingsOf(double maxFrequency, DWORD count, const double (&edges)[4]) {
  SpectrumParams settings;
  settings.maxFrequency = maxFrequency;
  settings.frequencyCount = count;
  double* bandEdges[6] = {&settings.vlfLow, &settings.vlfHigh, &settings.lfLow,
                          &settings.lfHigh, &settings.hfLow,   &settings.hfHigh};
  for (int i = 0; i < 6; ++i) *bandEdges[i] = edges[(i + 1) / 2];
  return settings;
}

// VLF, LF and HF of a real spectrum, with the power outside them, make up the total: bands that
// join from 0 Hz to the maximum frequency add up to it, and the bands' shares of it add to
// 100 % at most. The beats come fast enough for every band to lie below the highest frequency
// they show.
TEST(Spectrum, TheBandsNeverSumToMoreThanTheTotal) {
  for (const BandCase& c : kBandCases) {
    const RRSeries series(600, 0, 1, 0.4 / c.maxFrequency);
    Spectrum s, joined;
    s.Pass(Rhyth::kChangeSpectrum, series.rr.data(), series.t.data(), series.n(),
           SettingsOf(c.maxFrequency, c.count, c.edges));
    ASSERT_GT(s.highestShown, c.maxFrequency);
    ASSERT_GT(s.lf, 0.0);
    EXPECT_LE(100 * s.vlf / s.total + 100 * s.lf / s.total + 100 * s.hf / s.total, 100 + 1e-9)
        << c.maxFrequency;
    EXPECT_LE(100 * s.lf / (s.total - s.vlf) + 100 * s.hf / (s.total - s.vlf), 100 + 1e-9)
        << c.maxFrequency;
    const double tiling[4] = {0, c.edges[1], c.edges[2], c.maxFrequency};
    joined.Pass(Rhyth::kChangeSpectrum, series.rr.data(), series.t.data(), series.n(),
                SettingsOf(c.maxFrequency, c.count, tiling));
    EXPECT_NEAR(joined.vlf + joined.lf + joined.hf, joined.total, 1e-12 * joined.total)
        << c.maxFrequency;
    EXPECT_NEAR(joined.total, s.total, 1e-12 * s.total) << c.maxFrequency;
    EXPECT_NEAR(joined.lf, s.lf, 1e-12 * s.lf) << c.maxFrequency;
  }
}

// A band's power is the integral of the density shown over it: on a grid fine enough to follow
// the density (a step an eighth of 1/T), the grid's sum over a band times its step is the
// band's power within 0.5 %.
TEST(Spectrum, ABandsPowerIsTheIntegralOfTheDensityShown) {
  for (const double start : {100.0, 70000.0}) {
    const RRSeries s(400, start);
    SpectrumParams settings;
    const double span = s.t.back() - s.t.front();
    settings.frequencyCount = DWORD(std::ceil(8 * span * settings.maxFrequency));
    Spectrum spectrum;
    ASSERT_TRUE(spectrum.Pass(Rhyth::kChangeSpectrum, s.rr.data(), s.t.data(), s.n(), settings));
    const auto gridSum = [&](double lo, double hi) {
      double sum = 0;
      for (DWORD j = 0; j < spectrum.power.GetCount(); ++j) {
        const double f = spectrum.Grid().Frequency(j);
        if (f >= lo && f < hi && std::isfinite(spectrum.power[j])) sum += spectrum.power[j];
      }
      return sum * spectrum.df;
    };
    EXPECT_NEAR(spectrum.lf, gridSum(0.04, 0.15), 0.005 * spectrum.lf) << start;
    EXPECT_NEAR(spectrum.hf, gridSum(0.15, 0.45), 0.005 * spectrum.hf) << start;
    EXPECT_NEAR(spectrum.total, gridSum(0, 0.5), 0.005 * spectrum.total) << start;
  }
}

// The band powers do not depend on the grid the density is shown on: its number of frequencies
// (100 to 10000, and 499, 500 and 501 about the default) sets the points shown, and not one
// digit of a power. On half an hour and on a day, where the grid's step of 0.001 Hz is 1.8 and
// 86 times 1/T, and the density varies on 1/T.
TEST(Spectrum, TheBandPowersDoNotDependOnTheGrid) {
  for (const std::size_t beats : {2100u, 30000u}) {
    const double mean = beats > 10000 ? 2.8 : 0.85;  // a day of slow beats: few of them
    const RRSeries s(beats, 0, 5, mean);
    SpectrumParams settings;
    settings.maxFrequency = 0.5 * 0.85 / mean;
    settings.vlfHigh = settings.lfLow = 0.04 * 0.85 / mean;
    settings.lfHigh = settings.hfLow = 0.15 * 0.85 / mean;
    settings.hfHigh = 0.45 * 0.85 / mean;
    std::vector<Spectrum> spectra(5);
    const DWORD counts[] = {100, 499, 500, 501, 10000};
    for (int i = 0; i < 5; ++i) {
      settings.frequencyCount = counts[i];
      spectra[i].Pass(Rhyth::kChangeSpectrum, s.rr.data(), s.t.data(), s.n(), settings);
      ASSERT_EQ(spectra[i].power.GetCount(), counts[i]);
    }
    for (int i = 1; i < 5; ++i) {
      SCOPED_TRACE(testing::Message() << beats << " beats, " << counts[i] << " frequencies");
      ASSERT_GT(spectra[0].lf, 0.0);
      EXPECT_EQ(spectra[i].total, spectra[0].total);
      EXPECT_EQ(spectra[i].vlf, spectra[0].vlf);
      EXPECT_EQ(spectra[i].lf, spectra[0].lf);
      EXPECT_EQ(spectra[i].hf, spectra[0].hf);
    }
  }
}

TEST(Spectrum, OneFrequencyIsTheMaximumFrequencyAlone) {
  const RRSeries s(100, 0);
  SpectrumParams settings;
  settings.frequencyCount = 1;
  Spectrum spectrum;
  spectrum.Pass(Rhyth::kChangeSpectrum, s.rr.data(), s.t.data(), s.n(), settings);
  EXPECT_EQ(spectrum.df, 0.5);
  ASSERT_EQ(spectrum.power.GetCount(), 1u);
  EXPECT_EQ(spectrum.Grid().AngularFrequency(0), 6.283185307179586 * 0.5);
  // The powers are those of any grid.
  Spectrum fine;
  fine.Pass(Rhyth::kChangeSpectrum, s.rr.data(), s.t.data(), s.n(), SpectrumParams());
  EXPECT_EQ(spectrum.total, fine.total);
}

// A line fitted through two intervals leaves nothing: fewer than three have no spectrum, its
// powers undefined and no periodogram to draw.
TEST(Spectrum, FewerThanThreeIntervalsHaveNoSpectrum) {
  const RRSeries s(100, 0);
  SpectrumParams settings;
  for (DWORD n : {0u, 1u, 2u, 3u}) {
    Spectrum spectrum;
    spectrum.Pass(Rhyth::kChangeSpectrum, s.rr.data(), s.t.data(), s.n(), settings);
    EXPECT_TRUE(spectrum.Pass(Rhyth::kChangeSpectrum, s.rr.data(), s.t.data(), n, settings));
    for (double p : {spectrum.total, spectrum.vlf, spectrum.lf, spectrum.hf,
                     spectrum.highestShown, spectrum.coverage}) {
      EXPECT_EQ(std::isnan(p), n < 3) << n;
    }
    EXPECT_EQ(spectrum.power.GetCount(), n < 3 ? 0u : 500u) << n;
    EXPECT_EQ(spectrum.df, n < 3 ? 0.0 : 0.001) << n;
  }
}

// Where the intervals cover less than half of the span of their beats the gaps, not the
// rhythm, would shape the density: there is none, and no power. At half there is.
TEST(Spectrum, IntervalsCoveringLessThanHalfOfTheirSpanHaveNoDensity) {
  for (const double start : {0.0, 70000.0}) {
    for (const std::size_t beats : {60u, 3000u}) {
      const RRSeries whole(beats, start);
      for (const std::size_t kept : {2u, 3u}) {
        SCOPED_TRACE(testing::Message() << beats << " from " << start << ", one in " << kept);
        RRSeries s = whole;
        s.rr.clear();
        s.t.clear();
        for (std::size_t i = 0; i < whole.rr.size(); i += kept) {
          s.rr.push_back(whole.rr[i]);
          s.t.push_back(whole.t[i]);
        }
        Spectrum spectrum;
        spectrum.Pass(Rhyth::kChangeSpectrum, s.rr.data(), s.t.data(), s.n(), SpectrumParams());
        const bool covered = kept == 2;
        ASSERT_EQ(spectrum.coverage >= Rhyth::kLeastCoverageForPowers, covered);
        ASSERT_EQ(spectrum.power.GetCount(), 500u);
        const auto finite = std::count_if(spectrum.power.begin(), spectrum.power.end(),
                                           [](double p) { return std::isfinite(p); });
        EXPECT_EQ(finite > 0, covered) << finite;
        EXPECT_EQ(std::isnan(spectrum.total), !covered);
      }
    }
  }
}

TEST(Spectrum, NoSpectrumFlagOrNoFrequenciesLeaveTheBlockAsItWas) {
  const RRSeries s(100, 0);
  SpectrumParams settings;
  Spectrum spectrum;
  spectrum.Pass(Rhyth::kChangeSpectrum, s.rr.data(), s.t.data(), s.n(), settings);
  const double total = spectrum.total;
  const double first = spectrum.power[0];

  EXPECT_FALSE(spectrum.Pass(0xFFFFFF00, s.rr.data(), s.t.data(), s.n(), settings));
  EXPECT_EQ(spectrum.total, total);

  // Without frequencies the grid keeps its density; the powers, which no grid holds, are those
  // of the series analysed.
  Spectrum fifty;
  fifty.Pass(Rhyth::kChangeSpectrum, s.rr.data(), s.t.data(), 50, settings);
  settings.frequencyCount = 0;
  spectrum.Pass(Rhyth::kChangeSpectrum, s.rr.data(), s.t.data(), 50, settings);
  EXPECT_EQ(spectrum.df, 0.001);
  EXPECT_EQ(spectrum.power[0], first);
  EXPECT_EQ(spectrum.total, fifty.total);
  EXPECT_NE(spectrum.total, total);
}

}  // namespace

// The shares and the ratio formed from the band powers are defined only where every power they
// are formed from is: the percentages where Total is (which holds every band), the normalised
// units and LF/HF where both LF and HF are; a whole of no power at all defines none.
TEST(PowerShares, AreDefinedOnlyWhereThePowersTheyAreFormedFromAre) {
  const double u = Rhyth::kUndefinedFigure;
  const struct {
    const char* name;
    double total, vlf, lf, hf;
    bool percents, normalised, ratio;
  } cases[] = {
      {"every power", 10, 2, 3, 4, true, true, true},
      {"HF undefined, Total too", u, 2, 3, u, false, false, false},
      {"LF undefined, Total too", u, 2, u, 4, false, false, false},
      {"LF and HF undefined", u, 2, u, u, false, false, false},
      {"no power at all", 0, 0, 0, 0, false, false, false},
      {"no HF power", 10, 2, 3, 0, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Spectrum s;
    s.total = c.total;
    s.vlf = c.vlf;
    s.lf = c.lf;
    s.hf = c.hf;
    const Rhyth::PowerShares shares = Rhyth::SharesOf(s);
    for (const double percent : {shares.vlfPercent, shares.lfPercent, shares.hfPercent}) {
      EXPECT_EQ(std::isnan(percent), !c.percents);
    }
    for (const double normalised : {shares.lfNormalised, shares.hfNormalised}) {
      EXPECT_EQ(std::isnan(normalised), !c.normalised);
    }
    EXPECT_EQ(std::isnan(shares.lfToHf), !c.ratio);
    if (c.percents) {
      EXPECT_DOUBLE_EQ(shares.lfPercent, 100 * c.lf / c.total);
    }
    if (c.normalised) {
      EXPECT_DOUBLE_EQ(shares.lfNormalised, 100 * c.lf / (c.total - c.vlf));
      EXPECT_DOUBLE_EQ(shares.hfNormalised, 100 * c.hf / (c.total - c.vlf));
    }
  }
}
