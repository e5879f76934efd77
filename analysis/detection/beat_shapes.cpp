#include "analysis/detection/beat_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace Rhyth {

namespace {

// A shape follows the last this many of its beats: slowly enough that noise averages out,
// quickly enough to follow a complex that changes over minutes.
constexpr uint32_t kShapeMemory = 16;
// A record rarely holds more shapes than this at once (the dominant one, a few ectopic ones);
// the shape met least recently makes way for a new one.
constexpr std::size_t kMostShapes = 6;
// A shape's form is weighed for where its main wave lies once every this many beats it learns:
// a small part of its memory.
constexpr uint32_t kFormWeighedEvery = kShapeMemory / 4;
// A shape is taken for one once this many beats have shown it.
constexpr uint32_t kEstablished = 3;
// A complex fits a shape it correlates with this well or better, and is taken into it from
// this much on: a noisier beat is marked by the shape but does not blur it.
constexpr double kSameShape = 0.8;
constexpr double kClearFit = 0.9;
// Two shapes fit a complex about as closely where the one's misfit (1 - correlation) is at most
// this many times the other's: as far apart as noise sets two fits of one form, while a complex
// fits the shape of its own form several times more closely than that of another form it
// resembles.
constexpr double kAboutAsClose = 3.0;

// The samples of a span less their mean and their linear trend: what is left is the complex's
// form, whatever the baseline under it does.
struct Detrended {
  double mean;
  double slope;   // per sample, about the span's centre
  double spread;  // the sum of the squares left
};

// Of `n` values, from their sum, the sum of their squares and their moment about the middle one.
// Always inlined: the vectorised loop that takes it is built with options of its own.
[[gnu::always_inline]] inline Detrended FromSums(double sum, double squares, double moment,
                                                 std::size_t n) {
  const double h = double(n / 2);
  // The sum of the squared offsets from the centre, -h to h.
  const double offsets = h * (h + 1.0) * (2.0 * h + 1.0) / 3.0;
  const double slope = offsets > 0.0 ? moment / offsets : 0.0;
  const double left = squares - sum * sum / double(n) - slope * moment;
  return {sum / double(n), slope, 0.0 < left ? left : 0.0};
}

Detrended Detrend(std::span<const float> y) {
  const double h = double(y.size() / 2);
  double sum = 0.0, moment = 0.0, squares = 0.0;
  for (std::size_t k = 0; k < y.size(); ++k) {
    const double v = y[k];
    sum += v;
    moment += (double(k) - h) * v;
    squares += v * v;
  }
  return FromSums(sum, squares, moment, y.size());
}

// Four doubles, handled as one in vector registers.
using Doubles = double __attribute__((vector_size(4 * sizeof(double))));

// The sums of the products of the runs of `n` values from each of a[0] to a[7] with the same
// `b`, into out[0] to out[7]. Each is summed in four interleaved partial sums, of the products
// k = j mod 4 for each j, which the processor can work on side by side, and the eight share
// each of b's values: the search takes them for every shape at every centre. Built for
// processors with AVX2 and for any other, chosen when the program loads; products and sums are
// never fused, so the results are the same.
__attribute__((target_clones("avx2", "default"), optimize("fp-contract=off")))
void EightDots(const double* a, const float* b, std::size_t n, double* out) {
  Doubles low[4] = {}, high[4] = {};
  std::size_t k = 0;
  for (; k + 4 <= n; k += 4) {
    for (std::size_t j = 0; j < 4; ++j) {
      const double bk = b[k + j];
      Doubles lower, upper;
      std::memcpy(&lower, a + k + j, sizeof lower);
      std::memcpy(&upper, a + k + j + 4, sizeof upper);
      low[j] += lower * bk;
      high[j] += upper * bk;
    }
  }
  for (; k < n; ++k) {
    const double bk = b[k];
    Doubles lower, upper;
    std::memcpy(&lower, a + k, sizeof lower);
    std::memcpy(&upper, a + k + 4, sizeof upper);
    low[0] += lower * bk;
    high[0] += upper * bk;
  }
  const Doubles lows = (low[0] + low[1]) + (low[2] + low[3]);
  const Doubles highs = (high[0] + high[1]) + (high[2] + high[3]);
  std::memcpy(out, &lows, sizeof lows);
  std::memcpy(out + 4, &highs, sizeof highs);
}

// The spreads of the runs of `n` points from each of the first `runs` points, the sums of their
// squares once their mean and trend are taken out, from the running sums before each point (of
// the numbers, their squares and their moments about the first point, and the count of NaN
// points): 0 where one of the run's points is NaN. Built for processors with AVX2 and for any
// other, chosen when the program loads; nothing is fused and nothing traps, so that the compiler
// takes four runs at a time, and the results are the same.
__attribute__((target_clones("avx2", "default"), optimize("fp-contract=off", "no-trapping-math")))
void RunSpreads(const double* sum, const double* squares, const double* moment,
                const double* gaps, std::size_t n, std::size_t runs, double* out) {
  for (std::size_t i = 0; i < runs; ++i) {
    const double s = sum[i + n] - sum[i];
    // About the run's middle point, the (i + n / 2)-th.
    const double m = (moment[i + n] - moment[i]) - double(int32_t(i + n / 2)) * s;
    const double spread = FromSums(s, squares[i + n] - squares[i], m, n).spread;
    out[i] = gaps[i + n] == gaps[i] ? spread : 0.0;
  }
}

// The samples of a stretch at a spacing, with running sums over them, so that each of the runs
// of them that a complex is compared over has its mean, trend and spread at the cost of a few
// subtractions: the runs of neighbouring centres share all their points but one.
class PointRun {
 public:
  // The points of the runs of `n` points from each of the first `runs`, from `first` on, as
  // many as the stretch holds, and zeros after them up to whole blocks of eight runs, so that
  // the products may be taken eight runs at a time.
  PointRun(std::span<const float> x, std::size_t first, std::size_t step, std::size_t runs,
           std::size_t n);

  // All the points, NaN ones too, and the zeros after them.
  std::span<const double> Values() const { return m_values; }
  // The norm of each run's points with their mean and trend taken out: 0 where the stretch does
  // not hold them all, one is NaN, or they have no spread.
  std::span<const double> Norms() const { return m_norms; }

 private:
  // The points held, with the running sums before each, and the zeros after them.
  void Sum(std::span<const float> x, std::size_t first, std::size_t step);
  // The norms of the runs of `n` points.
  void TakeNorms(std::size_t n);

  std::size_t m_held = 0;  // the points the stretch holds
  // One allocation for them all, each value written once: the search takes a run for every
  // complex.
  std::unique_ptr<double[]> m_store;
  std::span<double> m_values;  // as the products take them
  // Of the points before each: the sum of the numbers, of their squares, their moment about the
  // first point, and the NaN points.
  std::span<double> m_sum, m_squares, m_moment, m_gaps;
  std::span<double> m_norms;
};

PointRun::PointRun(std::span<const float> x, std::size_t first, std::size_t step,
                   std::size_t runs, std::size_t n) {
  const std::size_t count = runs + n - 1;
  m_held = first < x.size() ? std::min(count, (x.size() - first + step - 1) / step) : 0;
  const std::size_t values = std::max(m_held, (runs + 7) / 8 * 8 + n - 1), sums = m_held + 1;
  m_store = std::make_unique_for_overwrite<double[]>(values + 4 * sums + runs);
  const std::span<double> store(m_store.get(), values + 4 * sums + runs);
  m_values = store.first(values);
  m_sum = store.subspan(values, sums);
  m_squares = store.subspan(values + sums, sums);
  m_moment = store.subspan(values + 2 * sums, sums);
  m_gaps = store.subspan(values + 3 * sums, sums);
  m_norms = store.subspan(values + 4 * sums, runs);
  Sum(x, first, step);
  TakeNorms(n);
}

void PointRun::Sum(std::span<const float> x, std::size_t first, std::size_t step) {
  double sum = 0.0, squares = 0.0, moment = 0.0, gaps = 0.0;
  m_sum[0] = m_squares[0] = m_moment[0] = m_gaps[0] = 0.0;
  for (std::size_t j = 0; j < m_held; ++j) {
    const float v = x[first + j * step];
    if (std::isnan(v)) {
      ++gaps;
    } else {
      sum += v;
      squares += double(v) * v;
      moment += double(j) * v;
    }
    m_values[j] = double(v);
    m_sum[j + 1] = sum;
    m_squares[j + 1] = squares;
    m_moment[j + 1] = moment;
    m_gaps[j + 1] = gaps;
  }
  std::fill(m_values.begin() + std::ptrdiff_t(m_held), m_values.end(), 0.0);
}

void PointRun::TakeNorms(std::size_t n) {
  const std::size_t whole = m_held >= n ? std::min(m_norms.size(), m_held - n + 1) : 0;
  RunSpreads(m_sum.data(), m_squares.data(), m_moment.data(), m_gaps.data(), n, whole,
             m_norms.data());
  for (std::size_t i = 0; i < whole; ++i) {
    m_norms[i] = m_norms[i] > 0.0 ? std::sqrt(m_norms[i]) : 0.0;
  }
  std::fill(m_norms.begin() + std::ptrdiff_t(whole), m_norms.end(), 0.0);
}

}  // namespace

// A complex's form, low-pass filtered as the search sees it, is drawn well by kPointsAside points
// on either side of its mark.
BeatShapes::BeatShapes(std::size_t halfLength)
    : m_halfLength(halfLength),
      m_step(std::max<std::size_t>(1, halfLength / kPointsAside)),
      m_points(halfLength / m_step) {}

std::optional<std::span<const float>> BeatShapes::Gather(std::span<const float> x,
                                                         std::size_t centre,
                                                         Points& points) const {
  const std::size_t reach = m_points * m_step, count = 2 * m_points + 1;
  if (m_points == 0 || centre < reach || centre + reach >= x.size()) return std::nullopt;
  for (std::size_t k = 0; k < count; ++k) {
    points[k] = x[centre - reach + k * m_step];
    if (std::isnan(points[k])) return std::nullopt;
  }
  return std::span<const float>(points.data(), count);
}

BeatShapes::Candidates BeatShapes::Recognise(std::span<const float> x, std::size_t from,
                                             std::size_t to) const {
  // Each shape's best place on the complex.
  std::array<std::optional<Alignment>, kMostShapes> fits;
  const std::size_t reach = m_points * m_step, count = 2 * m_points + 1;
  if (m_points == 0 || m_shapes.empty() || to <= from) return {};
  // Centres too near the stretch's start for a shape's span are passed over.
  const std::size_t start = std::max(from, reach);
  const std::size_t centres = to > start ? (to - start + m_step - 1) / m_step : 0;
  const PointRun run(x, start - reach, m_step, centres, count);
  const std::span<const double> norms = run.Norms();
  // Each shape over eight centres at a time: the pattern has neither mean nor trend, so the
  // complex's own drop out of the product.
  const std::span<const double> values = run.Values();
  std::array<double, 8> dots;
  for (std::size_t s = 0; s < m_shapes.size(); ++s) {
    for (std::size_t i = 0; i < centres; i += dots.size()) {
      EightDots(values.data() + i, m_shapes[s].pattern.data(), count, dots.data());
      for (std::size_t c = 0; c < dots.size() && i + c < centres; ++c) {
        if (!(norms[i + c] > 0.0)) continue;
        const double r = dots[c] / norms[i + c];
        const std::size_t centre = start + (i + c) * m_step;
        if (!fits[s] || r > fits[s]->correlation) fits[s] = Alignment{centre, s, r, r >= kClearFit};
      }
    }
  }
  Candidates best;
  std::optional<Alignment> closest;
  const auto beats = [&](const std::optional<Alignment>& fit) {
    return m_shapes[fit->shape].beats;
  };
  // The shapes that several beats have shown and that the complex resembles clearly.
  std::array<const Alignment*, kMostShapes> clear{};
  std::size_t clearCount = 0;
  for (const std::optional<Alignment>& fit : fits) {
    if (!fit) continue;
    if (beats(fit) < kEstablished) {
      if (fit->clear) best.tentative.push_back(*fit);
    } else if (fit->clear) {
      clear[clearCount++] = &*fit;
    } else if (fit->correlation >= kSameShape) {
      if (!closest || fit->correlation > closest->correlation) closest = fit;
    }
  }
  // Of those, the one most beats have shown among those about as close as the closest. Rounding
  // may leave a perfect fit's correlation a little above 1: no misfit is below none.
  const auto misfit = [](const Alignment& fit) { return std::max(0.0, 1.0 - fit.correlation); };
  double closestMisfit = 1.0;
  for (std::size_t k = 0; k < clearCount; ++k) {
    closestMisfit = std::min(closestMisfit, misfit(*clear[k]));
  }
  for (std::size_t k = 0; k < clearCount; ++k) {
    const Alignment& fit = *clear[k];
    const bool moreBeats = !best.established || m_shapes[fit.shape].beats >
                                                    m_shapes[best.established->shape].beats;
    if (moreBeats && misfit(fit) <= kAboutAsClose * closestMisfit) best.established = fit;
  }
  if (!best.established) best.established = closest;
  std::sort(best.tentative.begin(), best.tentative.end(),
            [](const Alignment& a, const Alignment& b) { return a.correlation > b.correlation; });
  return best;
}

bool BeatShapes::AnyEstablished() const {
  return std::any_of(m_shapes.begin(), m_shapes.end(),
                     [](const Shape& shape) { return shape.beats >= kEstablished; });
}

void BeatShapes::Learn(std::span<const float> x, const Deflection& deflection,
                       std::optional<std::size_t> shape) {
  Points points;
  const std::optional<std::span<const float>> y = Gather(x, deflection.index, points);
  if (!y) return;
  if (!shape) {
    if (m_shapes.size() < kMostShapes) {
      m_shapes.emplace_back();
      shape = m_shapes.size() - 1;
    } else {
      // A shape that few beats have shown makes way first, then the one met longest ago.
      shape = std::size_t(std::min_element(m_shapes.begin(), m_shapes.end(),
                                           [](const Shape& a, const Shape& b) {
                                             const bool aFew = a.beats < kEstablished;
                                             const bool bFew = b.beats < kEstablished;
                                             if (aFew != bFew) return aFew;
                                             return a.lastUsed < b.lastUsed;
                                           }) -
                          m_shapes.begin());
    }
    m_shapes[*shape] = Shape{std::vector<float>(y->begin(), y->end()), {}, deflection.up, 0, 0};
  } else {
    Shape& known = m_shapes[*shape];
    const float weight = 1.0f / float(std::min(known.beats + 1, kShapeMemory));
    for (std::size_t k = 0; k < y->size(); ++k) {
      known.average[k] += ((*y)[k] - known.average[k]) * weight;
    }
  }
  Shape& learnt = m_shapes[*shape];
  ++learnt.beats;
  learnt.lastUsed = ++m_clock;
  // The form the shape follows changes over many beats: weighed at every few it learns.
  if (learnt.beats % kFormWeighedEvery == 0) FollowForm(learnt);
  Renew(learnt);
}

// A shape's form may change over its beats (the QS complexes of a lead turning RS as the
// heart's axis shifts). Where the form it has learnt has its main wave, by the rule that marks a
// new complex and with its own mark weighing a third more, on a deflection pointing the other
// way than its mark, the mark moves to that wave: its beats are marked where their own form is.
// The learnt form is the average of many beats: noise that tips one complex's waves does not
// move it.
void BeatShapes::FollowForm(Shape& shape) const {
  const std::vector<float>& average = shape.average;
  const float level = LevelAround(average);
  const std::vector<Deflection> deflections = FindDeflections(average, level, 0, average.size());
  // The deflection the shape is marked on: the one of its direction nearest its centre.
  std::optional<std::size_t> marked;
  const auto distance = [&](std::size_t index) {
    return index > m_points ? index - m_points : m_points - index;
  };
  for (const Deflection& d : deflections) {
    if (d.up == shape.up && (!marked || distance(d.index) < distance(*marked))) marked = d.index;
  }
  const std::optional<std::size_t> main =
      MainWave(average, level, deflections, m_points / 2, marked);
  if (!main) return;
  const auto wave = std::find_if(deflections.begin(), deflections.end(),
                                 [&](const Deflection& d) { return d.index == *main; });
  if (wave->up == shape.up) return;
  // The average moved so that the main wave lies at its centre; the points it moves in from
  // beyond its ends hold the end's value.
  const auto shift = std::ptrdiff_t(*main) - std::ptrdiff_t(m_points);
  const auto last = std::ptrdiff_t(average.size()) - 1;
  std::vector<float> moved(average.size());
  for (std::ptrdiff_t k = 0; k <= last; ++k) {
    moved[std::size_t(k)] = average[std::size_t(std::clamp<std::ptrdiff_t>(k + shift, 0, last))];
  }
  shape.average = std::move(moved);
  shape.up = wave->up;
}

void BeatShapes::Renew(Shape& shape) const {
  const std::vector<float>& a = shape.average;
  const Detrended d = Detrend(a);
  const double norm = std::sqrt(d.spread);
  const double h = double(m_points);
  shape.pattern.resize(a.size());
  for (std::size_t k = 0; k < a.size(); ++k) {
    const double v = a[k] - d.mean - d.slope * (double(k) - h);
    shape.pattern[k] = norm > 0.0 ? float(v / norm) : 0.0f;
  }
}

}  // namespace Rhyth
