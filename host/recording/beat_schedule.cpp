#include "host/recording/beat_schedule.h"

#include <algorithm>

namespace PendrelHost {

namespace {

template <typename Event>
void SortByTime(std::vector<Event>& events) {
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.time < b.time; });
}

// Sums of shares that stand for a whole beat, up to rounding.
constexpr double kWholeBeat = 1.0 - 1e-9;

}  // namespace

BeatSchedule::BeatSchedule(const RrProcess& variation, double heartRate, RhythmEvents events,
                           double firstBeat, const ComplexShape& dominant)
    : m_variation(variation),
      m_heartRate(heartRate),
      m_events(std::move(events)),
      m_dominant(dominant),
      m_nextTime(firstBeat),
      m_nextShape(dominant) {
  SortByTime(m_events.rateChanges);
  SortByTime(m_events.pauses);
  SortByTime(m_events.prematureBeats);
  SortByTime(m_events.beatHeights);
}

ScheduledBeat BeatSchedule::Next() {
  const double time = m_nextTime;
  const ScheduledBeat beat{time, HeightAt(time), m_nextShape};
  m_nextShape = m_dominant;
  m_nextTime = time + IntervalAfter(time);
  return beat;
}

double BeatSchedule::MeanInterval(double time) const {
  double rate = m_heartRate;
  for (const RateChange& change : m_events.rateChanges) {
    if (change.time > time) break;
    rate = change.heartRate;
  }
  return 60.0 / rate;
}

double BeatSchedule::IntervalAfter(double time) {
  if (m_compensation > 0.0) {
    const double pause = m_compensation;
    m_compensation = 0.0;
    return pause;
  }
  const double interval = MeanInterval(time) * m_variation.At(time);
  const auto& pauses = m_events.pauses;
  if (m_nextPause < pauses.size() && pauses[m_nextPause].time <= time) {
    return pauses[m_nextPause++].length;
  }
  const auto& premature = m_events.prematureBeats;
  double coupling = 0.0;
  if (m_nextPremature < premature.size() && premature[m_nextPremature].time <= time) {
    coupling = premature[m_nextPremature++].coupling;
  } else if (VentricularBeatDue()) {
    coupling = m_events.ventricular.coupling;
  } else {
    return interval;
  }
  m_compensation = (2.0 - coupling) * interval;
  return coupling * interval;
}

bool BeatSchedule::VentricularBeatDue() {
  const VentricularBeats& ventricular = m_events.ventricular;
  if (ventricular.share <= 0.0 || ventricular.shapes.empty()) return false;
  // Each beat of the dominant rhythm owes this many ventricular beats after it.
  m_ventricularDue += ventricular.share / (1.0 - ventricular.share);
  if (m_ventricularDue < kWholeBeat) return false;
  m_ventricularDue -= 1.0;
  m_nextShape = ventricular.shapes[m_nextVentricularShape++ % ventricular.shapes.size()];
  return true;
}

double BeatSchedule::HeightAt(double time) {
  double height = 1.0;
  const auto& heights = m_events.beatHeights;
  while (m_nextHeight < heights.size() && heights[m_nextHeight].time <= time) {
    height *= heights[m_nextHeight++].factor;
  }
  return height;
}

}  // namespace PendrelHost
