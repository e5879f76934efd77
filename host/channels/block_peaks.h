// The peaks of a stage's input (window_peaks.h) over the stretches the stage asks for, block
// after block, and the runs of missing (NaN) samples among them. A peak depends only on the samples within its reach, so the peaks that one block
// found in the stretch that the next block asks for again (a stage whose values look back over
// several windows) are kept for it: only the new part of the input is read and searched. Peaks
// where the input may still change (near the end of a record that grows) are not kept. Owned by
// one stage, which asks in whatever order blocks are computed; the peaks are the same in any.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/channels/signal_node.h"
#include "host/channels/window_peaks.h"

namespace PendrelHost {

class BlockPeaks {
 public:
  explicit BlockPeaks(int64_t reach) : m_reach(reach) {}

  // A run of missing samples: the ticks [begin, end).
  struct Gap {
    int64_t begin;
    int64_t end;
  };

  // The peaks of `record`'s input at ticks [from, to), in tick order.
  const std::vector<SamplePeak>& Find(SignalNode& input, std::size_t record, int64_t from,
                                      int64_t to);
  // The runs of missing samples at ticks [from, to) of the last Find, in tick order; a run that
  // blocks read apart may come in pieces that follow each other.
  const std::vector<Gap>& Gaps() const { return m_gaps; }
  // The tick before which the peaks of the last Find are final (all of a closed record's).
  int64_t FinalBefore() const { return m_final; }

 private:
  // Keeps the kept runs within [from, to).
  void KeepGaps(int64_t from, int64_t to);
  // Adds the runs of the samples from tick `first` on.
  void AddGaps(int64_t first, std::span<const float> values);

  int64_t m_reach;
  WindowPeaks m_finder;
  std::vector<float> m_values;
  std::vector<SamplePeak> m_peaks;     // at ticks from m_from on
  std::vector<Gap> m_gaps;             // likewise
  std::optional<std::size_t> m_record;  // whose peaks are kept
  int64_t m_from = 0;
  int64_t m_final = 0;  // the kept peaks are final before this tick
};

}  // namespace PendrelHost
