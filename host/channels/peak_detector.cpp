#include "host/channels/peak_detector.h"

#include <algorithm>
#include <cmath>

namespace PendrelHost {

namespace {

// Samples tested together for lying at or below the height (a NaN does not), without a branch
// a sample, in vector instructions.
constexpr std::size_t kQuietRun = 16;

// An excursion past the minimum period after a higher peak holds a complex of its own where it
// dips to this part of a later hump, and that hump reaches this part of the excursion's peak.
constexpr double kDipUnderASecondHump = 0.5;
constexpr double kSecondHumpOfTheFirst = 0.5;

bool AllAtMost(const float* values, double height) {
  bool all = true;
  for (std::size_t i = 0; i < kQuietRun; ++i) all &= static_cast<double>(values[i]) <= height;
  return all;
}

}  // namespace

PeakDetector::PeakDetector(const PeakDetectorSettings& settings)
    : m_height(settings.height),
      m_release(settings.height - std::abs(settings.height) * settings.hysteresis),
      m_minimumPeriod(settings.minimumPeriod) {}

void PeakDetector::Feed(int64_t firstTick, std::span<const float> values, EventRecords& events) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!m_inExcursion) {
      // Outside an excursion most samples lie at or below the height and change nothing but
      // the ticks seen: they are passed over sixteen at a time, then one by one.
      const std::size_t quiet = i;
      while (i + kQuietRun <= values.size() && AllAtMost(&values[i], m_height)) i += kQuietRun;
      while (i < values.size() && static_cast<double>(values[i]) <= m_height) ++i;
      if (m_pending && i > quiet) EmitPendingIfFinal(firstTick + static_cast<int64_t>(i), events);
      if (i == values.size()) break;
    }
    const int64_t tick = firstTick + static_cast<int64_t>(i);
    const double value = values[i];
    if (std::isnan(value)) {
      // A gap holds no signal: an excursion ends where one starts.
      if (m_inExcursion) EndExcursion(events);
    } else if (!m_inExcursion) {
      if (value > m_height) {
        m_inExcursion = true;
        m_excursionStart = tick;
        m_excursionPeak = {tick, value};
        m_dipPast.reset();
        m_secondPeak.reset();
      }
    } else {
      FollowPastThePending(tick, value);
      if (value > m_excursionPeak.value) {
        m_excursionPeak = {tick, value};
      } else if (value < m_release) {
        EndExcursion(events);
      }
    }
    if (m_pending) EmitPendingIfFinal(tick + 1, events);
  }
  m_nextTick = firstTick + static_cast<int64_t>(values.size());
}

void PeakDetector::Finish(EventRecords& events) {
  if (m_inExcursion) EndExcursion(events);
  if (m_pending) Emit(*m_pending, events);
  m_pending.reset();
}

int64_t PeakDetector::SettledTick() const {
  int64_t settled = m_nextTick;
  if (m_inExcursion) settled = std::min(settled, m_excursionStart);
  if (m_pending) settled = std::min(settled, m_pending->tick);
  return settled;
}

std::vector<EventRecord> PeakDetector::TakeRivals() {
  std::vector<EventRecord> rivals;
  rivals.swap(m_rivals);
  return rivals;
}

void PeakDetector::FollowPastThePending(int64_t tick, double value) {
  if (!m_pending || tick - m_pending->tick < m_minimumPeriod) return;
  if (!m_dipPast || value < m_dipPast->value) {
    m_dipPast = Peak{tick, value};
    return;
  }
  // A rise to above the height from a dip at most half as high, to at least half the
  // excursion's first peak: a complex's hump, not a wiggle of noise on its slope.
  const bool complex = value > m_height && m_dipPast->value <= kDipUnderASecondHump * value &&
                       value >= kSecondHumpOfTheFirst * m_excursionPeak.value;
  if (complex && (!m_secondPeak || value > m_secondPeak->value)) m_secondPeak = Peak{tick, value};
}

void PeakDetector::EndExcursion(EventRecords& events) {
  m_inExcursion = false;
  const Peak candidate = m_excursionPeak;
  if (m_pending && m_secondPeak && candidate.tick - m_pending->tick < m_minimumPeriod &&
      candidate.value <= m_pending->value) {
    m_rivals.push_back(EventRecord{static_cast<int32_t>(candidate.tick), 0.0f, candidate.value});
    Emit(*m_pending, events);
    m_pending = m_secondPeak;
    return;
  }
  if (m_pending && candidate.tick - m_pending->tick < m_minimumPeriod) {
    const Peak loser = candidate.value > m_pending->value ? *m_pending : candidate;
    if (candidate.value > m_pending->value) m_pending = candidate;
    m_rivals.push_back(EventRecord{static_cast<int32_t>(loser.tick), 0.0f, loser.value});
    return;
  }
  if (m_pending) Emit(*m_pending, events);
  m_pending = candidate;
}

// A pending peak is final once no later peak can come within the minimum period of it: the
// samples seen reach that far, and an excursion still open has its highest point beyond it.
void PeakDetector::EmitPendingIfFinal(int64_t seenUpTo, EventRecords& events) {
  const int64_t clear = m_pending->tick + m_minimumPeriod;
  if (seenUpTo < clear) return;
  if (m_inExcursion && m_excursionPeak.tick < clear) return;
  Emit(*m_pending, events);
  m_pending.reset();
}

void PeakDetector::Emit(const Peak& peak, EventRecords& events) {
  events.Append(EventRecord{static_cast<int32_t>(peak.tick), 0.0f, peak.value});
}

}  // namespace PendrelHost
