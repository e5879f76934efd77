/*
 * Reads the beat count once, zero without results or when the call fails; each row is then fetched
 * from the results on demand.
 */
#include "host/cli/beat_rows.h"

namespace PendrelHost {

BeatRows::BeatRows(Rhyth::IRhythAnalysisResults* results) : m_results(results) {
  if (!results) return;
  DWORD count = 0;
  if (SUCCEEDED(results->GetBeatCount(&count))) m_count = count;
}

Rhyth::RhythBeatRow BeatRows::operator[](std::size_t index) const {
  Rhyth::RhythBeatRow row{};
  m_results->GetBeat(DWORD(index), &row);
  return row;
}

}  // namespace PendrelHost
