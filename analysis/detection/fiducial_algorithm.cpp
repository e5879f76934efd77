#include "analysis/detection/fiducial_algorithm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "analysis/detection/complex_after_wave.h"
#include "analysis/detection/complex_deflections.h"
#include "analysis/engine/beat_classification.h"
#include "analysis/detection/signal_window.h"

namespace Rhyth {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A complex that stands this part as far from the level as the recent ones or more is of their
// size: as much as breathing and noise change a complex's size beat to beat.
constexpr float kOfBeatSize = 0.8f;

// The stretches, in ticks around a reference event, that the search for its complex's point
// looks at. The point is the peak of a deflection within a window of the event: the deflections
// of a wide complex lie that far apart, and the event on any of them. The level is the median of
// a window on either side, in which even a wide complex is the lesser part. A complex is compared
// with the shapes of those before it laid over it anywhere the point may lie, each over a window
// on either side of its mark; it is marked on the deflection nearest the mark of the shape it
// fits, within a quarter of a window: as far as noise moves a broad deflection's peak, and less
// than half the spacing of two peaks of one direction that a complex holds. Where the species'
// minimum period is known, a larger complex may follow the point within it (a P wave's), and is
// searched as the event's complex would be.
struct ComplexSearch {
  ComplexSearch(LONG window, LONG minimumPeriod)
      : pointReach(window),
        levelReach(window),
        shapeReach(window),
        markReach(std::max<LONG>(1, window / 4)),
        waveReach(window / 2),
        followReach(std::max<LONG>(minimumPeriod, 0)),
        readReach(std::max(levelReach, pointReach + shapeReach)),
        readAhead(readReach + (followReach > 0 ? pointReach + followReach : 0)) {}

  LONG pointReach;
  LONG levelReach;
  LONG shapeReach;
  LONG markReach;
  LONG waveReach;
  LONG followReach;
  LONG readReach;  // before the event, and after it for its own complex
  LONG readAhead;  // after the event, for a complex that may follow its point too
};

// Where the search marks a complex, and what its shapes learn from it.
struct PointChoice {
  std::optional<std::size_t> index;  // in the samples read; nothing when there is no sample
  std::optional<Deflection> deflection;  // that the shapes learn the complex by
  std::optional<std::size_t> shape;  // the shape it fits; nothing for a new one
  bool recognised = false;  // of a shape that several beats have shown, clearly
};

// The samples [from, to) of a stretch, within its bounds.
std::span<const float> Within(std::span<const float> samples, LONG from, LONG to) {
  const std::size_t begin = std::size_t(std::clamp<LONG>(from, 0, LONG(samples.size())));
  const std::size_t end = std::size_t(std::clamp<LONG>(to, LONG(begin), LONG(samples.size())));
  return samples.subspan(begin, end - begin);
}

// The first smallest sample of the window of n + 1 samples from `start`, as asked for when the
// fiducial point is the smallest sample.
PointChoice ChooseSmallest(std::span<const float> samples, std::size_t start, LONG n) {
  PointChoice choice;
  const std::span<const float> searched = Within(samples, LONG(start), LONG(start) + n + 1);
  for (std::size_t i = 0; i < searched.size(); ++i) {
    if (std::isnan(searched[i])) continue;
    if (!choice.index || searched[i] < samples[*choice.index]) choice.index = start + i;
  }
  return choice;
}

// Of the deflections, the one of the direction a shape is marked on whose peak lies nearest
// where the shape's mark fell, within `reach`; the earlier of two as near.
std::optional<Deflection> MarkedDeflection(std::span<const Deflection> deflections,
                                           const BeatShapes& shapes,
                                           const BeatShapes::Alignment& alignment,
                                           std::size_t reach) {
  std::optional<Deflection> nearest;
  const auto distance = [&](const Deflection& d) {
    return d.index > alignment.centre ? d.index - alignment.centre : alignment.centre - d.index;
  };
  for (const Deflection& d : deflections) {
    if (d.up != shapes.MarkedUp(alignment.shape) || distance(d) > reach) continue;
    if (!nearest || distance(d) < distance(*nearest)) nearest = d;
  }
  return nearest;
}

// The level the signal keeps around the reference event at `r` of the samples.
float LevelNear(std::span<const float> samples, LONG r, const ComplexSearch& search) {
  return LevelAround(Within(samples, r - search.levelReach, r + search.levelReach + 1));
}

// The point of the complex around the reference event at `r` of the samples, with the level
// around it, not before `earliest`: on the deflection that the shape it fits is marked on, or,
// for a complex of a new shape, on its main wave; at a peak, never on a slope. Nothing where no
// deflection peaks near the event.
PointChoice ChoosePoint(const BeatShapes& shapes, std::span<const float> samples, LONG r,
                        float level, const ComplexSearch& search, LONG earliest) {
  PointChoice choice;
  const std::size_t from = std::size_t(std::max({r - search.pointReach, earliest, LONG(0)}));
  const std::size_t to = std::size_t(std::max<LONG>(r + search.pointReach + 1, 0));
  const std::vector<Deflection> deflections = FindDeflections(samples, level, from, to);
  if (deflections.empty()) return choice;
  const std::size_t reach = std::size_t(search.markReach);
  const BeatShapes::Candidates fits = shapes.Recognise(samples, from, to);
  const auto markedBy = [&](const BeatShapes::Alignment& fit) {
    return MarkedDeflection(deflections, shapes, fit, reach);
  };
  const std::size_t waveReach = std::size_t(search.waveReach);
  // Whether the complex's own main wave, the shape's mark weighing a third more, points the way
  // the shape's mark does.
  const auto pointsAsMarked = [&](const Deflection& marked) {
    const std::optional<std::size_t> own =
        MainWave(samples, level, deflections, waveReach, marked.index);
    return own && std::find_if(deflections.begin(), deflections.end(), [&](const Deflection& d) {
                    return d.index == *own;
                  })->up == marked.up;
  };
  // A shape that several beats have shown marks a complex that resembles it; a noisier one does
  // not blur it. One that resembles it only loosely is marked by it only where its own main wave
  // points the same way: the form may have changed (a QS complex turned RS).
  if (const std::optional<Deflection> marked =
          fits.established ? markedBy(*fits.established) : std::nullopt;
      marked && (fits.established->clear || pointsAsMarked(*marked))) {
    choice.index = marked->index;
    choice.shape = fits.established->shape;
    choice.recognised = fits.established->clear;
    if (choice.recognised) choice.deflection = marked;
    return choice;
  }
  // A complex that clearly resembles a shape several beats have shown, laid over it where a
  // deflection of the shape's direction peaks within half a window of the shape's mark, is a
  // beat of that form, whichever of its deflections is marked.
  choice.recognised = fits.established && fits.established->clear &&
                      MarkedDeflection(deflections, shapes, *fits.established, waveReach);
  // A complex of a shape that only one or two beats have shown is marked by the rule, but keeps
  // the shape's mark where only noise could have tipped the rule the other way; it shows the
  // shape once more where it is marked as the shape is, and else starts a shape of its own.
  for (const BeatShapes::Alignment& fit : fits.tentative) {
    const std::optional<Deflection> marked = markedBy(fit);
    if (!marked ||
        MainWave(samples, level, deflections, waveReach, marked->index) != marked->index) {
      continue;
    }
    choice.index = marked->index;
    choice.deflection = marked;
    choice.shape = fit.shape;
    return choice;
  }
  choice.index = MainWave(samples, level, deflections, waveReach);
  if (!choice.index) return choice;
  choice.deflection = *std::find_if(deflections.begin(), deflections.end(),
                                    [&](const Deflection& d) { return d.index == choice.index; });
  return choice;
}

// Where the point chosen for a reference event is no beat but a wave before one: the peak of
// the complex that follows it within the minimum period, larger and about as steep
// (complex_after_wave.h), where the wave is smaller than the recent complexes and of no shape
// several beats have shown, and the complex stands about as far from the level as they do (all
// sizes against the level around the event). Nothing where the point is the beat.
std::optional<std::size_t> ComplexAfterPoint(const FiducialState& state,
                                             std::span<const float> samples,
                                             const PointChoice& choice, float level,
                                             const ComplexSearch& search) {
  const std::optional<float> beats = state.sizes.Median();
  const auto size = [&](std::size_t index) { return std::abs(samples[index] - level); };
  if (choice.recognised || (beats && !(size(*choice.index) < *beats))) return std::nullopt;
  const std::optional<std::size_t> complex =
      ComplexAfterWave(samples, level, *choice.index, std::size_t(search.pointReach),
                       std::size_t(search.followReach));
  if (!complex || (beats && !(size(*complex) >= kOfBeatSize * *beats))) return std::nullopt;
  return complex;
}

// The first beat the user added at or after `tick` in the current record.
LONG UserAddedAtOrAfter(const FiducialParams& params, LONG tick) {
  const BeatPosition from{tick, params.record};
  BeatPosition found = kNoBeatPlace;
  if (!params.userEvents || params.userEvents->Find(&from, FALSE, &found) != S_OK ||
      found.record != params.record) {
    return kNoBeatPosition;
  }
  return found.offset;
}

bool RemovedByUser(const FiducialParams& params, LONG tick) {
  const BeatPosition place{tick, params.record};
  BeatPosition found = kNoBeatPlace;
  return params.userEvents && params.userEvents->Find(&place, TRUE, &found) == S_OK &&
         found == place;
}

// Nothing of the limit range can come before `limit`.
bool BeforeLimitRange(const FiducialParams& params, LONG limit) {
  const EEH3::RecordPositionRange& range = params.range;
  return params.record < range.startRecord ||
         (params.record == range.startRecord && limit < range.startOffset);
}

// The state is complete up to the earlier of two ticks, within the data limit; a tick of
// kRecordEndOffset says nothing more will come.
LONG CompleteUpTo(LONG a, LONG b, LONG limit) {
  const LONG earlier = std::min(a, b);
  return earlier == kRecordEndOffset ? kRecordEndOffset : std::min(earlier, limit);
}

// Whatever else the search can tell, nothing more comes before the beat given last: a position
// that fell back behind it would have the host read it again.
LONG NotBeforeLastBeat(const FiducialState& state, LONG next) {
  if (!state.HasPreviousBeat() || next == kRecordEndOffset) return next;
  return std::max(next, state.previousPosition + 1);
}

// Beats count on from the state's last one, or from the last one of the record before.
LONG NumberOf(const FiducialState& state, const FiducialParams& params, LONG tick) {
  if (!params.range.Contains(tick, params.record)) return 0;
  if (state.lastNumber > 0) return state.lastNumber + 1;
  DWORD stored = 0;
  if (params.eventIds) params.eventIds->GetId(DWORD(params.record - 1), &stored);
  return LONG(stored) + 1;
}

void RaiseStoredNumber(const FiducialParams& params, LONG number) {
  DWORD stored = 0;
  if (!params.eventIds || number <= 0) return;
  params.eventIds->GetId(DWORD(params.record), &stored);
  if (stored < DWORD(number)) params.eventIds->SetId(DWORD(params.record), DWORD(number));
}

FiducialEvent MakeBeat(const FiducialState& state, const FiducialParams& params, LONG tick,
                       bool byUser, const HjorthValues& measures) {
  FiducialEvent beat = kEmptyBeat;
  beat.position = tick;
  beat.fraction = 0.0f;
  if (!byUser) {
    beat.value = state.candidate.value;
    beat.referenceDistance = state.candidate.referenceDistance;
  }
  beat.beatNumber = NumberOf(state, params, tick);
  beat.variance = measures.variance;
  beat.mobility = measures.mobility;
  beat.ff = measures.formFactor;
  beat.rr = state.HasPreviousBeat() ? (double(tick) - (double(state.previousPosition) +
                                                       double(state.previousFraction))) *
                                          params.tickInterval
                                    : kNaN;
  beat.rate = 1.0 / beat.rr;
  beat.deltaRR = beat.rr - state.previousRR;
  const BeatLimits limits{params.minRR, params.maxRR, params.minFF, params.maxFF,
                          params.excludeEctopic};
  beat.flags = ClassifyBeat(limits, beat.rr, beat.ff, beat.deltaRR, state.previousFlags) |
               (byUser ? kBeatAddedByUser : 0);
  return beat;
}

void TakeBeat(FiducialState& state, const FiducialParams& params, const FiducialEvent& beat) {
  state.lastNumber = beat.beatNumber;
  state.previousPosition = beat.position;
  state.previousFraction = beat.fraction;
  state.previousRR = beat.rr;
  state.previousFlags = beat.flags;
  RaiseStoredNumber(params, beat.beatNumber);
}

}  // namespace

FiducialAlgorithm::Search FiducialAlgorithm::LocateFiducialPoint(FiducialState& state,
                                                                 FiducialParams& params) {
  if (state.HasCandidate()) return {state.candidate.position, true};
  EEH3::EventWrapper& reference = params.Reference();
  const LONG half = params.windowLength / 2;
  const ComplexSearch search(params.windowLength,
                             params.type == kFiducialSmallest ? 0 : params.minPeriodTicks);
  // A reference event at or after `tick` cannot have its point before this.
  const auto earliestPoint = [&](LONG tick) { return std::max(tick - search.pointReach, 0); };
  if (!reference.HasCurrent()) {
    return {reference.AtEnd() ? kRecordEndOffset : earliestPoint(reference.Position()), false};
  }
  const LONG r = reference.Position();
  const LONG s = std::max(r - half, 0);
  if (state.shapes.HalfLength() != std::size_t(search.shapeReach)) {
    state.shapes = BeatShapes(std::size_t(search.shapeReach));
  }
  const LONG first = std::max(r - search.readReach, 0);
  const SignalWindow window = ReadSignalWindow(params.Signal(), first, r + search.readAhead - first + 1);
  if (!window.complete) return {earliestPoint(r), false};
  const std::span<const float> samples = window.samples;
  // A complex's point is chosen from the stretch around it alone, however far the window reads.
  const auto around = [&](LONG centre) {
    return Within(samples, 0, centre + search.readReach + 1);
  };
  LONG complex = r - first;
  const float eventLevel = params.type == kFiducialSmallest ? 0.0f : LevelNear(samples, complex, search);
  float level = eventLevel;
  PointChoice choice =
      params.type == kFiducialSmallest
          ? ChooseSmallest(samples, std::size_t(s - first), params.windowLength)
          : ChoosePoint(state.shapes, around(complex), complex, level, search, 0);
  // A point followed within the minimum period by a larger complex is a wave before it (a tall
  // P wave before a deep QS complex): the complex is the beat, and its own point is searched.
  std::optional<std::size_t> followed;
  if (search.followReach > 0 && choice.index) {
    followed = ComplexAfterPoint(state, samples, choice, level, search);
  }
  if (followed) {
    const LONG centre = LONG(*followed);
    const float complexLevel = LevelNear(samples, centre, search);
    PointChoice moved = ChoosePoint(state.shapes, around(centre), centre, complexLevel, search, 0);
    if (moved.index && (moved.recognised || !state.shapes.AnyEstablished())) {
      choice = moved;
      complex = centre;
      level = complexLevel;
    }
  }
  // Where the species' minimum period is known, a complex whose point would come sooner after
  // the point before it is marked on a later deflection of its own, if one lies near: marked
  // elsewhere than its shape is, it does not teach the shapes.
  const LONG earliest = state.searchFloor - first;
  if (params.type != kFiducialSmallest && params.minPeriodTicks > 0 && choice.index &&
      LONG(*choice.index) < earliest) {
    choice = ChoosePoint(state.shapes, around(complex), complex, level, search, earliest);
    choice.deflection.reset();
  }
  // Without a deflection near it the event lies on a slope, or beside a gap or the record's
  // edge, which the filters before the peak detector turn into a hump: no complex is there.
  const bool noComplex = !choice.index && params.type != kFiducialSmallest;
  const LONG f = choice.index ? first + LONG(*choice.index) : r;
  // Where the data limit cuts the search, the same reference event is searched again later.
  if (f >= state.DataLimit()) return {state.DataLimit(), true};
  reference.Advance();
  if (noComplex) return {std::max(state.searchFloor, s), true};
  if (f < state.searchFloor) return {state.searchFloor, true};
  if (choice.deflection) state.shapes.Learn(window.samples, *choice.deflection, choice.shape);
  if (choice.index) state.sizes.Add(std::abs(window.samples[*choice.index] - eventLevel));
  state.candidate = kEmptyBeat;
  state.candidate.position = f;
  state.candidate.value =
      choice.index ? double(window.samples[*choice.index]) : std::numeric_limits<double>::quiet_NaN();
  state.candidate.referenceDistance = f - r;
  // One complex gives one beat: a point within a window's length of this one is the same
  // complex's; none comes sooner than the minimum period after it.
  const auto after = [](LONG tick, LONG span) {  // saturating: a record's last ticks included
    return LONG(std::min<int64_t>(int64_t(tick) + span, kRecordEndOffset));
  };
  state.searchFloor = std::max({after(s, params.windowLength + 1), after(f, params.windowLength),
                                after(f, params.minPeriodTicks)});
  return {f, true};
}

LONG FiducialAlgorithm::NextCandidate(FiducialState& state, FiducialParams& params,
                                      bool clearFirst) {
  if (clearFirst) state.candidate = kEmptyBeat;
  for (;;) {
    const Search search = LocateFiducialPoint(state, params);
    if (state.HasCandidate()) {
      if (!RemovedByUser(params, state.candidate.position)) return search.position;
      state.candidate = kEmptyBeat;
    } else if (!search.decided || search.position >= state.DataLimit()) {
      return search.position;
    }
  }
}

bool FiducialAlgorithm::FindNextBeat(FiducialState& state, FiducialParams& params,
                                     FiducialEvent& beat) {
  const LONG limit = state.DataLimit();
  if (state.IsFinished()) {
    state.next = kRecordEndOffset;
    return false;
  }
  if (BeforeLimitRange(params, limit)) {
    state.next = limit;
    return false;
  }
  if (state.next >= limit) return false;
  const LONG detected = NextCandidate(state, params, false);
  const LONG added = UserAddedAtOrAfter(
      params, state.HasPreviousBeat() ? state.previousPosition + 1 : state.start);
  const bool byUser = added < detected;
  const LONG tick = byUser ? added : state.candidate.position;
  if (tick >= limit) {
    state.next = NotBeforeLastBeat(state, CompleteUpTo(added, detected, limit));
    return false;
  }
  HjorthValues measures;
  if (!MeasureWindow(params, tick, measures)) {
    state.next = tick;
    return false;
  }
  beat = MakeBeat(state, params, tick, byUser, measures);
  TakeBeat(state, params, beat);
  // A beat the user added leaves the detected candidate waiting for its turn.
  const LONG following = byUser ? detected : NextCandidate(state, params, true);
  const LONG nextAdded = UserAddedAtOrAfter(params, tick + 1);
  state.next = NotBeforeLastBeat(state, CompleteUpTo(nextAdded, following, limit));
  return true;
}

bool FiducialAlgorithm::MeasureWindow(FiducialParams& params, LONG tick,
                                      HjorthValues& measures) {
  const LONG n = params.windowLength;
  const SignalWindow window = ReadSignalWindow(params.Signal(), std::max(tick - n / 2, 0), n);
  if (!window.complete) return false;
  const PendrelRateRatio ratio = params.Signal().GetRateRatio();
  const double sampleInterval =
      params.tickInterval * double(ratio.denominator) / double(ratio.numerator);
  measures = HjorthMeasures(window.samples, sampleInterval, std::size_t(n * 0.05 + 0.5));
  return true;
}

}  // namespace Rhyth
