// What becomes of the places edited by hand when the beats are found anew: a removed place
// moves to the nearest beat found within the QRS width, or goes; an added place gives way to a
// beat found that close, or stays.
#include <gtest/gtest.h>

#include "analysis/markers/kept_edits.h"

namespace {

using Rhyth::BeatPosition;

TEST(KeptEdits, ARemovedPlaceMatchesTheNearestBeatWithinTheTolerance) {
  const std::vector<LONG> beats = {0, 250, 500, 510, 1000};
  struct Case {
    const char* what;
    LONG tick;
    LONG tolerance;
    std::optional<LONG> beat;
  } cases[] = {
      {"exactly on the first beat", 0, 20, 0},
      {"exactly on a later beat", 1000, 20, 1000},
      {"before a beat, within", 240, 20, 250},
      {"after a beat, within", 265, 20, 250},
      {"at the tolerance's edge", 270, 20, 250},
      {"just past it", 271, 20, std::nullopt},
      {"between two, the nearer", 508, 20, 510},
      {"halfway between two: the earlier", 505, 20, 500},
      {"past the last beat", 1015, 20, 1000},
      {"far past the last beat", 5000, 20, std::nullopt},
      {"no tolerance, off a beat", 251, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Rhyth::NearestBeatWithin(beats, c.tick, c.tolerance), c.beat);
  }
  EXPECT_EQ(Rhyth::NearestBeatWithin({}, 100, 1000), std::nullopt);
}

TEST(KeptEdits, EditedPlacesAgainstTheBeatsFoundAnew) {
  const Rhyth::FoundBeats found = {
      {0, {20, {100, 1100, 2100}}},
      {1, {40, {30, 2000}}},
      {2, {20, {}}},
  };
  const Rhyth::UserEventData::Positions removed = {
      {1100, 0},  // still found where it was
      {2090, 0},  // found 10 ticks later
      {1600, 0},  // nothing near
      {0, 1},     // found 30 ticks later, within this record's wider tolerance
      {500, 2},   // a record without beats
      {500, 3},   // a record not searched
  };
  const Rhyth::UserEventData::Positions added = {
      {600, 0},   // nothing near: kept
      {2115, 0},  // a beat 15 ticks before stands for it
      {1000, 1},  // nothing near in its record
      {100, 4},   // a record not searched: kept
  };
  Rhyth::KeptEdits kept;
  Rhyth::KeepRemovedBeats(removed, found, kept);
  EXPECT_EQ(kept.removed, (Rhyth::UserEventData::Positions{{1100, 0}, {2100, 0}, {30, 1}}));
  EXPECT_EQ(kept.removedDiscarded, 3u);
  EXPECT_TRUE(kept.added.empty());
  EXPECT_TRUE(kept.DiscardsAny());
  Rhyth::KeepAddedBeats(added, found, kept);
  EXPECT_EQ(kept.added, (Rhyth::UserEventData::Positions{{600, 0}, {1000, 1}, {100, 4}}));
  EXPECT_EQ(kept.addedNowFound, 1u);
  EXPECT_EQ(kept.addedDiscarded, 0u);
}

}  // namespace
