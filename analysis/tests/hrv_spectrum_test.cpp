#include "analysis/engine/hrv_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/settings/change_flags.h"
#include "analysis/engine/linear_fit.h"
#include "analysis/engine/lomb_scargle.h"
#include "analysis/engine/periodogram_sums.h"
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
  // At ω = fl(π/2) on times -1, 0, 0, 1, CS and CC - SS are both exactly 0.
  const double t[] = {-1, 0, 0, 1};
  const double y[] = {1, 2, 2, 5};
  const FrequencyGrid grid{0.25, 1, 1};
  const Rhyth::PeriodogramSums sums = Rhyth::ComputePeriodogramSums(t, y, 4, grid);
  ASSERT_EQ(sums.cs[0], 0.0);
  ASSERT_EQ(sums.cc[0] - sums.ss[0], 0.0);
  double power = NAN;
  Rhyth::LombScarglePeriodogram(0, t, y, 4, grid, &power);
  EXPECT_TRUE(std::isfinite(power));
  EXPECT_GT(power, 0.0);
}

// Times counted from an origin give the sums of the times shifted by it, to the bit, for any
// number of samples (whole groups of lanes and the rest) and any origin.
TEST(PeriodogramSums, TimesFromAnOriginAreTheShiftedTimes) {
  const FrequencyGrid grid{0.003, 1, 97};
  for (const DWORD n : {1u, 4u, 7u, 301u}) {
    for (const double origin : {0.0, 0.37, 43210.5}) {
      std::vector<double> t(n), shifted(n), z(n);
      for (DWORD i = 0; i < n; ++i) {
        t[i] = 40000.0 + 0.83 * i + 0.01 * std::sin(double(i));
        shifted[i] = t[i] - origin;
        z[i] = std::cos(0.7 * i);
      }
      const Rhyth::PeriodogramSums a = Rhyth::ComputePeriodogramSums(t.data(), z.data(), n, grid, origin);
      const Rhyth::PeriodogramSums b = Rhyth::ComputePeriodogramSums(shifted.data(), z.data(), n, grid);
      EXPECT_TRUE(a.yc == b.yc && a.ys == b.ys && a.cc == b.cc && a.ss == b.ss && a.cs == b.cs)
          << n << " from " << origin;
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

// A periodogram of 1 everywhere, so that band sums count grid points.
void MakeFlat(Spectrum& s, double df, DWORD count) {
  s.df = df;
  s.first = 1;
  s.power.SetSize(count);
  for (double& p : s.power) p = 1;
}

// Band edges of every species preset (on the grid and off it), the defaults on a grid they miss,
// and joined custom bands that start above 0.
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

// The band of grid frequency k·df (k from 1), found apart from the engine: 0 to 2 for VLF to HF,
// -1 for none. Each band holds its low edge and not its high edge, but HF holds its top.
int BandOfGridPoint(const BandCase& c, DWORD k) {
  const double df = c.maxFrequency / c.count;
  double steps[4];
  for (int i = 0; i < 4; ++i) {
    // An edge that is a whole number of steps up to rounding lies on the grid.
    steps[i] = c.edges[i] / df;
    if (std::fabs(steps[i] - std::round(steps[i])) < 1e-6) steps[i] = std::round(steps[i]);
  }
  if (k < steps[0] || k > steps[3]) return -1;
  if (k < steps[1]) return 0;
  if (k < steps[2]) return 1;
  return 2;
}

// Of a flat periodogram of 1: the number of grid points a band sums.
double Band(const Spectrum& s, const BandCase& c, int band) {
  const auto top = band == 2 ? Spectrum::Top::kIncluded : Spectrum::Top::kExcluded;
  return s.BandPower(c.edges[band], c.edges[band + 1], top) / s.df;
}

TEST(Spectrum, EveryGridFrequencyCountsInTheOneBandItLiesIn) {
  for (const BandCase& c : kBandCases) {
    Spectrum s;
    MakeFlat(s, c.maxFrequency / c.count, c.count);
    for (double& p : s.power) p = 0;
    for (DWORD k = 1; k <= c.count; ++k) {
      s.power[k - 1] = 1;
      const int expected = BandOfGridPoint(c, k);
      for (int band = 0; band < 3; ++band) {
        ASSERT_NEAR(Band(s, c, band), band == expected ? 1.0 : 0.0, 1e-9)
            << c.maxFrequency << " Hz in " << c.count << ", point " << k << ", band " << band;
      }
      ASSERT_NEAR(s.BandPower(0, c.maxFrequency, Spectrum::Top::kIncluded) / s.df, 1.0, 1e-9)
          << c.maxFrequency << " Hz in " << c.count << ", point " << k;
      s.power[k - 1] = 0;
    }
  }
}

TEST(Spectrum, DefaultBandsSumTheirGridPoints) {
  Spectrum s;
  MakeFlat(s, 0.001, 500);
  const auto points = [&](double lo, double hi, Spectrum::Top top) {
    return s.BandPower(lo, hi, top) / s.df;
  };
  EXPECT_NEAR(points(0.0, 0.04, Spectrum::Top::kExcluded), 39, 1e-9);    // 1 .. 39
  EXPECT_NEAR(points(0.04, 0.15, Spectrum::Top::kExcluded), 110, 1e-9);  // 40 .. 149
  EXPECT_NEAR(points(0.15, 0.45, Spectrum::Top::kIncluded), 301, 1e-9);  // 150 .. 450
  EXPECT_NEAR(points(0.0, 0.5, Spectrum::Top::kIncluded), 500, 1e-9);    // 1 .. 500
  EXPECT_EQ(Spectrum{}.BandPower(0, 0.5, Spectrum::Top::kIncluded), 0.0);
}

// VLF, LF and HF of a real spectrum, with the power above HF, make up the total; so the bands'
// shares of it add to 100 % at most. The beats come fast enough for every grid to lie below
// the highest frequency they show.
TEST(Spectrum, TheBandsNeverSumToMoreThanTheTotal) {
  for (const BandCase& c : kBandCases) {
    const RRSeries series(600, 0, 1, 0.4 / c.maxFrequency);
    SpectrumParams settings;
    settings.maxFrequency = c.maxFrequency;
    settings.frequencyCount = c.count;
    double* edges[6] = {&settings.vlfLow, &settings.vlfHigh, &settings.lfLow,
                        &settings.lfHigh, &settings.hfLow,   &settings.hfHigh};
    for (int i = 0; i < 6; ++i) *edges[i] = c.edges[(i + 1) / 2];
    Spectrum s;
    s.Pass(Rhyth::kChangeSpectrum, series.rr.data(), series.t.data(), series.n(), settings);
    ASSERT_GT(s.highestShown, c.maxFrequency);
    double outside = 0;
    for (DWORD k = 1; k <= c.count; ++k) {
      if (BandOfGridPoint(c, k) < 0) outside += s.df * s.power[k - 1];
    }
    ASSERT_GT(s.lf, 0.0);
    EXPECT_NEAR(s.vlf + s.lf + s.hf + outside, s.total, 1e-12 * s.total) << c.maxFrequency;
    EXPECT_LE(100 * s.vlf / s.total + 100 * s.lf / s.total + 100 * s.hf / s.total, 100 + 1e-9)
        << c.maxFrequency;
    EXPECT_LE(100 * s.lf / (s.total - s.vlf) + 100 * s.hf / (s.total - s.vlf), 100 + 1e-9)
        << c.maxFrequency;
  }
}

TEST(Spectrum, PassIntegratesTheDensityOverEachBand) {
  const RRSeries s(400, 100);
  SpectrumParams settings;
  Spectrum spectrum;
  ASSERT_TRUE(spectrum.Pass(Rhyth::kChangeSpectrum, s.rr.data(), s.t.data(), s.n(), settings));
  EXPECT_EQ(spectrum.df, 0.001);
  EXPECT_EQ(spectrum.first, 1);
  ASSERT_EQ(spectrum.power.GetCount(), 500u);
  double sum = 0, vlf = 0;
  for (DWORD j = 0; j < 500; ++j) {
    sum += spectrum.power[j];
    if (j < 39) vlf += spectrum.power[j];  // 0.001 up to, not including, 0.04 Hz
  }
  EXPECT_NEAR(spectrum.total, 0.001 * sum, 1e-12 * spectrum.total);
  EXPECT_NEAR(spectrum.vlf, 0.001 * vlf, 1e-12 * spectrum.vlf);
  EXPECT_GT(spectrum.lf, 0.0);
  EXPECT_GT(spectrum.hf, 0.0);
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
  EXPECT_NEAR(spectrum.total, 0.5 * spectrum.power[0], 1e-15);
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

  // Without frequencies the grid keeps its density, and the bands their powers over it.
  settings.frequencyCount = 0;
  spectrum.Pass(Rhyth::kChangeSpectrum, s.rr.data(), s.t.data(), 50, settings);
  EXPECT_EQ(spectrum.df, 0.001);
  EXPECT_EQ(spectrum.power[0], first);
  EXPECT_EQ(spectrum.total, total);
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
