// Finds the peaks of the complexes' main waves while the model is integrated: the largest local
// maximum of the value, turned the main wave's way up, while the QRS clock is within the main
// wave, refined between integration steps by a parabola.
#pragma once

#include <vector>

namespace PendrelHost {

class RPeakTracker {
 public:
  // Each integration step in time order: its time, its value turned so that the nearest main
  // wave points up, the offset from that wave's beat in QRS durations, and whether that beat is
  // a premature ventricular one.
  void Observe(double time, double value, double qrsOffset, bool ventricular);
  // Ends a wave that the recording cuts off.
  void Finish();

  const std::vector<double>& PeakTimes() const { return m_peakTimes; }
  // Of each peak, whether its beat is a premature ventricular one.
  const std::vector<bool>& Ventricular() const { return m_ventricular; }

 private:
  struct Step {
    double time;
    double value;
  };

  std::vector<double> m_peakTimes;
  std::vector<bool> m_ventricular;
  Step m_before{};
  Step m_last{};
  int m_stepsInWave = 0;
  bool m_hasPeak = false;
  bool m_peakVentricular = false;
  double m_peakValue = 0.0;
  double m_peakTime = 0.0;
};

}  // namespace PendrelHost
