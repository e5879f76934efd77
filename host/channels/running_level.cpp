#include "host/channels/running_level.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "host/channels/second_highest_peak.h"

namespace PendrelHost {

namespace {

constexpr float kNoCap = std::numeric_limits<float>::infinity();
// The cap, in running levels.
constexpr float kCapLevels = 2.0f;
// The windows the running level is the median of.
constexpr int kLevelWindows = 3;
// Of the remembered level: a window whose level lies under this part of it holds no beat.
constexpr float kFlatWindow = 1.0f / 24.0f;
// The cells between two levels kept of those a record's cells remember.
constexpr int64_t kReplayCells = 16;

// The median of the known levels (NaN stands for none); the lower of two.
float MedianOfKnown(const std::array<float, kLevelWindows>& levels) {
  float known[kLevelWindows];
  int count = 0;
  for (const float level : levels) {
    if (!std::isnan(level)) known[count++] = level;
  }
  if (count == 0) return std::numeric_limits<float>::quiet_NaN();
  if (count == 1) return known[0];
  if (count == 2) return std::min(known[0], known[1]);
  return std::max(std::min(known[0], known[1]), std::min(std::max(known[0], known[1]), known[2]));
}

}  // namespace

int64_t RunningLevel::CellOf(int64_t tick) const {
  // Rounded down for ticks before the record's start too.
  return tick >= 0 ? tick / m_cell : -((-tick + m_cell - 1) / m_cell);
}

int64_t RunningLevel::ReplayedFrom(int64_t cell) {
  return cell > 0 ? cell / kReplayCells * kReplayCells : cell;
}

void RunningLevel::Remember(Remembered& remembered, float level) {
  remembered.newest = level;
  if (++remembered.cells % kReplayCells == 0) remembered.before.push_back(level);
}

int64_t RunningLevel::PeaksFrom(int64_t from) const {
  return ReplayedFrom(CellOf(from)) * m_cell - kLevelWindows * m_window;
}

int64_t RunningLevel::MissingIn(int64_t from, int64_t to) const {
  const std::vector<BlockPeaks::Gap>& gaps = *m_gaps;
  // The gaps that end after `from` and begin before `to`.
  const auto first = std::partition_point(gaps.begin(), gaps.end(),
                                          [&](const BlockPeaks::Gap& g) { return g.end <= from; });
  const auto last = std::partition_point(first, gaps.end(),
                                         [&](const BlockPeaks::Gap& g) { return g.begin < to; });
  if (first == last) return 0;
  const auto index = [&](auto it) { return static_cast<std::size_t>(it - gaps.begin()); };
  // Whole gaps between them, then the parts of the two at the ends that lie outside.
  int64_t missing = m_missingBefore[index(last) - 1] + ((last - 1)->end - (last - 1)->begin) -
                    m_missingBefore[index(first)];
  missing -= std::max<int64_t>(0, from - first->begin);
  missing -= std::max<int64_t>(0, (last - 1)->end - to);
  return missing;
}

int64_t RunningLevel::RememberedTo(std::size_t record) const {
  const auto kept = m_remembered.find(record);
  return kept == m_remembered.end() ? 0 : kept->second.cells * m_cell;
}

void RunningLevel::Form(std::size_t record, const std::vector<SamplePeak>& peaks,
                        const std::vector<BlockPeaks::Gap>& gaps, int64_t from, int64_t to,
                        int64_t final) {
  m_gaps = &gaps;
  m_missingBefore.resize(gaps.size());
  int64_t missing = 0;
  for (std::size_t i = 0; i < gaps.size(); ++i) {
    m_missingBefore[i] = missing;
    missing += gaps[i].end - gaps[i].begin;
  }
  m_from = from;
  m_firstCell = CellOf(from);
  m_caps.clear();
  m_recordLevels.clear();
  Remembered& remembered = m_remembered[record];
  // The level the cell before remembered. Where the cells before are all remembered, the cells
  // since the last level kept before them are formed again, as they were; where they are not
  // (what lies before them is not final yet), the newest remembered stands for them.
  int64_t cell = ReplayedFrom(m_firstCell);
  float level = 0.0f;
  if (cell > remembered.cells) {
    cell = m_firstCell;
    level = remembered.newest;
  } else if (cell > 0) {
    level = remembered.before[static_cast<std::size_t>(cell / kReplayCells)];
  }
  // One walker per window, each sliding forward from cell to cell.
  std::vector<SecondHighestPeak> windows(kLevelWindows, SecondHighestPeak(peaks));
  for (; cell <= CellOf(to - 1); ++cell) {
    if (cell == std::min(m_firstCell, remembered.cells) && cell < m_firstCell) {
      cell = m_firstCell;  // the cells up to the newest remembered are formed again
      level = remembered.newest;
      if (cell > CellOf(to - 1)) break;
    }
    const int64_t start = cell * m_cell;
    std::array<float, kLevelWindows> levels, recordLevels;
    for (int w = 0; w < kLevelWindows; ++w) {
      const int64_t end = start - w * m_window;
      const SamplePeak* peak = windows[std::size_t(w)].In(end - m_window, end);
      const bool mostlyMissing = 2 * MissingIn(end - m_window, end) >= m_window;
      levels[std::size_t(w)] =
          peak && !mostlyMissing ? peak->value : std::numeric_limits<float>::quiet_NaN();
      recordLevels[std::size_t(w)] =
          end - m_window >= 0 ? levels[std::size_t(w)] : std::numeric_limits<float>::quiet_NaN();
    }
    // Of the windows in the record, those that hold beats; one window's level may be an
    // artefact's: it takes two to know one.
    for (float& l : recordLevels) {
      if (l < kFlatWindow * level) l = std::numeric_limits<float>::quiet_NaN();
    }
    const auto known = std::count_if(recordLevels.begin(), recordLevels.end(),
                                     [](float l) { return !std::isnan(l); });
    if (known >= 2) level = std::max(MedianOfKnown(recordLevels), 0.0f);
    if (cell >= 0 && cell == remembered.cells && cell * m_cell <= final) Remember(remembered, level);
    if (cell < m_firstCell) continue;
    const float median = MedianOfKnown(levels);
    const float capped = median > level ? median : level;  // a NaN median: the level
    m_caps.push_back(capped > 0.0f ? kCapLevels * capped : kNoCap);
    m_recordLevels.push_back(level);
  }
  m_gaps = nullptr;
}

float RunningLevel::CapAt(int64_t tick) const {
  return m_caps[static_cast<std::size_t>(CellOf(tick) - m_firstCell)];
}

void RunningLevel::LevelsFrom(int64_t first, std::span<double> levels) const {
  std::size_t i = 0;
  for (int64_t cell = CellOf(first); i < levels.size(); ++cell) {
    const auto end = std::min(levels.size(), static_cast<std::size_t>((cell + 1) * m_cell - first));
    std::fill(levels.begin() + std::ptrdiff_t(i), levels.begin() + std::ptrdiff_t(end),
              double(m_recordLevels[static_cast<std::size_t>(cell - m_firstCell)]));
    i = end;
  }
}

void RunningLevel::Cap(std::vector<float>& values) const {
  // Cell by cell, without a division a value.
  std::size_t i = 0;
  for (std::size_t cell = 0; cell < m_caps.size() && i < values.size(); ++cell) {
    const int64_t cellEnd = (m_firstCell + static_cast<int64_t>(cell) + 1) * m_cell;
    const std::size_t end = std::min(values.size(), static_cast<std::size_t>(cellEnd - m_from));
    const float cap = m_caps[cell];
    for (; i < end; ++i) values[i] = values[i] > cap ? cap : values[i];
  }
}

}  // namespace PendrelHost
