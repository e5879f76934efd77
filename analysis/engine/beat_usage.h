// How the beats an analysis found stand in it: how many were found and how many entered the RR
// series, those left out by why, and the range of the RR intervals and form factors of the beats
// the classifier gave a class (those without a change of RR before them too). The engine tallies
// one as it reads the beats, so that the report and the results handed to the host tell the
// same account; a plain value, reset with the analysis.
#pragma once

#include <limits>

#include "analysis/detection/fiducial_event.h"

namespace Rhyth {

struct BeatUsage {
  DWORD found = 0;    // beats of the analysed region
  DWORD entered = 0;  // their intervals in the RR series
  // Left out, by why.
  DWORD ectopicRR = 0, ectopicFF = 0, ectopicBoth = 0, unused = 0, unclassified = 0;
  // Of the unclassified: those without an RR interval (the first beat of a run), and those with
  // one but without a form factor; the rest have an RR interval but no change of RR (the second
  // beat of a run).
  DWORD withoutRR = 0, withoutFF = 0;
  // The range of the RR intervals (s) and form factors of the beats the classifier gave a class;
  // NaN while it gave none.
  double rrLeast = std::numeric_limits<double>::quiet_NaN();
  double rrMost = rrLeast, ffLeast = rrLeast, ffMost = rrLeast;

  // Counts a beat found, `entered` when its interval entered the series.
  void Count(const FiducialEvent& beat, bool entered);
  // Beats the classifier's limits left out, directly or with a beat next to them.
  DWORD LeftOutByLimits() const { return ectopicRR + ectopicFF + ectopicBoth + unused; }
};

}  // namespace Rhyth
