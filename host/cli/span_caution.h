// The caution that an analysis spans too little time for its spectrum: when the beats that
// entered it span less than one period of a band's low edge (25 s for an LF band from
// 0.04 Hz), the powers of the bands whose low edge the span holds no whole period of, and the
// figures formed from them, are unreliable. The figures are still given; this only says so.
// Plain text from an analysis's results.
#pragma once

#include <string>

#include "host/cli/analysis_session.h"

namespace PendrelHost {

// "caution: ..." (without a line end); empty when the span holds one period of every band's
// low edge above 0 Hz, or when no interval entered the analysis.
std::string ShortSpanCaution(const AnalysisResults& results);

}  // namespace PendrelHost
