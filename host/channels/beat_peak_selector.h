// The peaks of cmpeakdet: of a QRS envelope, the peaks that are beats. Every peak of an
// excursion above the height is one (of two closer than the minimum period the higher stays),
// as a peak detector gives them. A wide complex, of either polarity, has a lower envelope than
// the narrow ones beside it, whose level sets the height; it is found among the lower peaks by
// rules that weigh each against its surroundings, against the recent beats and against the
// rhythm, and noise and T waves are kept out by the same weighing:
//  - Candidates are the peaks of excursions above a twelfth of the height, at least the minimum
//    period from every peak above the height. A candidate's hump is the envelope around it
//    averaged over a quarter of a minimum period, above the lowest value within two minimum
//    periods on either side: a wide complex's broad hump keeps its height, the narrow humps of
//    noise lose theirs. Its contrast is the height of its hump over that of the highest hump
//    within two minimum periods on either side (outside half a minimum period of it and of the
//    peaks above the height); its contrast among candidates sets aside the humps of the other
//    candidates too, which may be beats: the other beat of a couplet. Its size is its hump's
//    height over the recent beats' (recent_beat_level.h). A peak's swing is the sum of the
//    square roots of the envelope's heights above that lowest value within a quarter of a
//    minimum period on either side: the envelope is a squared slope, so its root summed over a
//    complex is how far the signal swings in it, where the envelope's height falls with the
//    square of a complex's width.
//  - A candidate is a beat on its own where it stands clear: of contrast 10 or more (alone in
//    a quiet stretch); 0.3 of the beats' size with contrast 2 among candidates, or where
//    the last interval puts the next beat (within a tenth of it: a beat of a run); or,
//    beyond the T wave of the beat before it (1.2 minimum periods after it where the
//    rhythm is regular), a tenth of their size with contrast 4 (or contrast 4 among
//    candidates, where no other candidate lies nearer than 0.45 times the recent median
//    interval), or a fifth with contrast 3 among candidates (2 where none lies that near).
//    T waves stand low beside their beat, noise among its like. Past the minimum period after
//    the beat before, wherever its T wave would lie, a candidate of contrast 5 among candidates
//    stands clear as a beat of a run does: a wide beat soon after a narrow one, beside another.
//  - Search back: where the gap between two beats is longer than 1.5 times the median of the
//    recent intervals (between peaks above the height, candidates that stand on their own
//    wherever they lie, and candidates of contrast 2 past the T wave of the peak before), the
//    candidate of contrast 2 or more with the highest contrast in it, at least the minimum
//    period from both ends, is a beat. So is every candidate of contrast 5 or more among candidates that keeps the minimum
//    period from the beats around it (the beats of a run of ventricular beats), unless two of
//    the gap's candidates lie closer than 0.45 times that median: a crowd of noise. Each part of
//    the gap that is still long then takes its largest candidate of contrast 2 or of 0.15 of
//    the beats' size, until none is long. Neither the candidate of the highest contrast nor
//    these are taken where they leave both parts they divide long: a flat stretch many
//    intervals long holds noise, not the beats it missed. The first gaps of a record wait until three intervals
//    are known. Where the beats given have no rhythm (recent_intervals.h: atrial fibrillation,
//    not bigeminy), a gap must also be longer than 1.2 times the longest of their intervals.
//  - Where the beats given have no rhythm, an interval too short to search back in takes the
//    candidate of the highest contrast, 2.6 or more, that comes early in it: past the T wave of
//    the beat before (1.2 minimum periods after it, as in a regular rhythm), nearer to that beat
//    than to the one after, and crowded by no other candidate. A ventricular beat soon after a
//    narrow one has gentle slopes, so a low envelope, and its own tall T wave holds its contrast
//    down; the interval after it is the longer, where noise falls anywhere.
//  - A beat lower than half of both its neighbours, where they are beats of the rhythm's size
//    (each of at least half the beats' size) no further apart than 1.15 times the median of the
//    recent intervals of the beats given (which hold the low beats of a bigeminy too), splits
//    an interval of the rhythm: it is left out; where there is no rhythm, nothing is split.
//    A complex as tall as the lower of its neighbours (six tenths of its swing or more), wider
//    (its hump 1.2 times lower than a complex of that neighbour's width and its swing would
//    have) and standing clear on its own (contrast 10) splits nothing, however low its
//    envelope: a wide beat soon after a narrow one, whose gentle slopes keep its envelope low.
//  - Of two peaks above the height within the minimum period, the higher gives way to the
//    other where it lies more than a fifth of the recent median away from where the rhythm
//    puts the next beat and the other lies within a tenth, at least a quarter as high and at
//    least half a minimum period from it: a burst of noise beside a beat is often the higher,
//    where two slopes of one wide complex are not.
// Within a quarter of a minimum period of the record's start or end the envelope holds what its
// filters make of mirrored data: a beat there lower than half of its one neighbour is left out
// too.
// Without a minimum period, or with a height of 0 or less, there is no rhythm to follow: only
// the peaks above the height are given.
//
// Each decision needs the samples and peaks up to some way past it, so events come later than
// a peak detector's; they are the same however the samples are fed. A pass of the cmpeakdet
// channel owns one per record while it reads the record.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "host/channels/peak_detector.h"
#include "host/channels/recent_beat_level.h"
#include "host/channels/recent_intervals.h"
#include "host/channels/sample_history.h"
#include "host/recording/event_records.h"

namespace PendrelHost {

class BeatPeakSelector {
 public:
  explicit BeatPeakSelector(const PeakDetectorSettings& settings);

  // The samples from `firstTick` on; final events are appended to `events`.
  void Feed(int64_t firstTick, std::span<const float> values, EventRecords& events);
  // The data ended: whatever is still open is decided.
  void Finish(EventRecords& events);
  // Events before this tick are final.
  int64_t SettledTick() const;

 private:
  struct Peak {
    int64_t tick;
    double value;
    double contrast;  // of a candidate; infinity for a peak above the height
    double amongCandidates = 0.0;  // the contrast with the other candidates set aside
    double hump = 0.0;             // its hump's height (see above)
    // For a beat given or waiting, what TallAndClear weighs it by (its swing, and how clear it
    // stands), taken before the samples it is read from go; none before.
    std::optional<double> swing = {}, standing = {};
  };
  struct Contrasts {
    double aside;
    double amongCandidates;
    double hump;
  };

  bool Selecting() const { return m_low.has_value(); }
  // Moves the detectors' new events into the queues.
  void TakePrimaries();
  void TakeCandidates();
  // The tick before which every peak above the height, and every candidate, is known (no
  // limit once the data has ended).
  int64_t KnownUpTo() const;
  // Everything before this tick has been handed to the sequence.
  int64_t Frontier() const;
  void Advance(EventRecords& events);
  void Classify(int64_t known);
  // Its contrasts, and its hump as Hump gives it.
  Contrasts Contrast(const Peak& candidate) const;
  // A peak's hump: the one way every peak's is taken.
  double Hump(const Peak& peak) const;
  Peak WithHump(Peak peak) const {
    peak.hump = Hump(peak);
    return peak;
  }
  // A peak's swing (see above).
  double Swing(const Peak& peak) const;
  // Its swing, and how clear it stands (a candidate's contrast, a peak above the height's
  // contrast aside), from its samples or as taken before they went.
  double SwingOf(const Peak& peak) const;
  double StandingOf(const Peak& peak) const;
  // Takes them into a beat given or waiting whose samples go before `needed`: its swing, and
  // with `standing` (a beat waiting, weighed between two others) how clear it stands.
  void KeepFigures(std::optional<Peak>& beat, int64_t needed, bool standing) const;
  // Whether a candidate stands clear enough to be a beat on its own.
  bool StandsAlone(const Peak& candidate) const;
  // Whether another candidate lies nearer to it than the rhythm's beats could.
  bool Crowded(const Peak& candidate) const;
  // Whether a candidate stands clear enough to be weighed at all.
  bool WorthWeighing(const Peak& candidate) const;
  // Whether a candidate is a beat on its own wherever it lies.
  bool OfRhythm(const Peak& peak) const;
  // Whether a beat between two others is a complex as tall as the lower of them, one that stands
  // clear on its own, however low its envelope.
  bool TallAndClear(const Peak& beat, const Peak& before, const Peak& after) const;
  // Whether a peak lies past the T wave of the one at `before`.
  bool PastTWave(const Peak& peak, std::optional<int64_t> before) const;
  // A candidate's size: its hump over the recent beats'.
  double Size(const Peak& peak) const { return m_level.Relative(peak.hump); }
  // A candidate's contrast needs the samples and peaks this far past it.
  int64_t ClassificationReach() const { return m_contrastReach + m_smoothing + m_ownReach; }
  void Release(int64_t frontier, EventRecords& events);
  void Sequence(const Peak& peak, EventRecords& events);
  void PlaceStartup(EventRecords& events);
  void Place(const Peak& found, EventRecords& events);
  Peak InRhythm(const Peak& peak) const;
  void SearchBack(const Peak& next, EventRecords& events);
  // The candidates that divide the still long parts of a gap, between its ends and the beats
  // already chosen in it, in tick order.
  void DivideLongParts(const Peak& next, std::vector<const Peak*>& chosen) const;
  // The candidate between the last beat and `next`, in an interval too short to search back in
  // where the rhythm is irregular, that is an early beat, if any (see above).
  const Peak* EarlyBeat(const Peak& next) const;
  // Whether a gap between beats is long enough to miss one.
  bool IsLongGap(int64_t gap) const;
  // Whether a candidate in the gap [from, to) leaves a part of it short (see SearchBack).
  bool Fills(const Peak& candidate, int64_t from, int64_t to) const;
  void EnterBeat(const Peak& beat, EventRecords& events);
  // A beat found between the last beat and the next: entered, and the last beat from then on.
  void EnterFound(const Peak& beat, EventRecords& events);
  void Give(const Peak& beat, EventRecords& events);
  void DropUnneededSamples();

  PeakDetectorSettings m_settings;
  PeakDetector m_primary;
  std::optional<PeakDetector> m_low;  // the candidates' detector, while selecting
  int64_t m_ownReach = 0;             // ticks: half a minimum period
  int64_t m_contrastReach = 0;        // ticks: two minimum periods
  int64_t m_smoothing = 1;            // ticks: a quarter of a minimum period
  int64_t m_edgeReach = 1;            // ticks: as much
  bool m_finished = false;
  bool m_fed = false;
  int64_t m_firstTick = 0;
  int64_t m_fedEnd = 0;

  SampleHistory m_samples;
  mutable std::vector<float> m_window;    // working storage of Hump, Swing and Contrast
  mutable std::vector<double> m_heights;  // of Hump

  EventRecords m_found;                // the detectors' output, moved on at once
  std::deque<Peak> m_primaries;        // known peaks above the height, from the oldest still
                                       // needed for a contrast
  std::size_t m_primariesReleased = 0;  // of them, at the front
  std::deque<Peak> m_lows;             // known candidates, not yet classified
  std::deque<int64_t> m_candidateTicks;  // every known candidate still needed for a contrast
  std::deque<Peak> m_classified;       // candidates of some contrast, not yet released
  std::deque<Peak> m_rivals;           // peaks above the height that lost to a higher one

  // The sequence of beats.
  std::vector<Peak> m_startup;        // the first peaks, while the rhythm is not known
  std::optional<Peak> m_lastBeat;     // the last beat that entered it
  std::optional<int64_t> m_lastInterval;  // between it and the beat before
  std::vector<Peak> m_gapCandidates;  // since then, for a search back
  std::optional<Peak> m_pending;      // waits for the beat after it
  std::optional<Peak> m_lastKept;
  RecentIntervals m_rhythm;           // beats and candidates
  RecentIntervals m_given;            // the beats given: whether they keep a rhythm
  std::optional<int64_t> m_lastInRhythm;  // the tick of the last peak the rhythm counted
  RecentBeatLevel m_level;            // the humps of the peaks above the height and the beats
};

}  // namespace PendrelHost
