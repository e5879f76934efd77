// The beats the user added and removed by hand in the open document, as the command line shows
// them: a mark per beat and a row per removed place in the beats CSV, and the line that says
// how many a document keeps. Read from the analysis module's results with them; a plain value.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/module/analysis_results.h"

namespace PendrelHost {

struct HandEdits {
  // (record, tick) of each place, in order.
  std::vector<std::pair<LONG, LONG>> added;
  std::vector<std::pair<LONG, LONG>> removed;

  bool Empty() const { return added.empty() && removed.empty(); }
};

HandEdits ReadHandEdits(Rhyth::IRhythAnalysisResults& results);

// "66 beats added and 0 removed by hand are kept" (or "1 beat added ..."); empty without
// edits.
std::string KeptEditsLine(const HandEdits& edits);

// How many beats added by hand in `before` `after` keeps neither as added nor as removed: a
// beat the detection now finds within the QRS width of each stands for it (a beat the user
// removed moves to the removed places; one discarded went with the user's answer to the
// module's question, which said so).
std::size_t AddedNowFound(const HandEdits& before, const HandEdits& after);

// "7 of the beats added by hand are now found by the detection" (without a line end); empty
// for none. Every command says it so, after what found the beats anew.
std::string NowFoundLine(std::size_t count);

// The beats CSV's edit column: "added" for a beat the user added, else empty; with its comma.
std::string HandEditColumn(const Rhyth::RhythBeatRow& beat);

// The beats CSV's rows of the removed places ("record,tick,time_s,,,,,,removed,": no state),
// handed out in order between the beats' rows. `time` gives a place's seconds from the
// document's start; `removed` must outlive this.
class RemovedBeatRows {
 public:
  using TimeOf = std::function<double(LONG record, LONG tick)>;
  RemovedBeatRows(const std::vector<std::pair<LONG, LONG>>& removed, TimeOf time);
  // The rows of the places before (record, tick) not handed out yet.
  std::string Before(LONG record, LONG tick);
  // The rows not handed out yet.
  std::string Rest();

 private:
  const std::vector<std::pair<LONG, LONG>>& m_removed;
  TimeOf m_time;
  std::size_t m_next = 0;
};

}  // namespace PendrelHost
