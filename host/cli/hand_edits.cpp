/*
 * Reads the hand edits from the analysis results as two lists of (record, tick) places, added and
 * removed, and turns them into message lines and CSV cells. RemovedBeatRows walks the removed list
 * once, alongside the caller's pass over the beats in order, and writes a row for each removed
 * place.
 */
#include "host/cli/hand_edits.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace PendrelHost {

namespace {

std::vector<std::pair<LONG, LONG>> Places(Rhyth::IRhythAnalysisResults& results, BOOL removed) {
  std::vector<std::pair<LONG, LONG>> places;
  DWORD count = 0;
  // A failed count gives an empty list, and an entry that fails to read is skipped while the rest
  // are kept.
  if (FAILED(results.GetHandEditCount(removed, &count))) return places;
  for (DWORD i = 0; i < count; ++i) {
    LONG record = 0, tick = 0;
    if (SUCCEEDED(results.GetHandEdit(removed, i, &record, &tick))) {
      places.emplace_back(record, tick);
    }
  }
  return places;
}

}  // namespace

HandEdits ReadHandEdits(Rhyth::IRhythAnalysisResults& results) {
  // FALSE asks Places for the added places and TRUE for the removed ones.
  return {Places(results, FALSE), Places(results, TRUE)};
}

std::string KeptEditsLine(const HandEdits& edits) {
  if (edits.Empty()) return {};
  const std::size_t added = edits.added.size();
  // For example, 1 added and 3 removed gives "1 beat added and 3 removed by hand are kept". Only
  // the added count decides between singular and plural.
  return std::to_string(added) + (added == 1 ? " beat" : " beats") + " added and " +
         std::to_string(edits.removed.size()) + " removed by hand are kept";
}

std::size_t AddedNowFound(const HandEdits& before, const HandEdits& after) {
  const auto holds = [](const std::vector<std::pair<LONG, LONG>>& places,
                        const std::pair<LONG, LONG>& place) {
    // binary_search needs the `after` lists to be sorted in pair order, record first and then
    // tick.
    return std::binary_search(places.begin(), places.end(), place);
  };
  const auto gone = [&](const std::pair<LONG, LONG>& place) {
    // A place added before that is in neither list after counts as now found. For example, if
    // before.added is {(0,100),(0,200)} and after.added is {(0,200)}, the result is 1.
    return !holds(after.added, place) && !holds(after.removed, place);
  };
  return std::size_t(std::count_if(before.added.begin(), before.added.end(), gone));
}

std::string NowFoundLine(std::size_t count) {
  if (count == 0) return {};
  return std::to_string(count) + " of the beats added by hand " +
         (count == 1 ? "is" : "are") + " now found by the detection";
}

std::string HandEditColumn(const Rhyth::RhythBeatRow& beat) {
  return beat.userAdded ? ",added" : ",";
}

RemovedBeatRows::RemovedBeatRows(const std::vector<std::pair<LONG, LONG>>& removed, TimeOf time)
    : m_removed(removed), m_time(std::move(time)) {}

std::string RemovedBeatRows::Before(LONG record, LONG tick) {
  std::string rows;
  char line[96];
  // Pairs compare record first and then tick, and the comparison is strict, so a removed place at
  // exactly the beat's place is not written before that beat.
  for (; m_next < m_removed.size() && m_removed[m_next] < std::pair{record, tick}; ++m_next) {
    const auto [placeRecord, placeTick] = m_removed[m_next];
    std::snprintf(line, sizeof line, "%d,%d,%.6f,,,,,,removed,\n", int(placeRecord),
                  int(placeTick), m_time(placeRecord, placeTick));
    rows += line;
  }
  return rows;
}

std::string RemovedBeatRows::Rest() {
  // The largest LONG for both record and tick puts the bound above every place the list can hold,
  // so the places still waiting are written.
  return Before(std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max());
}

}  // namespace PendrelHost
