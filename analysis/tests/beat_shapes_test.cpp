// Which shape a complex is taken for where two shapes that several beats have shown both fit it
// clearly: an RS form marked on its R wave, shown by more beats, and a form with a deeper S wave
// marked on its S wave. A complex drawn between the two forms fits both; it is taken for the
// shape more beats have shown while its misfit to that shape (1 - correlation) is within three
// times its misfit to the other, and for the other, closer shape beyond that.
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <vector>

#include "analysis/detection/beat_shapes.h"

namespace RhythTest::BeatShapesTest {
namespace {

using Rhyth::BeatShapes;
using Rhyth::Deflection;

constexpr std::size_t kHalf = 20;     // samples on either side of a shape's mark
constexpr std::size_t kLength = 120;  // of the stretch a complex lies in
constexpr std::size_t kR = 50;        // where the R wave peaks in it
constexpr std::size_t kS = kR + 6;    // and the S wave

std::vector<float> Form(double r, double s) {
  std::vector<float> x(kLength);
  for (std::size_t i = 0; i < kLength; ++i) {
    const double toR = (double(i) - double(kR)) / 3.0, toS = (double(i) - double(kS)) / 3.0;
    x[i] = float(r * std::exp(-0.5 * toR * toR) + s * std::exp(-0.5 * toS * toS));
  }
  return x;
}

// The samples within kHalf of `centre`, less their mean and linear trend, to unit length.
std::vector<double> Pattern(const std::vector<float>& x, std::size_t centre) {
  const double n = 2.0 * kHalf + 1.0;
  double mean = 0.0, moment = 0.0, offsets = 0.0;
  for (std::size_t k = 0; k <= 2 * kHalf; ++k) {
    const double v = x[centre - kHalf + k], at = double(k) - double(kHalf);
    mean += v / n;
    moment += at * v;
    offsets += at * at;
  }
  std::vector<double> p(2 * kHalf + 1);
  double norm = 0.0;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const double at = double(k) - double(kHalf);
    p[k] = x[centre - kHalf + k] - mean - moment / offsets * at;
    norm += p[k] * p[k];
  }
  for (double& v : p) v /= std::sqrt(norm);
  return p;
}

// How closely the best placed of the form's pattern fits the complex.
double BestFit(const std::vector<double>& form, const std::vector<float>& complex) {
  double best = -1.0;
  for (std::size_t centre = kHalf; centre + kHalf < kLength; ++centre) {
    const std::vector<double> p = Pattern(complex, centre);
    double dot = 0.0;
    for (std::size_t k = 0; k < p.size(); ++k) dot += p[k] * form[k];
    best = std::max(best, dot);
  }
  return best;
}

TEST(BeatShapes, AComplexOfTwoClearFitsIsTheMostShownShapesWhileAboutAsCloseToIt) {
  const std::vector<float> shown = Form(1.0, -0.7), deeper = Form(0.55, -1.0);
  BeatShapes shapes(kHalf);
  shapes.Learn(shown, Deflection{kR, 1.0f, true}, std::nullopt);
  for (int beat = 1; beat < 5; ++beat) shapes.Learn(shown, Deflection{kR, 1.0f, true}, 0);
  shapes.Learn(deeper, Deflection{kS, 1.0f, false}, std::nullopt);
  for (int beat = 1; beat < 3; ++beat) shapes.Learn(deeper, Deflection{kS, 1.0f, false}, 1);
  ASSERT_EQ(shapes.Count(), 2u);
  const std::vector<double> shownPattern = Pattern(shown, kR), deeperPattern = Pattern(deeper, kS);
  // The complex a share `mix` of the way from the first form to the second, and its misfit to
  // the first over its misfit to the second.
  const auto complexAt = [&](double mix) {
    std::vector<float> x(kLength);
    for (std::size_t i = 0; i < kLength; ++i) x[i] = float((1.0 - mix) * shown[i] + mix * deeper[i]);
    return x;
  };
  const auto misfits = [&](double mix) {
    const std::vector<float> x = complexAt(mix);
    return (1.0 - BestFit(shownPattern, x)) / (1.0 - BestFit(deeperPattern, x));
  };
  for (const double ratio : {2.85, 3.15}) {
    SCOPED_TRACE(testing::Message() << "misfits " << ratio << " to 1");
    double low = 0.5, high = 0.75;  // the ratio grows with the share
    for (int step = 0; step < 40; ++step) {
      const double mid = 0.5 * (low + high);
      (misfits(mid) < ratio ? low : high) = mid;
    }
    const std::vector<float> complex = complexAt(low);
    ASSERT_GE(BestFit(shownPattern, complex), 0.9);  // both clear fits
    const BeatShapes::Candidates fits = shapes.Recognise(complex, kHalf, kLength - kHalf);
    ASSERT_TRUE(fits.established);
    EXPECT_TRUE(fits.established->clear);
    EXPECT_EQ(fits.established->shape, ratio < 3.0 ? 0u : 1u);
  }
}

// A complex drawn exactly as the forms are, with no noise, is taken for its own form's shape,
// however rounding leaves a perfect fit's correlation about 1.
TEST(BeatShapes, AComplexDrawnAsItsFormIsItsShapes) {
  for (const double scale : {0.3, 1.0, 2.5}) {
    const std::vector<float> shown = Form(scale, -0.7 * scale), deeper = Form(0.55 * scale, -scale);
    BeatShapes shapes(kHalf);
    shapes.Learn(shown, Deflection{kR, 1.0f, true}, std::nullopt);
    for (int beat = 1; beat < 5; ++beat) shapes.Learn(shown, Deflection{kR, 1.0f, true}, 0);
    shapes.Learn(deeper, Deflection{kS, 1.0f, false}, std::nullopt);
    for (int beat = 1; beat < 3; ++beat) shapes.Learn(deeper, Deflection{kS, 1.0f, false}, 1);
    for (const std::size_t shape : {0u, 1u}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", shape " << shape);
      const BeatShapes::Candidates fits =
          shapes.Recognise(shape == 0 ? shown : deeper, kHalf, kLength - kHalf);
      ASSERT_TRUE(fits.established);
      EXPECT_EQ(fits.established->shape, shape);
    }
  }
}

}  // namespace
}  // namespace RhythTest::BeatShapesTest
