// What the user is told of the spectral figures an analysis's intervals cannot bear: one line
// for each matter, in this order:
// - the intervals cover less than half of the span of their beats: every power undefined;
// - bands less than half of which lies below the highest frequency the intervals show (half the
//   inverse of their median): undefined;
// - bands more than a tenth of which lies above it: unreliable;
// - a span too short for a band, which needs about ten periods of its low edge (VLF, from
//   0 Hz, more than five minutes): unreliable;
// - the intervals cover less than four fifths of the span: the gaps make the powers unreliable.
// Each line names the figures it concerns and those formed from them (the percentage shares
// from Total; the normalised units and LF/HF from LF and HF). The figures are the analysis's
// own; these lines only say what they can bear, as plain UTF-8 text without a line end. The
// command line prints them on standard error and the report shows them, in the same words.
#pragma once

#include <string>
#include <vector>

#include "analysis/engine/analysis_engine.h"

namespace Rhyth {

// Below this share of the span covered by the intervals, the gaps are cautioned.
inline constexpr double kLeastCoverageUncautioned = 0.8;
// Above this share of a band above the highest frequency shown, the band is cautioned.
inline constexpr double kMostShareOfBandUnshown = 0.1;

// The lines for the engine's analysis with these bands; none without a spectrum.
std::vector<std::string> SpectrumCautions(const AnalysisEngine& engine,
                                          const SpectrumParams& bands);

// "8 of the 434 beats found entered the analysis".
std::string EnteredBeatsText(const AnalysisEngine& engine);
std::string EnteredBeatsText(DWORD found, DWORD entered);

}  // namespace Rhyth
