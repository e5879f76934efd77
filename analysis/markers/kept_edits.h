// The beats the user added and removed by hand as a new detection of the beats leaves them. An
// added beat stays while its place is on the recording, unless the new detection now finds a
// beat within the QRS width of it: that beat then stands for it, as two beats so close would
// make an interval no heart beats. A removed beat stays while the new detection still finds a
// beat within the QRS width of it, and then removes that beat (the fiducial enumerator drops
// only a beat at exactly a removed place). The document makes one before it applies settings
// or a region that find the beats anew, so that it can say what would go before anything
// changes; it lives as long as that decision.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "analysis/data/user_event_data.h"

namespace Rhyth {

struct KeptEdits {
  UserEventData::Positions added;
  UserEventData::Positions removed;
  std::size_t addedDiscarded = 0;
  std::size_t addedNowFound = 0;  // a found beat stands for them
  std::size_t removedDiscarded = 0;

  bool DiscardsAny() const { return addedDiscarded + removedDiscarded > 0; }
};

// The beats a detection found in one record, and how far from a removed place a beat may lie
// and still be the one the user removed: the QRS width in the record's ticks.
struct RecordBeats {
  LONG tolerance = 0;
  std::vector<LONG> ticks;  // ascending
};
using FoundBeats = std::map<LONG, RecordBeats>;

// The tick of `ticks` (ascending) nearest to `tick` and at most `tolerance` ticks from it; of
// two at the same distance the earlier. Nothing when none is that close.
std::optional<LONG> NearestBeatWithin(const std::vector<LONG>& ticks, LONG tick, LONG tolerance);

// Each added place kept, or left to the found beat of its record that matches it. The caller
// has discarded those off the recording.
void KeepAddedBeats(const UserEventData::Positions& added, const FoundBeats& found,
                    KeptEdits& kept);

// Each removed place moved to the found beat of its record that it still matches, or
// discarded (also in a record `found` lacks).
void KeepRemovedBeats(const UserEventData::Positions& removed, const FoundBeats& found,
                      KeptEdits& kept);

}  // namespace Rhyth
