/*
 * Matches the user's added and removed beat places against the beats a new detection found in each
 * record. It decides which edits survive and counts those that do not. Each match looks only at
 * the found ticks on either side of a place, located by binary search.
 */
#include "analysis/markers/kept_edits.h"

#include <algorithm>
#include <cstdlib>

namespace Rhyth {

std::optional<LONG> NearestBeatWithin(const std::vector<LONG>& ticks, LONG tick, LONG tolerance) {
  // The nearest tick is either the first at or after `tick` or the one just before it, so no other
  // tick needs checking. An empty list gives nothing.
  const auto after = std::lower_bound(ticks.begin(), ticks.end(), tick);
  std::optional<LONG> nearest;
  const auto consider = [&](LONG candidate) {
    // Widened before subtracting, so that ticks far apart cannot overflow LONG.
    const LONGLONG distance = std::llabs(LONGLONG(candidate) - tick);
    if (distance > tolerance) return;
    // Only a strictly closer later tick replaces the earlier one. Example: ticks 100 and 120
    // around 110, with a tolerance of 10, give 100.
    if (!nearest || distance < std::llabs(LONGLONG(*nearest) - tick)) nearest = candidate;
  };
  // The one before first, so that it wins a tie.
  if (after != ticks.begin()) consider(*std::prev(after));
  if (after != ticks.end()) consider(*after);
  return nearest;
}

namespace {

std::optional<LONG> MatchingBeat(const FoundBeats& found, const BeatPosition& place) {
  const auto record = found.find(place.record);
  if (record == found.end()) return std::nullopt;
  return NearestBeatWithin(record->second.ticks, place.offset, record->second.tolerance);
}

}  // namespace

void KeepAddedBeats(const UserEventData::Positions& added, const FoundBeats& found,
                    KeptEdits& kept) {
  for (const BeatPosition& place : added) {
    if (MatchingBeat(found, place)) {
      ++kept.addedNowFound;
    } else {
      kept.added.insert(place);
    }
  }
}

void KeepRemovedBeats(const UserEventData::Positions& removed, const FoundBeats& found,
                      KeptEdits& kept) {
  for (const BeatPosition& place : removed) {
    const std::optional<LONG> beat = MatchingBeat(found, place);
    if (beat) {
      // The found beat's own tick is kept, not the user's place, so that the enumerator's
      // exact-place removal drops that beat.
      kept.removed.insert(BeatPosition{*beat, place.record});
    } else {
      ++kept.removedDiscarded;
    }
  }
}

}  // namespace Rhyth
