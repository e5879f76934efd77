// The analysis's measurements as the host's Tabulon measurement table shows them: one row over
// the region the analysis document analysed, each of the module's measurements with the text
// its number format gives, its number and its unit. A measurement the analysis leaves undefined
// (no interval entered the analysis, a share of no power) has neither text nor number, as the
// table leaves its cell empty. Made anew for each call; nothing is kept.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/module/analysis_results.h"
#include "host/document/hosted_document.h"

namespace PendrelHost {

struct Measurement {
  std::string name;
  std::string unit;             // of the number
  std::string text;             // as the table shows it; empty when undefined
  std::string textUnit;         // shown after the text (none after a clock time)
  std::optional<double> value;  // none when undefined
};

// The measurements of the region of `setup` (none when it has no region), each function given
// the analysed source channel.
std::vector<Measurement> MeasureAnalysedRegion(HostedDocument& document,
                                               const Rhyth::RhythAnalysisSetup& setup);

// Whether an analysis region is set.
bool HasRegion(const Rhyth::RhythAnalysisSetup& setup);

}  // namespace PendrelHost
