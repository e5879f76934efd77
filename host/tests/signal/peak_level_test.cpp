// normalizeSec: the peak-level normalisation against a direct computation of its definition
// across blocks and mirrored edges, and what it makes of pulse trains like a QRS envelope.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "host/channels/mirrored_read.h"
#include "host/channels/second_highest_peak.h"
#include "host/recording/seeded_random.h"
#include "host/tests/signal/signal_test_support.h"

namespace PendrelHost {
namespace {

using Testing::EvaluateSamples;
using Testing::MakeRecording;

constexpr double kLevelRate = 100.0;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The signal read as the stage reads it: mirrored at the edges.
struct Mirrored {
  const std::vector<float>& x;
  double operator()(int64_t t) const {
    return static_cast<double>(x[MirrorTick(t, static_cast<int64_t>(x.size()))]);
  }
};

// Whether tick t is a peak: a number larger than every number up to reach ticks before it and
// no smaller than every one up to reach ticks after it.
bool IsPeak(const Mirrored& at, int64_t t, int64_t reach) {
  if (std::isnan(at(t))) return false;
  for (int64_t q = t - reach; q <= t + reach; ++q) {
    if (q != t && !std::isnan(at(q)) && (q < t ? at(t) <= at(q) : at(t) < at(q))) return false;
  }
  return true;
}

// The second-highest (or only) of the values of the peaks in [from, to), each taken through
// `value`; none without a peak.
template <typename Value>
std::optional<double> LevelPeak(const Mirrored& at, int64_t from, int64_t to, int64_t reach,
                                Value value) {
  std::optional<double> highest, second;
  for (int64_t t = from; t < to; ++t) {
    if (!IsPeak(at, t, reach)) continue;
    const double v = value(t);
    if (!highest || v > *highest) {
      second = highest;
      highest = v;
    } else if (!second || v > *second) {
      second = v;
    }
  }
  return second ? second : highest;
}

// The first tick of t's cell: cells are reach ticks long, from tick 0.
int64_t CellStart(int64_t t, int64_t reach) {
  return (t >= 0 ? t / reach : -((-t + reach - 1) / reach)) * reach;
}

// The peak levels of the three windows that end one after the other where a cell starts, by the
// definition, and the levels a record's cells remember from its first on.
class DirectLevels {
 public:
  DirectLevels(const std::vector<float>& x, int64_t window)
      : m_at{x}, m_window(window), m_reach(std::max<int64_t>(1, window / 20)) {}

  int64_t Window() const { return m_window; }
  // The level of the window from `from` on; none where it misses half its samples or more.
  std::optional<double> Window(int64_t from) {
    const auto [kept, added] = m_windows.try_emplace(from);
    if (!added) return kept->second;
    int64_t missing = 0;
    for (int64_t q = from; q < from + m_window; ++q) missing += std::isnan(m_at(q)) ? 1 : 0;
    if (2 * missing < m_window) {
      kept->second =
          LevelPeak(m_at, from, from + m_window, m_reach, [&](int64_t q) { return m_at(q); });
    }
    return kept->second;
  }
  int64_t Reach() const { return m_reach; }

  // The level of each of the three windows of the cell starting at `cell`, the window [cell - k
  // * window, cell - (k - 1) * window) for k = 1 to 3; none where it misses half its samples or
  // more, and with `inRecord` where it starts before the record.
  std::vector<std::optional<double>> Windows(int64_t cell, bool inRecord) {
    std::vector<std::optional<double>> levels;
    for (int64_t k = 1; k <= 3; ++k) {
      const int64_t from = cell - k * m_window;
      levels.push_back(inRecord && from < 0 ? std::nullopt : Window(from));
    }
    return levels;
  }

  // The cap of tick t: twice the larger of the median of its cell's known window levels (of two
  // the lower) and the remembered level; none without either.
  double Cap(int64_t t) {
    std::vector<double> known;
    for (const auto& level : Windows(CellStart(t, m_reach), false)) {
      if (level) known.push_back(*level);
    }
    std::sort(known.begin(), known.end());
    const double median = known.empty() ? 0.0 : known[(known.size() - 1) / 2];
    const double level = std::max(median, Remembered(t));
    return level > 0.0 ? 2.0 * static_cast<double>(static_cast<float>(level)) : INFINITY;
  }

  // The remembered level of tick t's cell: from the record's first cell on, each cell takes the
  // median (of two the lower) of those of its windows within the record that are known and not
  // flat (under a 24th of what the cell before remembered), where two or three are; else what
  // the cell before remembered (0 before any).
  double Remembered(int64_t t) {
    const int64_t cell = CellStart(t, m_reach) / m_reach;
    while (static_cast<int64_t>(m_remembered.size()) <= cell) {
      double level = m_remembered.empty() ? 0.0 : m_remembered.back();
      std::vector<double> known;
      const int64_t start = static_cast<int64_t>(m_remembered.size()) * m_reach;
      for (const auto& window : Windows(start, true)) {
        if (window && static_cast<float>(*window) >= static_cast<float>(level) / 24.0f) {
          known.push_back(*window);
        }
      }
      std::sort(known.begin(), known.end());
      if (known.size() >= 2) level = std::max(0.0, known[(known.size() - 1) / 2]);
      m_remembered.push_back(static_cast<double>(static_cast<float>(level)));
    }
    return t < 0 ? 0.0 : m_remembered[std::size_t(cell)];
  }

 private:
  Mirrored m_at;
  int64_t m_window;
  int64_t m_reach;
  std::vector<double> m_remembered;  // of the cells from the record's first
  std::map<int64_t, std::optional<double>> m_windows;  // by their first tick
};

// The value of tick i by the definition, sample by sample: the samples capped (above) and the
// window [i - lead, i - lead + window) mirrored at the edges, its mean over the numbers in it,
// its second-highest peak of capped value, and a twelfth of that peak's height over the mean as
// the unit, at least the floor and a sixth of a twelfth of the remembered level.
double Direct(const std::vector<float>& x, int64_t i, int64_t lead, double floor,
              DirectLevels& levels) {
  const Mirrored at{x};
  const int64_t window = levels.Window(), reach = levels.Reach();
  std::map<int64_t, double> caps;  // by cell
  const auto capped = [&](int64_t t) {
    const auto [cap, added] = caps.try_emplace(CellStart(t, reach), 0.0);
    if (added) cap->second = levels.Cap(t);
    return std::min(at(t), cap->second);
  };
  double sum = 0.0;
  int count = 0;
  for (int64_t t = i - lead; t < i - lead + window; ++t) {
    const double v = capped(t);
    if (std::isnan(v)) continue;
    sum += v;
    ++count;
  }
  if (count == 0 || std::isnan(at(i))) return std::nan("");
  const double mean = sum / count;
  const std::optional<double> level = LevelPeak(at, i - lead, i - lead + window, reach, capped);
  const double lowest = levels.Remembered(i) / 6.0 / 12.0;
  const double unit =
      std::max({level ? std::max(*level - mean, 0.0) / 12.0 : 0.0, floor, lowest});
  return unit > 0.0 ? (capped(i) - mean) / unit : 0.0;
}

TEST(PeakLevel, MatchesTheDirectComputationAcrossBlocksAndEdges) {
  struct Case {
    const char* formula;
    int64_t window;
    int64_t lead;
    double floor;
  };
  SeededRandom random(7);
  std::vector<float> x(40000);  // more than two blocks
  for (std::size_t i = 0; i < x.size(); ++i) {
    x[i] = static_cast<float>(3.0 + random.Normal() + (i % 97 < 3 ? 20.0 : 0.0));
  }
  x[16390] = kNaN;  // in the second block, inside the windows of the ticks around it
  // Artefacts far above the pulses, which the cap holds down: one, and two 3 s apart.
  x[20000] = 1000.0f;
  x[25000] = 500.0f;
  x[25300] = 400.0f;
  const Recording recording = MakeRecording(kLevelRate, {x});
  for (const Case c : {Case{"normalizeSec(Ch1, 5, 2.5, 0)", 500, 250, 0.0},
                       Case{"normalizeSec(Ch1, 1, 0, 0)", 100, 0, 0.0},
                       Case{"normalizeSec(Ch1, 2, 3, 0)", 200, 300, 0.0},
                       Case{"normalizeSec(Ch1, 0.1, 0.05, 0)", 10, 5, 0.0},
                       Case{"normalizeSec(Ch1, 0.5, 0.25, 5)", 50, 25, 5.0}}) {
    const std::vector<float> z = EvaluateSamples(recording, c.formula);
    ASSERT_EQ(z.size(), x.size());
    DirectLevels levels(x, c.window);
    for (int64_t i : {0L, 1L, 100L, 16383L, 16384L, 16389L, 16391L, 16500L, 20000L, 20120L,
                      25000L, 25150L, 25400L, 30000L, 39999L}) {
      EXPECT_NEAR(z[i], Direct(x, i, c.lead, c.floor, levels), 1e-3) << c.formula << " at " << i;
    }
    // Only the missing sample itself has no value.
    EXPECT_TRUE(std::isnan(z[16390])) << c.formula;
    EXPECT_EQ(std::count_if(z.begin(), z.end(), [](float v) { return std::isnan(v); }), 1)
        << c.formula;
  }
}

// The stage keeps the peaks one block found for the next, and the level remembered before a
// block from the levels before it: read block by block backwards, from the end, the values are
// the same to the bit as read forwards, artefacts, a gap and a flat stretch among them. Where
// only the level remembered from the beats before the stretch, taller than those after it,
// holds its noise down, a block that begins in it is read after the blocks that follow (the
// stage's blocks are 16384 ticks long).
TEST(PeakLevel, BlocksReadTheSameInAnyOrder) {
  SeededRandom random(11);
  std::vector<float> x(80000);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double pulse = i % 83 < 4 ? (i < 47000 ? 15.0 : 4.0) : 0.0;
    const bool flat = i >= 47000 && i < 56000;
    x[i] = static_cast<float>(flat ? 1e-3 * random.Normal() : random.Normal() + pulse);
  }
  x[17000] = 900.0f;
  x[33000] = 700.0f;
  x[33060] = 800.0f;
  x[40001] = kNaN;
  const Recording recording = MakeRecording(kLevelRate, {x});
  const std::string formula = "normalizeSec(Ch1, 5, 2.5, 0)";
  const std::vector<float> forward = EvaluateSamples(recording, formula);
  const EventEnumeratorRegistry registry;
  ComputedChannels channels(recording, registry);
  const ChannelValue backward = channels.Evaluate(formula);
  std::vector<float> values(forward.size());
  for (int64_t start = int64_t(values.size()) - 3000; start > -3000; start -= 3000) {
    const int64_t from = std::max<int64_t>(start, 0);
    backward.samples->Read(0, from, std::span(values).subspan(std::size_t(from), std::size_t(start + 3000 - from)));
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    ASSERT_TRUE(values[i] == forward[i] || (std::isnan(values[i]) && std::isnan(forward[i]))) << i;
  }
}

// Pulses of `width` ticks every `period` ticks, the one at `tallAt` (if any) `tall` times as
// high, on a small ripple between them.
std::vector<float> PulseTrain(int64_t period, int64_t width, int64_t tallAt = -1,
                              double tall = 1.0) {
  std::vector<float> x(6000);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const auto t = static_cast<int64_t>(i);
    const double phase = static_cast<double>(t % period) / static_cast<double>(width);
    const double pulse = phase < 1.0 ? std::sin(3.141592653589793 * phase) : 0.0;
    x[i] = static_cast<float>((t / period == tallAt ? tall : 1.0) * pulse +
                              0.02 * std::sin(0.3 * static_cast<double>(t)));
  }
  return x;
}

// The least value at the pulses' tops and the largest between them, away from the edges.
struct PulseHeights {
  double tops = 1e9;
  double between = -1e9;
};

PulseHeights Heights(const std::vector<float>& z, int64_t period, int64_t width,
                     int64_t skip = -1) {
  PulseHeights h;
  for (int64_t t = 1000; t < 5000; ++t) {
    const int64_t k = t % period;
    if (t / period == skip) continue;
    if (k == width / 2) h.tops = std::min<double>(h.tops, z[t]);
    if (k >= width + 2 && k < period - 2) h.between = std::max<double>(h.between, z[t]);
  }
  return h;
}

TEST(PeakLevel, PulsesStandNearTwelveWhateverShareOfThePeriodTheyTake) {
  // A z-score would put a pulse taking 40 % of its period under 2.
  for (const int64_t width : {4, 10, 20, 40}) {
    SCOPED_TRACE(width);
    const std::vector<float> x = PulseTrain(100, width);
    const std::vector<float> z =
        EvaluateSamples(MakeRecording(kLevelRate, {x}), "normalizeSec(Ch1, 5, 2.5, 0)");
    const PulseHeights h = Heights(z, 100, width);
    EXPECT_GT(h.tops, 9.0);
    EXPECT_LT(h.tops, 13.0);
    EXPECT_LT(h.between, 1.0);
  }
}

TEST(PeakLevel, OneTallPulseLeavesTheOthersAsTheyWere) {
  const std::string formula = "normalizeSec(Ch1, 5, 2.5, 0)";
  const std::vector<float> plain = PulseTrain(200, 20);
  const std::vector<float> tall = PulseTrain(200, 20, 15, 10.0);
  const PulseHeights a = Heights(EvaluateSamples(MakeRecording(kLevelRate, {plain}), formula), 200, 20);
  const PulseHeights b =
      Heights(EvaluateSamples(MakeRecording(kLevelRate, {tall}), formula), 200, 20, 15);
  EXPECT_NEAR(b.tops, a.tops, 1.0);
  EXPECT_GT(b.tops, 9.0);
}

// Artefacts far above the pulses (an electrode pop, both edges of a stretch at a converter's
// limit, the stretch itself), at the record's start and in its middle: the pulses around them
// still stand well above the chain's height of 3 and the signal between them stays low, as
// they would not if the artefacts set the level or the mean.
TEST(PeakLevel, ArtefactsFarAboveThePulsesLeaveThemStanding) {
  struct Case {
    const char* what;
    std::vector<std::pair<int64_t, int64_t>> spans;  // ticks after the artefact's start
    float height;                                    // in pulse heights
  };
  const Case cases[] = {
      {"one sample 5 times as high", {{0, 1}}, 5.0f},
      {"one sample 50 times as high", {{0, 1}}, 50.0f},
      {"one sample 500 times as high", {{0, 1}}, 500.0f},
      {"two samples 500 times as high, 0.4 s apart", {{0, 1}, {40, 41}}, 500.0f},
      {"half a second 500 times as high", {{0, 50}}, 500.0f},
  };
  for (const int64_t start : {40, 3040}) {  // between two pulses
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " from tick " + std::to_string(start));
      std::vector<float> x = PulseTrain(100, 10);
      std::vector<bool> artefact(x.size(), false);
      for (const auto& [begin, end] : c.spans) {
        for (int64_t t = start + begin; t < start + end; ++t) {
          x[std::size_t(t)] = c.height;
          artefact[std::size_t(t)] = true;
        }
      }
      const std::vector<float> z =
          EvaluateSamples(MakeRecording(kLevelRate, {x}), "normalizeSec(Ch1, 5, 2.5, 0)");
      for (std::size_t t = 0; t < z.size(); ++t) {
        if (artefact[t]) continue;
        if (t % 100 == 5) {
          ASSERT_GT(z[t], 4.0) << "the pulse at " << t;
        } else if (t % 100 >= 12 && t % 100 < 98) {
          ASSERT_LT(z[t], 1.5) << "between pulses, at " << t;
        }
      }
    }
  }
}

// A gap in the recording (missing samples, 2 s and 10 s long, and one that ends the record's
// first second) leaves no level in the windows it mostly fills: the few peaks of what is left of
// such a window may all lie between pulses, and a cap from them would hold the pulses after the
// gap down for three windows. The values are those of the definition around the gaps, and every
// pulse after them stands as high as the others.
TEST(PeakLevel, AGapLeavesThePulsesAfterItStanding) {
  const std::vector<std::pair<int64_t, int64_t>> gaps = {{0, 100}, {1530, 1730}, {3030, 4030}};
  // Pulses with a T wave a quarter as high after each, as a QRS envelope has.
  std::vector<float> x = PulseTrain(100, 10);
  x.resize(9000);
  for (std::size_t i = 6000; i < x.size(); ++i) x[i] = x[i - 3000];
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double phase = static_cast<double>(int64_t(i) % 100 - 30) / 20.0;
    if (phase >= 0.0 && phase < 1.0) x[i] += static_cast<float>(0.25 * std::sin(3.141592653589793 * phase));
  }
  for (const auto& [begin, end] : gaps) {
    std::fill(x.begin() + begin, x.begin() + end, kNaN);
  }
  const std::vector<float> z =
      EvaluateSamples(MakeRecording(kLevelRate, {x}), "normalizeSec(Ch1, 5, 2.5, 0)");
  for (std::size_t t = 0; t < z.size(); ++t) {
    if (std::isnan(x[t])) continue;
    if (t % 100 == 5) {
      ASSERT_GT(z[t], 9.0) << "the pulse at " << t;
    }
  }
  DirectLevels levels(x, 500);
  for (const int64_t i : {105L, 1805L, 2350L, 4105L, 4530L, 5005L, 5505L, 7005L}) {
    EXPECT_NEAR(z[std::size_t(i)], Direct(x, i, 250, 0.0, levels), 1e-3) << i;
  }
}

TEST(PeakLevel, AFlatSignalIsZeroAndTheFloorLimitsTheGain) {
  const Recording flat = MakeRecording(kLevelRate, {std::vector<float>(1000, 4.0f)});
  for (float v : EvaluateSamples(flat, "normalizeSec(Ch1, 5, 2.5, 0)")) ASSERT_EQ(v, 0.0f);

  std::vector<float> step(1000, 0.0f);
  step[500] = 1.0f;
  const std::vector<float> floored =
      EvaluateSamples(MakeRecording(kLevelRate, {step}), "normalizeSec(Ch1, 5, 2.5, 10)");
  EXPECT_NEAR(floored[500], (1.0 - 1.0 / 500.0) / 10.0, 1e-6);
}

// Pulses of 1 every second for 20 s, then of `low` for 30 s, then of 1 again, on a ripple of a
// ten-thousandth: where the low pulses stand under a 24th of the level before, the level of the
// tall ones is remembered across the stretch (and the low ones stand at 72 times their height
// over it, under the detection's height of 3); where they stand over it, the level follows them
// and they stand near 12. Each at a 24th less and more 5 %; the tall pulses after the stretch
// stand near 12 either way.
TEST(PeakLevel, ALevelIsRememberedAcrossAStretchUnderA24thOfIt) {
  for (const auto& [low, remembered] :
       {std::pair{0.95f / 24.0f, true}, std::pair{1.05f / 24.0f, false}}) {
    SCOPED_TRACE(low);
    std::vector<float> x(7000);
    for (std::size_t i = 0; i < x.size(); ++i) {
      const auto t = static_cast<int64_t>(i);
      const double phase = static_cast<double>(t % 100) / 10.0;
      const double pulse = phase < 1.0 ? std::sin(3.141592653589793 * phase) : 0.0;
      const double height = t >= 2000 && t < 5000 ? low : 1.0;
      x[i] = static_cast<float>(height * pulse + 1e-4 * std::sin(0.3 * static_cast<double>(t)));
    }
    const std::vector<float> z =
        EvaluateSamples(MakeRecording(kLevelRate, {x}), "normalizeSec(Ch1, 5, 2.5, 0)");
    for (int64_t t = 4005; t < 4750; t += 100) {
      if (remembered) {
        EXPECT_NEAR(z[std::size_t(t)], 72.0 * low, 0.5) << t;
      } else {
        EXPECT_NEAR(z[std::size_t(t)], 12.0, 1.5) << t;
      }
    }
    for (int64_t t = 6005; t < 6900; t += 100) EXPECT_NEAR(z[std::size_t(t)], 12.0, 1.5) << t;
  }
}

// The stage looks the level peak up once a run of ticks: the second-highest peak of a window
// sliding tick by tick stays what it was for as many ticks as Holds says, at the record's start
// and elsewhere, with windows holding no peak, one or many.
TEST(PeakLevel, TheLevelPeakHoldsForTheTicksThatTheWalkerSays) {
  SeededRandom random(5);
  std::vector<SamplePeak> peaks;
  for (int64_t tick = 0; tick < 3000; tick += 1 + static_cast<int64_t>(random.Uniform() * 120.0)) {
    peaks.push_back({tick, static_cast<float>(random.Uniform())});
  }
  for (const int64_t window : {1L, 2L, 50L, 400L}) {
    SecondHighestPeak walker(peaks);
    int64_t runs = 0;
    for (int64_t from = -window - 10; from < 3100;) {
      const SamplePeak* chosen = walker.In(from, from + window);
      const int64_t run = std::min<int64_t>(walker.Holds(from, from + window), 3100 - from);
      ASSERT_GE(run, 1);
      for (int64_t step = 0; step < run; ++step) {
        SecondHighestPeak alone(peaks);
        ASSERT_EQ(alone.In(from + step, from + step + window), chosen)
            << "window " << window << " from " << from << " step " << step;
      }
      from += run;
      ++runs;
    }
    // Looked up at most twice a peak (once as it enters the window, once as it leaves).
    EXPECT_LE(runs, 2 * static_cast<int64_t>(peaks.size()) + 2) << window;
  }
}

}  // namespace
}  // namespace PendrelHost
