// The running level of the peak-level normalisation, and the cap it puts on what the level and
// the mean are taken from, so that a few samples far outside the signal's range (an electrode
// pop, a stretch at a converter's limit) weigh in them no more than a beat does.
//
// The running level of a tick is the median of the peak levels (the second-highest peak, see
// second_highest_peak.h) of the three windows that end one after the other where the tick's
// cell starts: [c - 3W, c - 2W), [c - 2W, c - W) and [c - W, c), for W the window and c the
// cell's first tick. Cells are a peak's reach long and counted from the record's tick 0, so
// that a tick's cap never depends on the block it is computed in. An artefact shorter than a
// window lies in one of the three, or gives each of two a single peak, which the second-highest
// leaves out: the median is that of windows without it. Of two known levels the lower counts,
// of one that one; where no window holds a peak there is no cap. A window that misses half its
// samples or more (a gap in the recording) has no known level: the few peaks left in it may all
// lie between beats, and a cap from them would hold the beats after the gap down.
//
// The level of the beats is remembered across a flat stretch of any length (a lead off, an
// asystole): a window whose level lies under a 24th of the level remembered from the cells
// before (peaks that the floor below keeps under a quarter of the beats' level, the detection's
// height) holds no beat, and does not count; where fewer than two windows within the record
// count, the level of the cell before is kept. This remembered level is the floor under the
// stage's level (peak_level_node.h), and where the windows' median falls below it (a flat
// stretch), it sets the cap: the first beats after the stretch are not held down to its noise.
// It follows the beats down as far as they stay over a 24th of it at once.
//
// The cap is twice the running level: no beat of a steady rhythm reaches it, and beats that
// grow past it are only held at twice their earlier level, where they still stand out. The
// windows look back, never ahead, so the stage needs no data further past a tick than before.
// One per peak-level stage, which forms it for each block it computes. Each cell's remembered
// level comes from the one before, back to the record's start: so that a block's values never
// depend on the order in which blocks are read, the stage keeps, for each record, the level
// before every 16th cell from its start and the newest cell's, and forms a block's cells from
// the kept level before them, replaying the few cells since (the memory of a day's level is
// then a few kilobytes, where a level a cell took a float for every quarter of a second).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "host/channels/block_peaks.h"
#include "host/channels/window_peaks.h"

namespace PendrelHost {

class RunningLevel {
 public:
  // window >= 2 and cell >= 1, in ticks.
  RunningLevel(int64_t window, int64_t cell) : m_window(window), m_cell(cell) {}

  // The first tick whose peaks the caps of ticks from `from` on need (with the cells replayed
  // since the kept level before them); they need none at or after the tick whose cap is asked
  // for.
  int64_t PeaksFrom(int64_t from) const;
  // The first tick of `record` whose cell's remembered level is not kept yet: Form asks for
  // every cell before the ticks it forms.
  int64_t RememberedTo(std::size_t record) const;
  // Forms the caps of the ticks [from, to) of `record` from `peaks`, in tick order, which must
  // hold every peak from PeaksFrom(from) on, and from the runs of missing samples there, in tick
  // order, the cells before `from` remembered (RememberedTo; where they are not, because what lies
  // before them is not final yet, the last one kept stands for them). The remembered levels of
  // the cells that start at or before `final` (where the peaks before are final) are kept.
  void Form(std::size_t record, const std::vector<SamplePeak>& peaks,
            const std::vector<BlockPeaks::Gap>& gaps, int64_t from, int64_t to, int64_t final);
  // `values`, of the ticks from `from` (as given to Form) on, each at most its tick's cap.
  void Cap(std::vector<float>& values) const;
  // A tick's cap; +infinity where no level is known. The tick lies in [from, to) of Form.
  float CapAt(int64_t tick) const;
  // The remembered level of each of the ticks from `first` on (as given to Form), from the
  // windows that lie within the record; 0 until two are known: before the record's start the
  // windows hold the mirror of what comes after it, where an artefact stands in all three, and
  // the level of one window alone may be an artefact's.
  void LevelsFrom(int64_t first, std::span<double> levels) const;

 private:
  int64_t CellOf(int64_t tick) const;
  // The cell from which the cells of `cell` on are formed: the last one at or before it whose
  // level before is kept, for cells within the record.
  static int64_t ReplayedFrom(int64_t cell);
  // The missing samples of [from, to) among the gaps given to Form.
  int64_t MissingIn(int64_t from, int64_t to) const;

  int64_t m_window;
  int64_t m_cell;
  int64_t m_from = 0;
  int64_t m_firstCell = 0;     // the cell of m_from
  std::vector<float> m_caps;   // of each cell from m_firstCell on
  std::vector<float> m_recordLevels;  // likewise: the remembered level
  // Of a record: how many of its cells from cell 0 have their level remembered, the newest's,
  // and the level before each kReplayCells-th cell among them (the first 0, before the record).
  struct Remembered {
    int64_t cells = 0;
    float newest = 0.0f;
    std::vector<float> before{0.0f};
  };
  // Adds the level of the cell after those remembered.
  static void Remember(Remembered& remembered, float level);
  std::map<std::size_t, Remembered> m_remembered;
  const std::vector<BlockPeaks::Gap>* m_gaps = nullptr;  // while Form runs
  std::vector<int64_t> m_missingBefore;  // of each gap: the missing samples of the gaps before
};

}  // namespace PendrelHost
