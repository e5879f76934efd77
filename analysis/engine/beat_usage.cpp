#include "analysis/engine/beat_usage.h"

#include <cmath>

#include "analysis/engine/beat_state.h"

namespace Rhyth {

void BeatUsage::Count(const FiducialEvent& beat, bool inSeries) {
  ++found;
  const BeatState state = StateOf(beat);
  // Every beat the classifier gave a class bounds the range, the one without a change of RR
  // before it too: its class decides whether the next beat's change of RR is used, so limits
  // that leave it out leave that beat out as well.
  if ((beat.flags & kBeatClassMask) != kBeatUnclassified && !std::isnan(beat.rr) &&
      !std::isnan(beat.ff)) {
    // A bound still NaN takes the first value read.
    rrLeast = std::fmin(rrLeast, beat.rr);
    rrMost = std::fmax(rrMost, beat.rr);
    ffLeast = std::fmin(ffLeast, beat.ff);
    ffMost = std::fmax(ffMost, beat.ff);
  }
  if (inSeries) {
    ++entered;
    return;
  }
  switch (state) {
    case BeatState::kEctopicRR: ++ectopicRR; break;
    case BeatState::kEctopicFF: ++ectopicFF; break;
    case BeatState::kEctopicBoth: ++ectopicBoth; break;
    case BeatState::kUnused: ++unused; break;
    default:
      ++unclassified;
      if (std::isnan(beat.rr)) {
        ++withoutRR;
      } else if (std::isnan(beat.ff)) {
        ++withoutFF;
      }
      break;
  }
}

}  // namespace Rhyth
