// The times, heights and shapes of the built-in sample's beats: intervals at the mean rate of
// their time, varied by the RR process, with the rhythm's events applied in order as the heart
// reaches them. The synthetic ECG owns one while it draws the recording and asks for each beat
// once, in order.
#pragma once

#include <cstddef>

#include "host/recording/complex_shape.h"
#include "host/recording/rhythm_events.h"
#include "host/recording/rr_process.h"
#include "host/recording/seeded_random.h"

namespace PendrelHost {

struct ScheduledBeat {
  double time;    // s: the R wave
  double height;  // times the usual height of the QRS complex
  ComplexShape shape;
};

class BeatSchedule {
 public:
  // `variation` gives each interval's ratio to the mean interval, but in atrial fibrillation,
  // whose intervals `random` draws; the first beat comes at `firstBeat` seconds (it may be
  // before the recording starts). Beats have the `dominant` shape, but for the premature
  // ventricular beats of `events`.
  BeatSchedule(const RrProcess& variation, double heartRate, RhythmEvents events,
               double firstBeat, const ComplexShape& dominant, SeededRandom random);

  // The next beat: the first beat on the first call.
  ScheduledBeat Next();

 private:
  double MeanInterval(double time) const;
  // The interval of the rhythm that begins at `time`, before any event changes it.
  double RhythmInterval(double time);
  double IntervalAfter(double time);
  const ComplexShape& NextVentricularShape();
  // True when a premature ventricular beat is due after the beat of the dominant rhythm just
  // given; takes its shape for the next beat.
  bool VentricularBeatDue();
  double HeightAt(double time);

  const RrProcess& m_variation;
  double m_heartRate;
  RhythmEvents m_events;  // each kind in time order
  ComplexShape m_dominant;
  std::size_t m_nextPause = 0;
  std::size_t m_nextPremature = 0;
  std::size_t m_nextHeight = 0;
  SeededRandom m_random;
  double m_compensation = 0.0;  // s: the pause owed after a premature beat or run, or 0
  int m_runLeft = 0;            // beats of a ventricular run still to come after the next
  double m_runInterval = 0.0;   // s: between the beats of that run
  double m_ventricularDue = 0.0;  // premature ventricular beats owed, growing by one per beat
  std::size_t m_nextVentricularShape = 0;
  double m_nextTime;
  ComplexShape m_nextShape;
};

}  // namespace PendrelHost
