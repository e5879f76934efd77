// The beat-to-beat figures over rhythms with premature beats, runs of bigeminy and pauses: every
// change of RR that enters SDSD, RMSSD, pRRx, SD1, SD2, the delta-RR histogram and the Poincaré
// plot joins two intervals that follow each other in the recording and both entered the RR
// series, offline and online alike. The expected figures are computed here from the intervals
// alone, apart from the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "analysis/engine/analysis_engine.h"
#include "analysis/engine/beat_classification.h"
#include "analysis/settings/change_flags.h"
#include "analysis/tests/beat_list_source.h"
#include "analysis/tests/held_settings.h"
#include "analysis/tests/pair_figures.h"

namespace {

using Rhyth::AnalysisEngine;
using Rhyth::FiducialEvent;
using RhythTest::BeatListSource;
using RhythTest::HeldSettings;
using RhythTest::kBeatChannel;

// The classifier's RR limits of these rhythms: a premature beat (0.5 s) and a long pause (2 s)
// lie outside, a compensatory pause (1.2 s) inside, as on a record analysed with wide limits.
constexpr double kLowestRR = 0.6;
constexpr double kHighestRR = 1.3;
constexpr double kPrrThreshold = 0.05;
constexpr double kBinWidth = 0.01;

// A rhythm written one interval a letter: N a sinus interval near 0.85 s, S a premature beat's,
// P its compensatory pause, L a long pause; blanks are for the eye.
std::vector<double> IntervalsOf(const std::string& rhythm) {
  std::vector<double> rr;
  for (char c : rhythm) {
    if (c == ' ') continue;
    // Whole milliseconds, varying from beat to beat as a sinus rhythm does.
    const double wobble = std::round(30 * std::sin(0.7 * double(rr.size()))) / 1000;
    switch (c) {
      case 'N': rr.push_back(0.85 + wobble); break;
      case 'S': rr.push_back(0.5 + wobble / 3); break;
      case 'P': rr.push_back(1.2 - wobble / 3); break;
      case 'L': rr.push_back(2.0); break;
    }
  }
  return rr;
}

bool OutsideLimits(double rr) { return rr < kLowestRR || rr > kHighestRR; }

// The beats the detector hands over for these intervals: the first beat of the record has no
// interval, and its flags follow from the classifier's limits, as the detector sets them.
std::vector<FiducialEvent> BeatsOf(const std::vector<double>& rr, bool excludeEctopic) {
  const Rhyth::BeatLimits limits{kLowestRR, kHighestRR, 0.0, 10.0, excludeEctopic};
  std::vector<FiducialEvent> beats{RhythTest::MakeBeat(500, NAN, NAN, Rhyth::kBeatUnclassified)};
  LONG position = 500;
  for (std::size_t i = 0; i < rr.size(); ++i) {
    position += LONG(std::lround(rr[i] * 1000));
    const double delta = i ? rr[i] - rr[i - 1] : NAN;
    FiducialEvent beat = RhythTest::MakeBeat(position, rr[i], delta);
    beat.flags = Rhyth::ClassifyBeat(limits, rr[i], beat.ff, delta, beats.back().flags);
    beat.beatNumber = LONG(i + 2);
    beats.push_back(beat);
  }
  return beats;
}

// What the engine must give: interval i enters the series when it has one before it in the
// record and, with ectopic beats excluded, neither it nor that one lies outside the limits; a
// change of RR counts where two intervals that enter it follow each other.
struct Expected {
  std::vector<double> series;
  RhythTest::PairFigures figures;
};
Expected ExpectedOf(const std::vector<double>& rr, bool excludeEctopic) {
  std::vector<bool> entered(rr.size(), false);
  std::vector<double> series;
  std::vector<std::pair<double, double>> pairs;
  for (std::size_t i = 1; i < rr.size(); ++i) {
    entered[i] = !excludeEctopic || (!OutsideLimits(rr[i]) && !OutsideLimits(rr[i - 1]));
    if (entered[i]) series.push_back(rr[i]);
    if (entered[i] && entered[i - 1]) pairs.push_back({rr[i - 1], rr[i]});
  }
  return {series, RhythTest::PairFigures(pairs, kPrrThreshold)};
}

// The engine over one record of beats, offline or online (beats arriving seven at a time).
struct Analysed {
  Quor::ComPtr<BeatListSource> source = BeatListSource::Create();
  HeldSettings settings;
  AnalysisEngine engine;

  Analysed(const std::vector<FiducialEvent>& beats, bool online) {
    settings->analysis.prrxThreshold = kPrrThreshold;
    settings->analysis.binWidth = kBinWidth;
    settings->analysis.region = {0, 0, kRecordEndOffset, 0};
    if (!online) {
      source->AddRecord(beats);
      engine.AnalyseRange(Rhyth::kChangeEverything, source.Get(), *settings, kBeatChannel);
      return;
    }
    source->AddRecord({}, RhythTest::kMillisecondTicks, true);
    engine.PrepareOnline(source.Get(), settings.settings, kBeatChannel);
    EXPECT_EQ(engine.StartOnline(), S_OK);
    for (std::size_t from = 0; from < beats.size(); from += 7) {
      auto& events = source->records[0].events;
      events.insert(events.end(), beats.begin() + from,
                    beats.begin() + std::min(from + 7, beats.size()));
      engine.UpdateOnline();
    }
    source->records[0].growing = false;
    engine.StopOnline();
  }
};

std::map<long, double> BinsOf(const Rhyth::Histogram& h) {
  std::map<long, double> bins;
  for (DWORD j = 0; j < h.counts.GetCount(); ++j) {
    if (h.counts[j] != 0) bins[h.origin + long(j)] = h.counts[j];
  }
  return bins;
}

void ExpectSame(double value, double expected, const char* what) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(value)) << what << " is " << value << ", not undefined";
  } else {
    EXPECT_NEAR(value, expected, 1e-12 * std::fabs(expected) + 1e-15) << what;
  }
}

void ExpectPairFigures(const AnalysisEngine& engine, const Expected& wanted) {
  const RhythTest::PairFigures& expected = wanted.figures;
  EXPECT_EQ(RhythTest::Values(engine.RRIntervals()), wanted.series);
  const Rhyth::TimeDomainStatistics& td = engine.TimeDomain();
  EXPECT_EQ(td.changeCount, expected.pairs.size());
  ExpectSame(td.SDSD(), expected.sdsd, "SDSD");
  ExpectSame(td.RMSSD(), expected.rmssd, "RMSSD");
  ExpectSame(td.PRRx(), expected.prrx, "pRRx");
  ExpectSame(td.SD1(), expected.sd1, "SD1");
  ExpectSame(td.SD2(), expected.sd2, "SD2");
  EXPECT_EQ(BinsOf(td.deltaHistogram), expected.Binned(kBinWidth));
  const Rhyth::BeatPointArray& points = engine.PoincarePoints();
  ASSERT_EQ(points.GetCount(), expected.pairs.size());
  for (DWORD i = 0; i < points.GetCount(); ++i) {
    EXPECT_NEAR(points[i].x, expected.pairs[i].first, 1e-12) << "Poincaré point " << i;
    EXPECT_NEAR(points[i].y, expected.pairs[i].second, 1e-12) << "Poincaré point " << i;
  }
}

const struct RhythmCase {
  const char* name;
  const char* rhythm;
  bool excludeEctopic;
} kRhythms[] = {
    {"isolated premature beats",
     "NNNNNNNNNNNNNNNNNNNN SP NNNNNNNNNNNNNNN SP NNNNNNNNNNNNNNNNNNNNNNNNN SP NNNNNNNNNN", true},
    {"runs of bigeminy", "NNNNNNNNNNNNNNN SPSPSPSPSPSP NNNNNNNNNNNN SPSPSP NNNNNNNNNN", true},
    {"a pause", "NNNNNNNNNNNNNNNNNNNN L NNNNNNNNNNNNNNNNNNNN", true},
    {"a premature beat first and one last", "SP NNNNNNNNNNNNNNNNNNNNNNNNN SP NNNNNNNNNN S", true},
    {"all of them", "NNNNNNNNNN SP NNNNNNNN SPSPSPSP NNNNNNNNNNN L NNNNNNNNNNNNNN SP NNNNN", true},
    {"all of them, ectopic beats kept",
     "NNNNNNNNNN SP NNNNNNNN SPSPSPSP NNNNNNNNNNN L NNNNNNNNNNNNNN SP NNNNN", false},
};

TEST(BeatPairs, EveryChangeOfRRJoinsTwoIntervalsOfTheSeriesOfflineAndOnline) {
  for (const RhythmCase& c : kRhythms) {
    const std::vector<double> rr = IntervalsOf(c.rhythm);
    const Expected expected = ExpectedOf(rr, c.excludeEctopic);
    ASSERT_GT(expected.figures.pairs.size(), 20u) << c.name;
    for (bool online : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (online ? ", online" : ", offline"));
      const Analysed analysed(BeatsOf(rr, c.excludeEctopic), online);
      ExpectPairFigures(analysed.engine, expected);
    }
  }
}

// A change of RR only ever enters with its interval: the tachogram's beats are the series', and
// each Poincaré point is one of them with the interval before it.
TEST(BeatPairs, ThePoincarePointsAreBeatsOfTheSeriesWithTheirPreviousInterval) {
  const std::vector<double> rr = IntervalsOf(kRhythms[4].rhythm);
  const Analysed analysed(BeatsOf(rr, true), false);
  const AnalysisEngine& engine = analysed.engine;
  const Rhyth::BeatPointArray& beats = engine.SeriesBeats();
  ASSERT_EQ(beats.GetCount(), engine.RRIntervals().GetCount());
  DWORD next = 0;
  for (DWORD i = 0; i < beats.GetCount(); ++i) {
    EXPECT_EQ(beats[i].y, engine.RRIntervals()[i]);
    EXPECT_EQ(beats[i].x, engine.BeatTimes()[i]);
    const bool paired = !std::isnan(engine.DeltaRR()[i]);
    if (!paired) continue;
    ASSERT_LT(next, engine.PoincarePoints().GetCount());
    const Rhyth::BeatPoint& point = engine.PoincarePoints()[next++];
    EXPECT_EQ(point.position, beats[i].position);
    EXPECT_EQ(point.y, engine.RRIntervals()[i]);
    // The interval before it is the series' previous one.
    ASSERT_GT(i, 0u);
    EXPECT_NEAR(point.x, engine.RRIntervals()[i - 1], 1e-12);
  }
  EXPECT_EQ(next, engine.PoincarePoints().GetCount());
}

// The first interval of a record, and of a region that starts inside one, follows an interval
// the series does not hold.
TEST(BeatPairs, NoChangeOfRRReachesIntoAnotherRecordOrBeforeTheRegion) {
  const std::vector<double> rr = IntervalsOf("NNNNNNNNNN");
  const struct {
    LONG startOffset, startRecord;
    DWORD intervals, pairs;
  } cases[] = {
      {0, 0, 9 + 9, 8 + 8},     // each record's first two beats enter nothing
      {3000, 0, 8 + 9, 7 + 8},  // the region starts just before the fourth beat (tick 3099)
      {3000, 1, 8, 7},
  };
  for (const auto& c : cases) {
    Quor::ComPtr<BeatListSource> source = BeatListSource::Create();
    source->AddRecord(BeatsOf(rr, true));
    source->AddRecord(BeatsOf(rr, true));
    HeldSettings settings;
    settings->analysis.region = {c.startOffset, c.startRecord, kRecordEndOffset, 1};
    AnalysisEngine engine;
    EXPECT_EQ(engine.AnalyseRange(Rhyth::kChangeEverything, source.Get(), *settings, kBeatChannel),
              c.intervals);
    EXPECT_EQ(engine.TimeDomain().changeCount, c.pairs) << c.startRecord << ":" << c.startOffset;
    EXPECT_EQ(engine.PoincarePoints().GetCount(), c.pairs);
  }
}

}  // namespace
