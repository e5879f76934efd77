#include "analysis/engine/beat_state.h"

namespace Rhyth {

BeatState StateOf(const FiducialEvent& beat) {
  const DWORD kind = beat.flags & kBeatClassMask;
  // Read as the engine reads the beat: one it cannot read never reaches the classifier.
  if (kind == kBeatUnclassified || !beat.IsValid()) return BeatState::kUnclassified;
  const bool rr = (kind & kBeatRROutsideLimits) != 0;
  const bool ff = (kind & kBeatFFOutsideLimits) != 0;
  if (rr && ff) return BeatState::kEctopicBoth;
  if (rr) return BeatState::kEctopicRR;
  if (ff) return BeatState::kEctopicFF;
  if (kind == 0 && beat.IsAdmitted()) return BeatState::kNormal;
  return BeatState::kUnused;
}

}  // namespace Rhyth
