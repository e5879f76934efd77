// How one beat stands in the analysis, from its record alone: unclassified (no RR, or no
// change of RR, to classify it by), ectopic by its RR, its form factor or both, normal and in
// the RR series, or unused (normal, but left out because a beat before it was). The beat
// marks' tooltips and the results handed to the host name beats by it. Stateless.
#pragma once

#include "analysis/detection/fiducial_event.h"

namespace Rhyth {

enum class BeatState { kNormal, kEctopicRR, kEctopicFF, kEctopicBoth, kUnused, kUnclassified };

BeatState StateOf(const FiducialEvent& beat);

inline bool IsEctopic(BeatState state) {
  return state == BeatState::kEctopicRR || state == BeatState::kEctopicFF ||
         state == BeatState::kEctopicBoth;
}

}  // namespace Rhyth
