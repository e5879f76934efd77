// The beats CSV that `analyse --beats` and a script's `export beats` write: one row per beat of
// the analysed region, in record and tick order, with a row for each place where the user
// removed a beat by hand among them. Columns:
//   record,tick   the beat's place (record from 0, tick within it)
//   time_s        seconds from the document's start
//   rr_s          the RR interval ending at the beat, s; empty for a beat without one
//   class         the classifier's class byte (0 none, bit 0 RR and bit 1 form factor outside
//                 their limits, 255 unclassified)
//   ff            the form factor; empty when the beat has none
//   colour,tooltip  the beat's mark as the host draws it
//   edit          "added" for a beat added by hand, "removed" for a removed place
//   state         the beat in words: normal, ectopic RR, ectopic form factor, ectopic RR and
//                 form factor, unused (normal, left out after an excluded beat) or unclassified
// Numbers are in the classic locale; an undefined value is an empty cell, never "nan".
#pragma once

#include <string>

#include "host/cli/analysis_session.h"

namespace PendrelHost {

// The state column's word of a RhythBeatState.
const char* BeatStateWord(DWORD state);

// The whole file's text for the results of the session's open document.
std::string BeatsCsvText(DataDocument& data, const AnalysisResults& results);

}  // namespace PendrelHost
