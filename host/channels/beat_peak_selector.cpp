#include "host/channels/beat_peak_selector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "host/channels/largest_mean.h"

namespace PendrelHost {

namespace {

constexpr double kCandidateHeight = 1.0 / 12.0;  // of the height
constexpr double kStandsAlone = 10.0;           // contrast
constexpr double kWorthASearch = 2.0;           // contrast
// A candidate of this size stands clear of T waves and noise with a contrast of kWorthASearch.
constexpr double kLargeSize = 0.3;
// Beyond the T wave of the beat before it, a candidate of this size stands clear with this
// contrast, or with this contrast among candidates (the other beat of a couplet set aside)
// where no candidate crowds it; at the next size, with this one among candidates, or with
// kWorthASearch where none crowds it.
constexpr double kClearSize = 0.1;
constexpr double kClearContrast = 4.0;
constexpr double kSizeAmongCandidates = 0.2;
constexpr double kClearAmongCandidates = 3.0;
// Where the rhythm is regular, the T wave of a beat lies within this many minimum periods
// after it; where it is not, only the minimum period is kept.
constexpr double kTWaveReach = 1.2;
// A gap's candidate of this size is worth dividing a long part of it at.
constexpr double kWorthDividingAt = 0.15;
// A candidate stands this far above all but the other candidates around it: one beat of a run.
constexpr double kClearInGap = 5.0;             // contrast among candidates
// A gap's candidates closer than this are a crowd of noise, not the beats of a run.
constexpr double kCrowded = 0.45;               // recent intervals
constexpr double kLongGap = 1.5;                // recent intervals
// Where the recent intervals have no rhythm, a gap misses a beat only beyond this many times the
// longest of them: fibrillation's long intervals are its own.
constexpr double kLongerThanAny = 1.2;
// Where the recent intervals have no rhythm, an early candidate that stands clear by this
// contrast in an interval not long enough to search back in is a beat (EarlyBeat).
constexpr double kClearEarly = 2.6;
constexpr double kOrdinaryInterval = 1.15;      // recent intervals
constexpr double kLowerThanNeighbours = 0.5;    // of the lower neighbour's height
// A split interval's neighbours are beats of the rhythm's size: each of at least this size.
constexpr double kOfTheRhythmsSize = 0.5;
// A complex that swings this part as far as the lower of its neighbours is as tall as they are,
// and one whose hump stands this many times lower than a complex of that neighbour's width and
// its own swing would have is wider.
constexpr double kAsTall = 0.6;                 // of the lower neighbour's swing
constexpr double kWider = 1.2;
// A beat of the rhythm lies this near (in intervals) to where the rhythm puts it: a candidate of
// kLargeSize where the last interval puts the next beat continues a run. A peak twice as far from
// where the recent median puts the next beat gives way to a rival that lies that near, lower but
// not lower than this part of it:
constexpr double kInRhythm = 0.1;               // intervals
constexpr double kRivalHeight = 0.25;           // of the peak's height

constexpr double kAboveHeight = std::numeric_limits<double>::infinity();
constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();

}  // namespace

BeatPeakSelector::BeatPeakSelector(const PeakDetectorSettings& settings)
    : m_settings(settings), m_primary(settings) {
  if (settings.minimumPeriod <= 0 || !(settings.height > 0.0)) return;
  m_low.emplace(PeakDetectorSettings{settings.height * kCandidateHeight, settings.hysteresis,
                                     settings.minimumPeriod});
  m_ownReach = std::max<int64_t>(1, settings.minimumPeriod / 2);
  m_contrastReach = 2 * settings.minimumPeriod;
  m_smoothing = std::max<int64_t>(1, settings.minimumPeriod / 4);
  m_edgeReach = m_smoothing;
}

void BeatPeakSelector::Feed(int64_t firstTick, std::span<const float> values,
                            EventRecords& events) {
  if (!Selecting()) {
    m_primary.Feed(firstTick, values, events);
    m_primary.TakeRivals();  // nobody weighs them
    return;
  }
  if (!m_fed) m_firstTick = firstTick;
  m_fed = true;
  m_samples.Append(firstTick, values);
  m_fedEnd = firstTick + static_cast<int64_t>(values.size());
  m_primary.Feed(firstTick, values, m_found);
  TakePrimaries();
  m_low->Feed(firstTick, values, m_found);
  TakeCandidates();
  Advance(events);
}

void BeatPeakSelector::Finish(EventRecords& events) {
  if (!Selecting()) {
    m_primary.Finish(events);
    return;
  }
  m_primary.Finish(m_found);
  TakePrimaries();
  m_low->Finish(m_found);
  TakeCandidates();
  m_finished = true;
  Advance(events);
  PlaceStartup(events);
  // The last beat has no neighbour after it: only the one before.
  if (m_pending) {
    const bool edgeArtefact = m_pending->tick >= m_fedEnd - m_edgeReach && m_lastKept &&
                              m_pending->value < kLowerThanNeighbours * m_lastKept->value;
    if (!edgeArtefact) Give(*m_pending, events);
  }
  m_pending.reset();
}

int64_t BeatPeakSelector::SettledTick() const {
  if (!Selecting()) return m_primary.SettledTick();
  int64_t settled = m_finished ? m_fedEnd : std::min(Frontier(), m_fedEnd);
  if (m_pending) settled = std::min(settled, m_pending->tick);
  if (!m_gapCandidates.empty()) settled = std::min(settled, m_gapCandidates.front().tick);
  if (!m_startup.empty()) settled = std::min(settled, m_startup.front().tick);
  return std::max<int64_t>(settled, 0);
}

void BeatPeakSelector::TakePrimaries() {
  for (std::size_t i = 0; i < m_found.Count(); ++i) {
    m_primaries.push_back({m_found.Tick(i), m_found.Value(i), kAboveHeight});
  }
  m_found.Clear();
  for (const EventRecord& rival : m_primary.TakeRivals()) {
    m_rivals.push_back({rival.tick, rival.value, kAboveHeight});
  }
}

void BeatPeakSelector::TakeCandidates() {
  for (std::size_t i = 0; i < m_found.Count(); ++i) {
    m_lows.push_back({m_found.Tick(i), m_found.Value(i), 0.0});
    m_candidateTicks.push_back(m_found.Tick(i));
  }
  m_found.Clear();
  // Of two candidates within the minimum period the higher is the candidate.
  m_low->TakeRivals();
}

int64_t BeatPeakSelector::KnownUpTo() const {
  if (m_finished) return kNoLimit;
  return std::min(m_primary.SettledTick(), m_low->SettledTick());
}

int64_t BeatPeakSelector::Frontier() const {
  const int64_t known = KnownUpTo();
  return known == kNoLimit ? kNoLimit : known - ClassificationReach();
}

void BeatPeakSelector::Advance(EventRecords& events) {
  Classify(KnownUpTo());
  Release(Frontier(), events);
  DropUnneededSamples();
}

// A candidate is classified once every peak above the height that could lie within the minimum
// period of it, or within its contrast's reach, is known.
void BeatPeakSelector::Classify(int64_t known) {
  while (!m_lows.empty()) {
    Peak candidate = m_lows.front();
    if (known != kNoLimit && candidate.tick + ClassificationReach() > known) return;
    m_lows.pop_front();
    const bool nearPrimary = std::any_of(m_primaries.begin(), m_primaries.end(), [&](const Peak& p) {
      return std::abs(p.tick - candidate.tick) < m_settings.minimumPeriod;
    });
    if (nearPrimary) continue;
    const Contrasts contrasts = Contrast(candidate);
    candidate.contrast = contrasts.aside;
    candidate.amongCandidates = contrasts.amongCandidates;
    candidate.hump = contrasts.hump;
    // Whether it is worth weighing depends on the beats before it: the sequence decides.
    m_classified.push_back(candidate);
  }
}

// The envelope is first smoothed over a quarter of the minimum period: a wide complex's broad
// hump keeps its height, where the narrow humps of noise lose theirs.
double BeatPeakSelector::Hump(const Peak& peak) const {
  const int64_t from = std::max(peak.tick - m_contrastReach - m_smoothing, m_samples.Start());
  const int64_t to = std::min(peak.tick + m_contrastReach + m_smoothing + 1, m_samples.End());
  if (to <= from) return 0.0;
  const float lowest = m_samples.Lowest(from, to);
  if (lowest == INFINITY) return 0.0;
  // The means over m_smoothing ticks whose centres lie within half a minimum period of the
  // peak (Contrast takes those farther off as the humps around it): a running sum of the
  // heights above the lowest (a NaN, a gap, counting as the lowest), whose largest value is
  // taken.
  const int64_t first = std::max(from, peak.tick - m_ownReach + m_smoothing / 2 - m_smoothing + 2);
  const int64_t last = std::min(to, peak.tick + m_ownReach + m_smoothing / 2);
  if (last - first < m_smoothing) return 0.0;
  m_window.resize(static_cast<std::size_t>(last - first));
  m_samples.Copy(first, m_window);
  // The window [end - m_smoothing, end) of m_window centres at tick first + end - 1 -
  // m_smoothing / 2: the ends whose centres lie within half a minimum period of the peak.
  const int64_t lowestEnd =
      std::max(m_smoothing, peak.tick - m_ownReach + 2 + m_smoothing / 2 - first);
  const int64_t highestEnd =
      std::min<int64_t>(int64_t(m_window.size()), peak.tick + m_ownReach + m_smoothing / 2 - first);
  if (highestEnd < lowestEnd) return 0.0;
  const auto runs = std::span<const float>(m_window).subspan(
      static_cast<std::size_t>(lowestEnd - m_smoothing),
      static_cast<std::size_t>(highestEnd - lowestEnd + m_smoothing));
  return LargestMean(runs, lowest, static_cast<std::size_t>(m_smoothing), m_heights);
}

// Above the lowest value Hump's heights stand on, over the ticks within m_smoothing of it (a
// NaN, a gap, adding nothing).
double BeatPeakSelector::Swing(const Peak& peak) const {
  const int64_t from = std::max(peak.tick - m_contrastReach - m_smoothing, m_samples.Start());
  const int64_t to = std::min(peak.tick + m_contrastReach + m_smoothing + 1, m_samples.End());
  if (to <= from) return 0.0;
  const float lowest = m_samples.Lowest(from, to);
  const int64_t first = std::max(from, peak.tick - m_smoothing);
  const int64_t last = std::min(to, peak.tick + m_smoothing + 1);
  if (lowest == INFINITY || last <= first) return 0.0;
  m_window.resize(static_cast<std::size_t>(last - first));
  m_samples.Copy(first, m_window);
  double swing = 0.0;
  for (const float v : m_window) {
    if (v > lowest) swing += std::sqrt(static_cast<double>(v) - static_cast<double>(lowest));
  }
  return swing;
}

BeatPeakSelector::Contrasts BeatPeakSelector::Contrast(const Peak& candidate) const {
  const int64_t from = std::max(candidate.tick - m_contrastReach - m_smoothing, m_samples.Start());
  const int64_t to = std::min(candidate.tick + m_contrastReach + m_smoothing + 1, m_samples.End());
  if (to <= from) return {0.0, 0.0, 0.0};
  m_window.resize(static_cast<std::size_t>(to - from));
  m_samples.Copy(from, m_window);
  const auto value = [&](int64_t tick) {
    return static_cast<double>(m_window[static_cast<std::size_t>(tick - from)]);
  };
  double lowest = kAboveHeight;
  for (int64_t tick = from; tick < to; ++tick) {
    if (!std::isnan(value(tick))) lowest = std::min(lowest, value(tick));
  }
  if (lowest == kAboveHeight) return {0.0, 0.0, 0.0};
  const auto near = [&](int64_t a, int64_t b) { return std::abs(a - b) < m_ownReach; };
  const auto nearPrimary = [&](int64_t tick) {
    return std::any_of(m_primaries.begin(), m_primaries.end(),
                       [&](const Peak& p) { return near(p.tick, tick); });
  };
  const auto nearOtherCandidate = [&](int64_t tick) {
    return std::any_of(m_candidateTicks.begin(), m_candidateTicks.end(),
                       [&](int64_t c) { return c != candidate.tick && near(c, tick); });
  };
  // A running sum over the m_smoothing ticks that end at `tick`, of the heights above the
  // lowest (NaN counting as the lowest), of the humps around it; its own is taken as any
  // peak's.
  double sum = 0.0, highestAside = 0.0, highestAlone = 0.0;
  for (int64_t tick = from; tick < to; ++tick) {
    const double v = value(tick);
    sum += std::isnan(v) ? 0.0 : v - lowest;
    const int64_t leaving = tick - m_smoothing;
    if (leaving >= from) {
      const double w = value(leaving);
      sum -= std::isnan(w) ? 0.0 : w - lowest;
    }
    const int64_t centre = tick - m_smoothing / 2;
    if (leaving + 1 < from || std::abs(centre - candidate.tick) > m_contrastReach) continue;
    const double mean = sum / static_cast<double>(m_smoothing);
    if (!near(centre, candidate.tick) && mean > highestAlone && !nearPrimary(centre)) {
      highestAside = std::max(highestAside, mean);
      if (!nearOtherCandidate(centre)) highestAlone = mean;
    }
  }
  const double own = Hump(candidate);
  const auto over = [&](double aside) { return aside > 0.0 ? own / aside : kAboveHeight; };
  return {over(highestAside), over(highestAlone), own};
}

// Hands the peaks before the frontier to the sequence, in tick order.
void BeatPeakSelector::Release(int64_t frontier, EventRecords& events) {
  for (;;) {
    const Peak* primary = m_primariesReleased < m_primaries.size()
                              ? &m_primaries[m_primariesReleased]
                              : nullptr;
    const Peak* candidate = m_classified.empty() ? nullptr : &m_classified.front();
    const bool takePrimary = primary && (!candidate || primary->tick < candidate->tick);
    const Peak* next = takePrimary ? primary : candidate;
    if (!next || (frontier != kNoLimit && next->tick >= frontier)) return;
    const Peak peak = *next;
    if (takePrimary) {
      ++m_primariesReleased;
    } else {
      m_classified.pop_front();
    }
    Sequence(takePrimary ? WithHump(peak) : peak, events);
  }
}

// Until the rhythm is known, the first peaks wait, so that the gaps among them are weighed
// against the rhythm they begin.
void BeatPeakSelector::Sequence(const Peak& peak, EventRecords& events) {
  const bool primary = peak.contrast == kAboveHeight;
  if (primary) m_level.Add(peak.hump);
  if (!primary && !WorthWeighing(peak)) return;
  const bool ofRhythm = primary || OfRhythm(peak) ||
                        (peak.contrast >= kWorthASearch && PastTWave(peak, m_lastInRhythm));
  if (ofRhythm) m_lastInRhythm = peak.tick;
  if (!m_startup.empty() || !m_rhythm.Median()) {
    m_startup.push_back(peak);
    if (ofRhythm) m_rhythm.Add(peak.tick);
    if (m_rhythm.Median()) PlaceStartup(events);
    return;
  }
  Place(peak, events);
  if (ofRhythm) m_rhythm.Add(peak.tick);
}

// One that stands clear only among candidates may be a beat of a run, or noise among noise.
bool BeatPeakSelector::WorthWeighing(const Peak& candidate) const {
  return candidate.contrast >= kWorthASearch || candidate.amongCandidates >= kClearInGap ||
         Size(candidate) >= kWorthDividingAt;
}

bool BeatPeakSelector::PastTWave(const Peak& peak, std::optional<int64_t> before) const {
  const double tWave = m_given.Irregular() ? 1.0 : kTWaveReach;
  return !before || double(peak.tick - *before) >= tWave * double(m_settings.minimumPeriod);
}

// Wherever they lie, whatever the rhythm.
bool BeatPeakSelector::OfRhythm(const Peak& peak) const {
  return peak.contrast >= kStandsAlone ||
         (Size(peak) >= kLargeSize && peak.amongCandidates >= kWorthASearch);
}

bool BeatPeakSelector::StandsAlone(const Peak& candidate) const {
  if (OfRhythm(candidate)) return true;
  const double size = Size(candidate);
  // It comes where the last interval puts the next beat: a beat of a run.
  if (size >= kLargeSize && m_lastBeat && m_lastInterval &&
      std::abs(double(candidate.tick - m_lastBeat->tick - *m_lastInterval)) <=
          kInRhythm * double(*m_lastInterval)) {
    return true;
  }
  const std::optional<int64_t> before =
      m_lastBeat ? std::optional<int64_t>(m_lastBeat->tick) : std::nullopt;
  // Among candidates a crowd of noise asks more of it than a candidate on its own.
  const bool crowded = Crowded(candidate);
  // As a beat of a run stands: a wide beat soon after a narrow one, beside another.
  if (candidate.amongCandidates >= kClearInGap && !crowded &&
      (!before || candidate.tick - *before >= m_settings.minimumPeriod)) {
    return true;
  }
  if (!PastTWave(candidate, before)) return false;
  if (size >= kClearSize && candidate.contrast >= kClearContrast) return true;
  return (size >= kClearSize && candidate.amongCandidates >= kClearContrast && !crowded) ||
         (size >= kSizeAmongCandidates &&
          candidate.amongCandidates >= (crowded ? kClearAmongCandidates : kWorthASearch));
}

// Another candidate lies closer to it than the rhythm's beats could: a crowd of noise, not the
// other beat of a couplet. Without a rhythm, any candidate may crowd it.
bool BeatPeakSelector::Crowded(const Peak& candidate) const {
  const std::optional<double> rhythm = m_rhythm.Median();
  return std::any_of(m_candidateTicks.begin(), m_candidateTicks.end(), [&](int64_t other) {
    return other != candidate.tick &&
           (!rhythm || double(std::abs(other - candidate.tick)) < kCrowded * *rhythm);
  });
}

void BeatPeakSelector::PlaceStartup(EventRecords& events) {
  for (const Peak& peak : m_startup) Place(peak, events);
  m_startup.clear();
}

// Of two peaks above the height within the minimum period the higher is taken, unless it lies
// well away from where the rhythm puts the next beat and the other one lies there: a burst of
// noise beside a beat is often the higher. A rival nearer to it than half a minimum period is
// another slope of the same complex, not a beat beside it.
BeatPeakSelector::Peak BeatPeakSelector::InRhythm(const Peak& peak) const {
  const std::optional<double> rhythm = m_rhythm.Median();
  if (!m_lastBeat || !rhythm) return peak;
  const double expected = double(m_lastBeat->tick) + *rhythm;
  const auto offset = [&](const Peak& p) { return std::abs(double(p.tick) - expected); };
  if (offset(peak) <= 2.0 * kInRhythm * *rhythm) return peak;
  const Peak* best = nullptr;
  for (const Peak& rival : m_rivals) {
    const int64_t apart = std::abs(rival.tick - peak.tick);
    const bool eligible = apart >= m_ownReach && apart < m_settings.minimumPeriod &&
                          rival.tick - m_lastBeat->tick >= m_settings.minimumPeriod &&
                          rival.value >= kRivalHeight * peak.value;
    if (eligible && (!best || offset(rival) < offset(*best))) best = &rival;
  }
  return best && offset(*best) < kInRhythm * *rhythm ? WithHump(*best) : peak;
}

void BeatPeakSelector::Place(const Peak& found, EventRecords& events) {
  if (found.contrast != kAboveHeight && !StandsAlone(found)) {
    m_gapCandidates.push_back(found);
    return;
  }
  const Peak peak = found.contrast == kAboveHeight ? InRhythm(found) : found;
  if (m_lastBeat && IsLongGap(peak.tick - m_lastBeat->tick)) {
    SearchBack(peak, events);
  } else if (m_lastBeat && m_given.Irregular()) {
    if (const Peak* early = EarlyBeat(peak)) EnterFound(*early, events);
  }
  m_gapCandidates.clear();
  EnterBeat(peak, events);
  if (m_lastBeat) m_lastInterval = peak.tick - m_lastBeat->tick;
  m_lastBeat = peak;
}

bool BeatPeakSelector::IsLongGap(int64_t gap) const {
  const std::optional<double> rhythm = m_rhythm.Median();
  if (!rhythm || double(gap) <= kLongGap * *rhythm) return false;
  return !m_given.Irregular() || double(gap) > kLongerThanAny * *m_given.Longest();
}

// A candidate that leaves both parts of a gap long is no beat that the gap missed: a flat
// stretch far longer than the rhythm's intervals holds noise, not beats.
bool BeatPeakSelector::Fills(const Peak& candidate, int64_t from, int64_t to) const {
  return !IsLongGap(candidate.tick - from) || !IsLongGap(to - candidate.tick);
}

// The candidates of a long gap that are beats: the one of the highest contrast, worth the search,
// at least the minimum period from both ends; or, where the gap holds a run of beats (candidates
// that stand clear of all but each other, none crowding another), every one of them that keeps
// the minimum period from the beats around it; then those that divide what is still long.
void BeatPeakSelector::SearchBack(const Peak& next, EventRecords& events) {
  const auto clearOf = [&](const Peak& candidate, int64_t before) {
    return candidate.tick - before >= m_settings.minimumPeriod &&
           next.tick - candidate.tick >= m_settings.minimumPeriod;
  };
  const Peak* best = nullptr;
  for (const Peak& candidate : m_gapCandidates) {
    const bool worth = candidate.contrast >= kWorthASearch &&
                       clearOf(candidate, m_lastBeat->tick) &&
                       Fills(candidate, m_lastBeat->tick, next.tick);
    if (worth && (!best || candidate.contrast > best->contrast)) best = &candidate;
  }
  const double crowd = kCrowded * *m_rhythm.Median();
  bool crowded = false;
  for (std::size_t i = 1; i < m_gapCandidates.size(); ++i) {
    crowded |= double(m_gapCandidates[i].tick - m_gapCandidates[i - 1].tick) < crowd;
  }
  std::vector<const Peak*> chosen;
  int64_t last = m_lastBeat->tick;
  for (const Peak& candidate : m_gapCandidates) {
    const bool inRun = !crowded && candidate.amongCandidates >= kClearInGap;
    if ((&candidate != best && !inRun) || !clearOf(candidate, last)) continue;
    chosen.push_back(&candidate);
    last = candidate.tick;
  }
  // A crowd of noise is not divided either.
  if (!crowded) DivideLongParts(next, chosen);
  for (const Peak* beat : chosen) EnterFound(*beat, events);
}

// Fibrillation's intervals foretell no beat, and a gap between two beats may be as long as its
// own long intervals and still hold a missed one: a ventricular beat soon after a narrow one,
// whose gentle slopes keep its envelope low and whose own tall T wave keeps its contrast low.
// A beat comes early where the interval before it is shorter than the one after; noise falls
// anywhere in an interval. A wave within a regular rhythm's T-wave reach of the beat before may
// be its T wave, and a candidate that others crowd stands among noise.
const BeatPeakSelector::Peak* BeatPeakSelector::EarlyBeat(const Peak& next) const {
  const Peak* best = nullptr;
  for (const Peak& candidate : m_gapCandidates) {
    const int64_t before = candidate.tick - m_lastBeat->tick;
    const bool early = double(before) >= kTWaveReach * double(m_settings.minimumPeriod) &&
                       before < next.tick - candidate.tick;
    const bool clearer = candidate.contrast >= kClearEarly &&
                         (!best || candidate.contrast > best->contrast);
    if (early && clearer && !Crowded(candidate)) best = &candidate;
  }
  return best;
}

void BeatPeakSelector::EnterFound(const Peak& beat, EventRecords& events) {
  EnterBeat(beat, events);
  m_lastInterval = beat.tick - m_lastBeat->tick;
  m_lastBeat = beat;
}

void BeatPeakSelector::DivideLongParts(const Peak& next, std::vector<const Peak*>& chosen) const {
  std::vector<std::pair<int64_t, int64_t>> parts;
  int64_t left = m_lastBeat->tick;
  for (const Peak* beat : chosen) {
    parts.emplace_back(left, beat->tick);
    left = beat->tick;
  }
  parts.emplace_back(left, next.tick);
  while (!parts.empty()) {
    const auto [from, to] = parts.back();
    parts.pop_back();
    if (!IsLongGap(to - from)) continue;
    const Peak* largest = nullptr;
    for (const Peak& candidate : m_gapCandidates) {
      const bool clear = candidate.tick - from >= m_settings.minimumPeriod &&
                         to - candidate.tick >= m_settings.minimumPeriod;
      const bool worth =
          candidate.contrast >= kWorthASearch || Size(candidate) >= kWorthDividingAt;
      const bool larger = !largest || candidate.hump > largest->hump;
      if (clear && worth && Fills(candidate, from, to) && larger) largest = &candidate;
    }
    if (!largest) continue;
    chosen.push_back(largest);
    parts.emplace_back(from, largest->tick);
    parts.emplace_back(largest->tick, to);
  }
  std::sort(chosen.begin(), chosen.end(),
            [](const Peak* a, const Peak* b) { return a->tick < b->tick; });
}

// The beat before this one is weighed against its neighbours, and given or left out.
void BeatPeakSelector::EnterBeat(const Peak& beat, EventRecords& events) {
  // Of two beats closer than the minimum period, the higher stays.
  if (m_pending && beat.tick - m_pending->tick < m_settings.minimumPeriod) {
    if (beat.value > m_pending->value) m_pending = beat;
    return;
  }
  if (m_pending) {
    // The rhythm of the beats given, which holds the low beats of an alternation too: a beat
    // of a bigeminy does not split the interval of the beats around it.
    const std::optional<double> rhythm = m_given.Median();
    // Without a rhythm an interval is not split: an early beat is as likely as any.
    const bool splits = m_lastKept && rhythm && !m_given.Irregular() &&
                        beat.tick - m_lastKept->tick <= kOrdinaryInterval * *rhythm &&
                        Size(*m_lastKept) >= kOfTheRhythmsSize && Size(beat) >= kOfTheRhythmsSize &&
                        m_pending->value < kLowerThanNeighbours *
                                               std::min(m_lastKept->value, beat.value) &&
                        !TallAndClear(*m_pending, *m_lastKept, beat);
    // The first beat has no neighbour before it: only the one after.
    const bool edgeArtefact = !m_lastKept && m_pending->tick < m_firstTick + m_edgeReach &&
                              m_pending->value < kLowerThanNeighbours * beat.value;
    if (!splits && !edgeArtefact) Give(*m_pending, events);
  }
  m_pending = beat;
}

// A complex of its neighbour's width has a hump in proportion to the square of its swing: a
// wider one's stands lower. A peak above the height stands as far above its surroundings as a
// candidate of its contrast. Weighed only for the few beats that would split an interval, on
// the samples kept for them (DropUnneededSamples).
bool BeatPeakSelector::TallAndClear(const Peak& beat, const Peak& before, const Peak& after) const {
  if (StandingOf(beat) < kStandsAlone) return false;
  const double beforeSwing = SwingOf(before), afterSwing = SwingOf(after);
  const Peak& lower = beforeSwing <= afterSwing ? before : after;
  const double lowerSwing = std::min(beforeSwing, afterSwing);
  if (!(lowerSwing > 0.0)) return false;
  const double tall = SwingOf(beat) / lowerSwing;
  return tall >= kAsTall && tall * tall * lower.hump >= kWider * beat.hump;
}

// No beat comes closer than the minimum period to the one given before it, whatever the rules
// weighed.
void BeatPeakSelector::Give(const Peak& beat, EventRecords& events) {
  if (m_lastKept && beat.tick - m_lastKept->tick < m_settings.minimumPeriod) return;
  events.Append(EventRecord{static_cast<int32_t>(beat.tick), 0.0f, beat.value});
  m_lastKept = beat;
  m_given.Add(beat.tick);
  // The peaks above the height count in the beats' level as they come.
  if (beat.contrast != kAboveHeight) m_level.Add(beat.hump);
}

double BeatPeakSelector::SwingOf(const Peak& peak) const {
  return peak.swing ? *peak.swing : Swing(peak);
}

double BeatPeakSelector::StandingOf(const Peak& peak) const {
  if (peak.standing) return *peak.standing;
  return peak.contrast == kAboveHeight ? Contrast(peak).aside : peak.contrast;
}

void BeatPeakSelector::KeepFigures(std::optional<Peak>& beat, int64_t needed,
                                   bool standing) const {
  if (!beat || beat->swing || beat->tick - m_contrastReach - m_smoothing >= needed) return;
  beat->swing = Swing(*beat);
  if (standing) beat->standing = StandingOf(*beat);
}

void BeatPeakSelector::DropUnneededSamples() {
  // Candidates still to be classified, and those not known yet, lie at or after the frontier
  // less the classification's reach; their contrasts reach back as far again.
  int64_t needed = m_lows.empty() ? Frontier() : std::min(Frontier(), m_lows.front().tick);
  if (needed == kNoLimit) return;
  needed -= m_contrastReach + m_smoothing;
  // A beat given or waiting is weighed against its neighbours (TallAndClear) by figures taken
  // before its samples go, so that a stretch without beats holds no more samples than any.
  // A beat waiting is weighed so only where it is lower than half the beat before it, which
  // stays the same while it waits.
  KeepFigures(m_lastKept, needed, false);
  KeepFigures(m_pending, needed,
              m_pending && m_lastKept && m_pending->value < kLowerThanNeighbours * m_lastKept->value);
  // The peaks and candidates since then are weighed again when a gap after them is searched.
  int64_t kept = needed;
  for (const std::optional<Peak>* beat : {&m_lastKept, &m_pending}) {
    if (*beat) kept = std::min(kept, (*beat)->tick - m_contrastReach - m_smoothing);
  }
  while (m_primariesReleased > 0 && m_primaries.front().tick < kept - m_ownReach) {
    m_primaries.pop_front();
    --m_primariesReleased;
  }
  while (!m_candidateTicks.empty() && m_candidateTicks.front() < kept - m_ownReach) {
    m_candidateTicks.pop_front();
  }
  const int64_t lastBeat = m_lastBeat ? m_lastBeat->tick : 0;
  while (!m_rivals.empty() && m_rivals.front().tick < std::min(kept, lastBeat) - m_settings.minimumPeriod) {
    m_rivals.pop_front();
  }
  m_samples.DropBefore(needed);
}

}  // namespace PendrelHost
