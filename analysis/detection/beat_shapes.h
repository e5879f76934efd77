// The shapes of the complexes the fiducial search has marked in a record: for each shape, the
// average of its beats' signal around their marks. A new complex is laid over each shape where
// they fit best and is marked where its shape is marked: every beat of one shape lands on the
// same deflection however noise tips the balance between two of about the same size (an R and
// an R', an R and an S, the two halves of a biphasic or notched wide complex), at that
// deflection's peak. A complex that resembles none starts a shape of its own. A shape follows
// its beats' form as it changes: where the form it has learnt has its main wave on a deflection
// pointing the other way than its mark (a QS complex turned RS), its mark moves there. The
// shapes belong to the fiducial search's state and are copied with it, so that a search resumed
// from a copy marks the same points.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/detection/complex_deflections.h"

namespace Rhyth {

class BeatShapes {
 public:
  // Each shape spans `halfLength` samples on either side of its mark. It keeps no more points
  // than a complex's form needs, evenly spaced: a shape is a small part of the state that the
  // search copies at every checkpoint of a long record.
  explicit BeatShapes(std::size_t halfLength = 0);

  // A known shape laid over a complex where they correlate best: the sample of the stretch its
  // mark falls on.
  struct Alignment {
    std::size_t centre;  // in the stretch
    std::size_t shape;
    double correlation;  // of the complex with the shape there, after removing each one's trend
    bool clear;          // the complex resembles the shape closely enough to be taken into it
  };

  // The shapes that the complex in `x` may be, with each shape laid over it at every centre of
  // [from, to), as finely as its points are spaced, so that a complex is never taken for a
  // shape shifted onto another of its deflections. Of the shapes that several beats have shown
  // (`established`): among those it resembles clearly and about as closely as the closest of
  // them, the one that most beats have shown, so that where two shapes hold one form marked on
  // different deflections every complex of the form is the one shape's, while a complex of a
  // form alike enough to resemble another form's shape clearly, but its own far more closely,
  // stays its own form's; else the one it resembles most, if closely enough. Of the shapes
  // that only one or two beats have shown, which noise as often makes as a heart, those it
  // resembles clearly, the closest first (`tentative`). None where there is no such shape, or
  // no centre has the samples a shape spans.
  struct Candidates {
    std::optional<Alignment> established;
    std::vector<Alignment> tentative;
  };
  Candidates Recognise(std::span<const float> x, std::size_t from, std::size_t to) const;
  // Whether the shape is marked on a deflection above the level.
  bool MarkedUp(std::size_t shape) const { return m_shapes[shape].up; }
  // Takes the complex marked on `deflection` of `x` into a shape: the one it fits, or a new one.
  void Learn(std::span<const float> x, const Deflection& deflection,
             std::optional<std::size_t> shape);

  // Whether several beats have shown some shape.
  bool AnyEstablished() const;

  std::size_t HalfLength() const { return m_halfLength; }
  std::size_t Count() const { return m_shapes.size(); }

 private:
  struct Shape {
    std::vector<float> average;  // of its beats, at the shape's points
    std::vector<float> pattern;  // the average less its trend, to unit length
    bool up = true;              // marked on a deflection above the level
    uint32_t beats = 0;
    uint64_t lastUsed = 0;
  };

  // At most so many points: fewer than twice kPointsAside on either side of the mark.
  static constexpr std::size_t kPointsAside = 20;
  using Points = std::array<float, 4 * kPointsAside + 1>;
  // The samples of `x` at the shape's points around `centre`, at the start of `points`; nothing
  // where the stretch does not hold them all, or one is NaN.
  std::optional<std::span<const float>> Gather(std::span<const float> x, std::size_t centre,
                                               Points& points) const;
  void Renew(Shape& shape) const;
  // Moves the shape's mark to the main wave of the form it has learnt, where that points the
  // other way.
  void FollowForm(Shape& shape) const;

  std::size_t m_halfLength;
  std::size_t m_step;    // samples between the shape's points
  std::size_t m_points;  // the shape's points on either side of its mark
  std::vector<Shape> m_shapes;
  uint64_t m_clock = 0;
};

}  // namespace Rhyth
