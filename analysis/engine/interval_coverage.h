// How much of the span of an analysis's series its intervals cover: the share of the time from
// its first beat to its last that lies within one of its intervals. 1 when every beat between
// them entered the series; less where beats were left out, whatever left them out (the
// classifier, a hand, the detector that missed them, a gap in the signal), since each gap is
// time that no interval of the series covers. Beats left out before the first beat or after
// the last leave no gap. A plain function of the caller's arrays.
#pragma once

#include "platform/win32/types.h"

namespace Rhyth {

// For n >= 2 beat times t in ascending order that span more than 0 s and the intervals rr (s)
// that end at them: the first interval lies before the span, and each other covers at most
// the time since the beat before it.
double IntervalCoverage(const double* t, const double* rr, DWORD n);

}  // namespace Rhyth
