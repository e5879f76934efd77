// Gaps in a filter's input: runs of NaN samples inside a record's data, the samples a recording
// marks as missing. A gap holds no signal, so a filter must neither take it for one nor spread it
// over the signal around it. Before filtering, each gap is bridged: a short one (up to twice the
// filter's reach) by a straight line between the samples at its edges, so that the filter meets
// no edge there; a longer one by holding each edge's value out to its middle, which is all that
// the filter's outputs outside the gap reach. A gap at the start of the data holds its one edge.
// After filtering, the ticks of the gaps are NaN again: the output has the gaps of its input,
// and no more. A bridged tick's value depends only on the input near it, never on where a
// block starts, so blocks stay the same whichever order they are computed in.
//
// A stage keeps one bridge for its working storage and uses it for every block it computes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/channels/signal_node.h"

namespace PendrelHost {

class GapBridge {
 public:
  // `reach`: the ticks that the filter looks to either side of a tick.
  explicit GapBridge(int64_t reach);

  // Values of the ticks [from, from + values.size()) as ReadMirrored reads them, gaps bridged.
  void Read(SignalNode& input, std::size_t record, int64_t from, std::span<float> values);
  // Makes NaN the values (of the ticks from `first` on) whose ticks lay in a gap of the last read.
  void MarkGaps(int64_t first, std::span<float> values) const;

 private:
  struct Gap {
    int64_t begin;
    int64_t end;
  };

  // Bridges the gaps of m_around, the ticks from m_aroundFirst on; edges past its ends are not
  // known, and a gap that runs past one is at least as long as the margin.
  void BridgeAround();

  int64_t m_reach;
  int64_t m_margin;  // read beyond the values asked for, to find the edges of their gaps
  int64_t m_aroundFirst = 0;
  std::vector<float> m_around;
  std::vector<Gap> m_gaps;  // of the last read, in ticks
};

}  // namespace PendrelHost
