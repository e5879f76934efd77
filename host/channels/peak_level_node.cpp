#include "host/channels/peak_level_node.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/channels/block_storage.h"
#include "host/channels/mirrored_read.h"
#include "host/channels/second_highest_peak.h"

namespace PendrelHost {

namespace {

// The peak level is this many times the unit of the values: the beats' peaks stand near it.
constexpr double kPeakLevelHeight = 12.0;
// Peaks stand out over this part of the window to either side.
constexpr int64_t kPeakReachPerWindow = 20;
// The level never falls below this part of the remembered level: a window that holds no beat
// (a pause longer than the window, a flat stretch) would raise the noise in it to the beats'
// height. Noise whose peaks stand under a 24th of the beats' before it (a fifth of their
// amplitude, in an envelope) stays under a quarter of their height, and the level remembered
// stays the beats' across it (running_level.h); beats that fall that low at once are held
// under the detection's height.
constexpr double kLowestOfRunningLevel = 1.0 / 6.0;

// The sum and the count of the numbers among a sliding window's values, the sum in double
// precision. A NaN value is added as -0.0 and taken away as +0.0, which leave every sum as it
// is, so that the window slides without a branch a value.
class WindowSum {
 public:
  void Add(float value) {
    const bool number = value == value;
    m_sum += number ? static_cast<double>(value) : -0.0;
    m_count += number;
  }
  void Remove(float value) {
    const bool number = value == value;
    m_sum -= number ? static_cast<double>(value) : 0.0;
    m_count -= number;
  }
  double Sum() const { return m_sum; }
  int64_t Count() const { return m_count; }

 private:
  double m_sum = 0.0;
  int64_t m_count = 0;
};

// Ticks whose values are formed together.
constexpr int64_t kPeakLevelTile = 1024;

// Each tick's window sum and count of numbers (NaN for none, so that the mean is NaN without
// a branch) and the value of its window's level peak, for a tile of ticks.
struct PeakLevelTile {
  double sums[kPeakLevelTile];
  double counts[kPeakLevelTile];
  double peakValues[kPeakLevelTile];
  double levels[kPeakLevelTile];  // the running level of each tick, 0 for none
};

// Stands for "no peak in the window" among the peaks' values, which are never NaN.
constexpr double kNoPeak = std::numeric_limits<double>::quiet_NaN();

// Each tick's value from its window's mean and second-highest peak. Built twice, for
// processors with AVX2 and for any other, and chosen when the program loads; every operation
// is the same on both, so the values are the same to the bit. Every case is computed and then
// chosen, without branches, so that the loop is vectorised; for the same reason std::max and
// std::isnan are spelled out, and the compiler may assume that no floating-point operation
// traps (none does: the values are what they would be otherwise).
__attribute__((target_clones("avx2", "default"), optimize("no-trapping-math")))
void NormaliseTile(const PeakLevelTile& tile, const float* samples, double noiseFloor,
                   float* values, int64_t count) {
  for (int64_t j = 0; j < count; ++j) {
    // The window's mean; NaN when it holds no number (its count is NaN then).
    const double centre = tile.sums[j] / tile.counts[j];
    const double peakValue = tile.peakValues[j];
    // A twelfth of the height of the level peak over the mean, at least the noise floor and
    // the part of the running level's below which it never falls.
    const double difference = peakValue - centre;
    const double height = difference < 0.0 || peakValue != peakValue ? 0.0 : difference;
    const double unit = height / kPeakLevelHeight;
    const double lowest = kLowestOfRunningLevel / kPeakLevelHeight * tile.levels[j];
    const double floor = lowest < noiseFloor ? noiseFloor : lowest;
    const double scale = unit < floor ? floor : unit;
    const double value = samples[j];
    const auto quotient = static_cast<float>((value - centre) / scale);
    const float normalised = scale > 0.0 ? quotient : 0.0f;
    values[j] = centre != centre || value != value ? std::numeric_limits<float>::quiet_NaN()
                                                   : normalised;
  }
}

}  // namespace

PeakLevelNode::PeakLevelNode(std::shared_ptr<BlockCache> cache, std::shared_ptr<SignalNode> input,
                             int64_t window, int64_t lead, double noiseFloor)
    : CachedSignalNode(std::move(cache)),
      m_input(std::move(input)),
      m_window(window),
      m_lead(lead),
      m_peakReach(std::max<int64_t>(1, window / kPeakReachPerWindow)),
      m_noiseFloor(noiseFloor),
      m_running(window, m_peakReach),
      m_lookBack(m_peakReach - m_running.PeaksFrom(std::min<int64_t>(-lead, 0))),
      m_peaks(m_peakReach) {}

RecordExtent PeakLevelNode::Extent(std::size_t record) {
  // The window reaches W - H - 1 ticks past its sample (and the sample itself when
  // H > W - 1), and whether its last tick is a peak is known a peak's reach later.
  const int64_t reach = std::max<int64_t>(0, m_window - m_lead - 1 + m_peakReach);
  const RecordExtent input = m_input->Extent(record);
  // Before the record's start the windows and the running level read the mirror of the data
  // after it, as far back as the running level looks: a record that grows gives nothing until
  // it holds that much, so that no value it gave changes as it grows.
  if (!input.final && input.available <= m_lookBack) return {0, false};
  return ExtentWithLookAhead(input, reach);
}

// The remembered level of each cell comes from the cell before: the cells from the last one
// kept up to `tick` are formed first, a block's length at a time, where a block is read after
// a stretch not read yet.
void PeakLevelNode::RememberUpTo(std::size_t record, int64_t tick) {
  for (int64_t from = m_running.RememberedTo(record); from < tick;) {
    const int64_t to = std::min(tick, from + kBlockTicks);
    const std::vector<SamplePeak>& peaks =
        m_peaks.Find(*m_input, record, m_running.PeaksFrom(from), to);
    m_running.Form(record, peaks, m_peaks.Gaps(), from, to, m_peaks.FinalBefore());
    const int64_t reached = m_running.RememberedTo(record);
    if (reached <= from) return;  // what follows is not final yet
    from = reached;
  }
}

void PeakLevelNode::Compute(std::size_t record, int64_t start, std::span<float> values) {
  const auto count = static_cast<int64_t>(values.size());
  // The windows of the block's ticks cover [from, to), and the ticks themselves may lie outside
  // them: both are capped, over [low, high). The running level needs the peaks of the windows
  // before them too.
  const int64_t from = start - m_lead;
  const int64_t to = from + m_window + count - 1;
  const int64_t low = std::min(from, start), high = std::max(to, start + count);
  RememberUpTo(record, low);
  const std::vector<SamplePeak>& peaks =
      m_peaks.Find(*m_input, record, m_running.PeaksFrom(low), std::max(to, high));
  m_running.Form(record, peaks, m_peaks.Gaps(), low, high, m_peaks.FinalBefore());
  m_cappedPeaks.clear();
  for (const SamplePeak& peak : peaks) {
    if (peak.tick >= from && peak.tick < to) {
      m_cappedPeaks.push_back({peak.tick, std::min(peak.value, m_running.CapAt(peak.tick))});
    }
  }
  m_cappedValues.resize(static_cast<std::size_t>(high - low));
  ReadMirrored(*m_input, record, low, m_cappedValues);
  m_running.Cap(m_cappedValues);
  const auto x = [&](int64_t tick) { return m_cappedValues[static_cast<std::size_t>(tick - low)]; };
  SecondHighestPeak level(m_cappedPeaks);

  // Formed afresh for each block, so that a block's values never depend on the order in which
  // blocks were read.
  WindowSum window;
  for (int64_t t = from; t < from + m_window; ++t) window.Add(x(t));
  PeakLevelTile tile;
  for (int64_t tileStart = 0; tileStart < count; tileStart += kPeakLevelTile) {
    const int64_t ticks = std::min<int64_t>(kPeakLevelTile, count - tileStart);
    // The sliding sums run through the tile one tick after the other; the level peak changes
    // only where a peak enters or leaves the window, so it is looked up once a run of ticks.
    // The values then follow tick by tick independently, in vector instructions.
    for (int64_t j = 0; j < ticks; ++j) {
      const int64_t windowStart = from + tileStart + j;
      tile.sums[j] = window.Sum();
      const int64_t numbers = window.Count();
      tile.counts[j] = numbers > 0 ? static_cast<double>(numbers)
                                   : std::numeric_limits<double>::quiet_NaN();
      if (tileStart + j + 1 == count) break;
      window.Remove(x(windowStart));
      window.Add(x(windowStart + m_window));
    }
    m_running.LevelsFrom(start + tileStart, std::span<double>(tile.levels, std::size_t(ticks)));
    for (int64_t j = 0; j < ticks;) {
      const int64_t windowStart = from + tileStart + j;
      const SamplePeak* peak = level.In(windowStart, windowStart + m_window);
      const int64_t run = std::min(ticks - j, level.Holds(windowStart, windowStart + m_window));
      std::fill_n(&tile.peakValues[j], run, peak ? static_cast<double>(peak->value) : kNoPeak);
      j += run;
    }
    NormaliseTile(tile, &m_cappedValues[static_cast<std::size_t>(start + tileStart - low)],
                  m_noiseFloor, &values[static_cast<std::size_t>(tileStart)], ticks);
  }
}

}  // namespace PendrelHost
