#include "analysis/detection/beat_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Rhyth {

namespace {

// A shape follows the last this many of its beats: slowly enough that noise averages out,
// quickly enough to follow a complex that changes over minutes.
constexpr uint32_t kShapeMemory = 16;
// A record rarely holds more shapes than this at once (the dominant one, a few ectopic ones);
// the shape met least recently makes way for a new one.
constexpr std::size_t kMostShapes = 6;
// A shape is taken for one once this many beats have shown it.
constexpr uint32_t kEstablished = 3;

constexpr double kNoFit = std::numeric_limits<double>::quiet_NaN();


// The samples of a span less their mean and their linear trend: what is left is the complex's
// form, whatever the baseline under it does.
struct Detrended {
  double mean;
  double slope;   // per sample, about the span's centre
  double spread;  // the sum of the squares left
};

Detrended Detrend(std::span<const float> y) {
  const double h = double(y.size() / 2);
  double sum = 0.0, moment = 0.0, squares = 0.0;
  for (std::size_t k = 0; k < y.size(); ++k) {
    const double v = y[k];
    sum += v;
    moment += (double(k) - h) * v;
    squares += v * v;
  }
  // The sum of the squared offsets from the centre, -h to h.
  const double offsets = h * (h + 1.0) * (2.0 * h + 1.0) / 3.0;
  const double n = double(y.size());
  const double slope = offsets > 0.0 ? moment / offsets : 0.0;
  return {sum / n, slope, std::max(0.0, squares - sum * sum / n - slope * moment)};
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

double BeatShapes::Correlation(const Shape& shape, std::span<const float> x,
                               std::size_t centre) const {
  Points points;
  const std::optional<std::span<const float>> y = Gather(x, centre, points);
  if (!y) return kNoFit;
  const Detrended d = Detrend(*y);
  // The pattern has neither mean nor trend, so the complex's own drop out of the product.
  double along = 0.0;
  for (std::size_t k = 0; k < y->size(); ++k) along += double((*y)[k]) * shape.pattern[k];
  return d.spread > 0.0 ? along / std::sqrt(d.spread) : kNoFit;
}

std::optional<BeatShapes::Fit> BeatShapes::BestFit(std::span<const float> x,
                                                   std::span<const Deflection> deflections,
                                                   std::size_t reach, bool established) const {
  std::optional<Fit> best;
  for (std::size_t s = 0; s < m_shapes.size(); ++s) {
    if ((m_shapes[s].beats >= kEstablished) != established) continue;
    for (const Deflection& deflection : deflections) {
      if (deflection.up != m_shapes[s].up) continue;
      const std::size_t candidate = deflection.index;
      // Noise moves a deflection's peak a little from where the complex as a whole lies: the
      // shape is weighed where it fits best near the peak, as finely as its points are spaced.
      const std::size_t first = candidate - std::min(candidate, reach / m_step * m_step);
      for (std::size_t i = first; i <= candidate + reach; i += m_step) {
        const double r = Correlation(m_shapes[s], x, i);
        if (!std::isnan(r) && (!best || r > best->correlation)) best = Fit{candidate, s, r};
      }
    }
  }
  return best;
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
  Renew(learnt);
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
