// The peak detector of cmpeakdet: one event per excursion of the signal above a height, at the
// excursion's largest sample. An excursion ends when the signal falls below the height less a
// hysteresis, so that noise on a slope does not split it. No two events lie closer than a
// minimum period: of two peaks closer than that, the higher one stays, and the other is kept
// as a rival for whoever weighs them otherwise. An excursion that begins within the minimum
// period of a higher peak and, past that period, falls and rises again by the hysteresis or more
// to above the height holds a second complex (a wide beat soon after a narrow one, whose slope
// is steepest early): that later rise's peak is the excursion's event. A NaN sample (a gap) ends
// an excursion and starts none.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/recording/event_records.h"

namespace PendrelHost {

struct PeakDetectorSettings {
  double height;
  double hysteresis;       // fraction of |height|
  int64_t minimumPeriod;   // ticks
};

class PeakDetector {
 public:
  explicit PeakDetector(const PeakDetectorSettings& settings);

  // The samples from `firstTick` on; final events are appended to `events`.
  void Feed(int64_t firstTick, std::span<const float> values, EventRecords& events);
  // The data ended: the open excursion and the pending peak are final.
  void Finish(EventRecords& events);
  // Events before this tick are final.
  int64_t SettledTick() const;
  // The peaks that lost to a higher one within the minimum period since the last call, in the
  // order they lost.
  std::vector<EventRecord> TakeRivals();

 private:
  struct Peak {
    int64_t tick;
    double value;
  };

  void EndExcursion(EventRecords& events);
  void FollowPastThePending(int64_t tick, double value);
  void EmitPendingIfFinal(int64_t tick, EventRecords& events);
  void Emit(const Peak& peak, EventRecords& events);

  double m_height;
  double m_release;
  int64_t m_minimumPeriod;
  int64_t m_nextTick = 0;
  bool m_inExcursion = false;
  int64_t m_excursionStart = 0;
  Peak m_excursionPeak{};
  // Of the open excursion, past the minimum period after the pending peak: the lowest sample so
  // far, and the highest sample that rose from the dip before it as a complex's hump does.
  std::optional<Peak> m_dipPast;
  std::optional<Peak> m_secondPeak;
  std::optional<Peak> m_pending;  // may still lose to a higher peak within the minimum period
  std::vector<EventRecord> m_rivals;
};

}  // namespace PendrelHost
