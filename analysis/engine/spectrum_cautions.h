// What the user is told of the spectral figures an analysis's beats cannot bear: bands above
// the intervals' mean Nyquist frequency, whose powers are undefined (a band wholly above it) or
// unreliable (partly above it); a span too short for a band, which needs about ten periods of
// its low edge (VLF, from 0 Hz, more than five minutes); and more than a fifth of the beats
// found left out of the RR series, whose gaps bias the band powers upward. The figures are the
// analysis's own; these lines only say what they can bear, one matter a line, as plain UTF-8
// text without a line end. The command line prints them on standard error and the report
// shows them, in the same words.
#pragma once

#include <string>
#include <vector>

#include "analysis/engine/analysis_engine.h"

namespace Rhyth {

// The lines for the engine's analysis with these bands; none without a spectrum.
std::vector<std::string> SpectrumCautions(const AnalysisEngine& engine,
                                          const SpectrumParams& bands);

// "8 of the 434 beats found entered the analysis".
std::string EnteredBeatsText(const AnalysisEngine& engine);
std::string EnteredBeatsText(DWORD found, DWORD entered);

}  // namespace Rhyth
