#include "host/recording/beat_schedule.h"

#include <algorithm>
#include <cmath>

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
                           double firstBeat, const ComplexShape& dominant, SeededRandom random)
    : m_variation(variation),
      m_heartRate(heartRate),
      m_events(std::move(events)),
      m_dominant(dominant),
      m_random(random),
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

// In atrial fibrillation each interval is drawn afresh: log-normal about the mean, so that it
// stays positive, with the irregularity as its coefficient of variation.
double BeatSchedule::RhythmInterval(double time) {
  const AtrialFibrillation& fibrillation = m_events.fibrillation;
  if (!fibrillation.present) return MeanInterval(time) * m_variation.At(time);
  const double sigma = std::sqrt(std::log1p(fibrillation.irregularity * fibrillation.irregularity));
  const double ratio = std::exp(sigma * m_random.Normal() - sigma * sigma / 2.0);
  return std::max(fibrillation.shortest, MeanInterval(time) * ratio);
}

double BeatSchedule::IntervalAfter(double time) {
  if (m_runLeft > 0) {
    --m_runLeft;
    m_nextShape = NextVentricularShape();
    return m_runInterval;
  }
  if (m_compensation > 0.0) {
    const double pause = m_compensation;
    m_compensation = 0.0;
    return pause;
  }
  const double interval = RhythmInterval(time);
  const auto& pauses = m_events.pauses;
  if (m_nextPause < pauses.size() && pauses[m_nextPause].time <= time) {
    return pauses[m_nextPause++].length;
  }
  const auto& premature = m_events.prematureBeats;
  double coupling = 0.0;
  int run = 1;
  if (m_nextPremature < premature.size() && premature[m_nextPremature].time <= time) {
    coupling = premature[m_nextPremature++].coupling;
  } else if (VentricularBeatDue()) {
    coupling = m_events.ventricular.coupling;
    run = m_events.ventricular.run;
  } else {
    return interval;
  }
  m_runLeft = run - 1;
  m_runInterval = coupling * interval;
  const AtrialFibrillation& fibrillation = m_events.fibrillation;
  if (fibrillation.present) {
    // No atrial beat waits to be conducted: the interval after a run is as irregular as any,
    // and none is shorter than fibrillation's shortest.
    m_runInterval = std::max(m_runInterval, fibrillation.shortest);
    return m_runInterval;
  }
  m_compensation = (run + 1 - run * coupling) * interval;
  return m_runInterval;
}

bool BeatSchedule::VentricularBeatDue() {
  const VentricularBeats& ventricular = m_events.ventricular;
  if (ventricular.share <= 0.0 || ventricular.shapes.empty()) return false;
  // Each beat of the dominant rhythm owes this many ventricular beats after it; a run pays
  // for as many as it holds.
  m_ventricularDue += ventricular.share / (1.0 - ventricular.share);
  if (m_ventricularDue < ventricular.run * kWholeBeat) return false;
  m_ventricularDue -= ventricular.run;
  m_nextShape = NextVentricularShape();
  return true;
}

const ComplexShape& BeatSchedule::NextVentricularShape() {
  const std::vector<ComplexShape>& shapes = m_events.ventricular.shapes;
  return shapes[m_nextVentricularShape++ % shapes.size()];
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
