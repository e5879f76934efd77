/*
 * Builds the beats CSV as one string: the header, then one row per analysed beat, with a row for
 * each hand-removed place. A removed place's row goes before the first beat that follows it in
 * record and tick order, and any places left over go at the end. BeatRow formats each beat and
 * takes its mark columns from a BeatMarkTable built once from the document. BeatStateWord gives
 * the words of the state column.
 */
#include "host/cli/beats_csv.h"

#include <cmath>

#include "host/cli/beat_mark_table.h"
#include "host/cli/csv_numbers.h"

namespace PendrelHost {

namespace {

constexpr char kHeader[] = "record,tick,time_s,rr_s,class,ff,colour,tooltip,edit,state\n";

// "%.6f" or "%.6g" of a number; nothing for one that is not defined.
void AppendDefined(std::string& line, const char* format, double value) {
  // An undefined RR or form factor leaves the cell empty, and the caller's next comma still keeps
  // the columns in place.
  if (!std::isfinite(value)) return;
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  line += text;
}

std::string BeatRow(const Rhyth::RhythBeatRow& beat, const BeatMarkTable& marks) {
  std::string row = std::to_string(beat.record) + ',' + std::to_string(beat.tick) + ',';
  AppendTime(row, beat.time);
  row += ',';
  AppendDefined(row, "%.6f", beat.rr);
  row += ',' + std::to_string(beat.beatClass) + ',';
  AppendDefined(row, "%.6g", beat.ff);
  // Columns supplies the colour and tooltip cells, and HandEditColumn starts with its own comma,
  // so the edit cell follows them.
  row += ',' + marks.Columns(beat.record, beat.tick) + HandEditColumn(beat) + ',' +
         BeatStateWord(beat.state) + '\n';
  return row;
}

}  // namespace

const char* BeatStateWord(DWORD state) {
  switch (state) {
    case Rhyth::kRhythBeatNormal:
      return "normal";
    case Rhyth::kRhythBeatEctopicRR:
      return "ectopic RR";
    case Rhyth::kRhythBeatEctopicFF:
      return "ectopic form factor";
    case Rhyth::kRhythBeatEctopicBoth:
      return "ectopic RR and form factor";
    case Rhyth::kRhythBeatUnused:
      return "unused";
    default:
      return "unclassified";
  }
}

std::string BeatsCsvText(DataDocument& data, const AnalysisResults& results) {
  const BeatMarkTable marks(data);
  const Recording& recording = data.Source();
  // A removed place has no beat row, so its time is worked out here as the record's start plus
  // tick times the tick period. For example, tick 500 at 0.002 s per tick in a record starting at
  // 10 s gives 11.000000.
  RemovedBeatRows removed(results.edits.removed, [&recording](LONG record, LONG tick) {
    return recording.RecordStartTime(std::size_t(record)) + tick * recording.TickPeriod();
  });
  std::string table = kHeader;
  for (const Rhyth::RhythBeatRow& beat : results.beats) {
    // Before writes the removed places that come strictly before this beat and moves past them, so
    // each is written once. They land in the right places only when results.beats comes in record
    // and tick order.
    table += removed.Before(beat.record, beat.tick);
    table += BeatRow(beat, marks);
  }
  return table + removed.Rest();
}

}  // namespace PendrelHost
