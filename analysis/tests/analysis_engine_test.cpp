/*
 * Tests the offline side of AnalysisEngine. AnalyseRange reads the beats of a region from a
 * BeatListSource and keeps those that enter the RR series. From them it computes time-domain,
 * segment and spectrum figures and the classifier, tachogram and Poincaré point arrays. EngineTest
 * holds one source, one set of settings and one engine, and Analyse runs a range analysis with
 * chosen change flags, returning the count of intervals. The tests cover admission, region
 * reading, beat times, undefined figures, partial recomputation, event sizes, an engine without
 * plot points, text output and the SI prefix helpers.
 */
#include "analysis/engine/analysis_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "analysis/settings/change_flags.h"
#include "analysis/tests/beat_list_source.h"
#include "analysis/tests/held_settings.h"
#include "platform/win32/cursor.h"

namespace {

using Rhyth::AnalysisEngine;
using Rhyth::FiducialEvent;
using RhythTest::BeatListSource;
using RhythTest::BeatsWithIntervals;
using RhythTest::HeldSettings;
using RhythTest::kBeatChannel;
using RhythTest::MakeBeat;
using RhythTest::Values;

constexpr DWORD kEverything = Rhyth::kChangeEverything;

// A region over whole records: from offset 0 of the first to the end of the last.
void SetRegion(Rhyth::Settings& settings, LONG startRecord, LONG endRecord,
               LONG startOffset = 0, LONG endOffset = kRecordEndOffset) {
  // The region's fields run start offset, start record, end offset, end record, the same order the
  // other tests use when they write a region in braces.
  settings.analysis.region = {startOffset, startRecord, endOffset, endRecord};
}

struct EngineTest : ::testing::Test {
  Quor::ComPtr<BeatListSource> source = BeatListSource::Create();
  HeldSettings settings;
  AnalysisEngine engine;

  // Returns AnalyseRange's count of intervals in the series, which is 0 when nothing was read.
  DWORD Analyse(DWORD flags = kEverything) {
    return engine.AnalyseRange(flags, source.Get(), *settings, kBeatChannel);
  }
};

TEST_F(EngineTest, BeatsEnterTheSeriesOnlyWithBothUsableFlags) {
  const struct {
    FiducialEvent beat;
    // classified: gives a classifier point. admitted: enters the RR series. normal: counts as
    // normal rather than ectopic.
    bool classified, admitted, normal;
  } cases[] = {
      {MakeBeat(1000, 0.80, 0.01, 0x300), true, true, true},
      {MakeBeat(2000, 0.90, 0.10, 0x301), true, true, false},
      {MakeBeat(3000, 0.85, 0.05, 0x100), true, false, false},
      {MakeBeat(4000, 0.95, 0.05, 0x200), true, false, false},
      {MakeBeat(5000, 0.81, 0.01, 0x10300), true, true, true},
      {MakeBeat(kRecordEndOffset, 0.83, 0.02, 0x300), false, false, false},
      {MakeBeat(6000, NAN, 0.02, 0x300), false, false, false},
      {MakeBeat(7000, 0.84, NAN, 0x300), false, false, false},
  };
  std::vector<FiducialEvent> beats;
  for (const auto& c : cases) beats.push_back(c.beat);
  source->AddRecord(beats);
  SetRegion(*settings, 0, 0);
  // Three beats are admitted: those at 1000, 2000 and 5000. Flags 0x100 or 0x200 alone only
  // classify a beat. A NaN rr, a NaN delta, or a position of kRecordEndOffset gives nothing at
  // all.
  EXPECT_EQ(Analyse(), 3u);
  EXPECT_EQ(Values(engine.RRIntervals()), (std::vector<double>{0.80, 0.90, 0.81}));
  EXPECT_EQ(engine.NormalCount(), 2u);
  // The admitted beat with flags 0x301 counts as ectopic, the other two as normal.
  EXPECT_EQ(engine.EctopicCount(), 1u);
  // Five classifier points, one for each beat from 1000 to 5000, admitted or not.
  ASSERT_EQ(engine.ClassifierPoints().GetCount(), 5u);
  EXPECT_EQ(engine.ClassifierPoints()[3].position, 4000);
  EXPECT_EQ(engine.ClassifierPoints()[3].x, 0.95);
  // x is the beat's rr and y its ff. This beat was made without an ff argument, so y is the value
  // MakeBeat sets in that case.
  EXPECT_EQ(engine.ClassifierPoints()[3].y, 1.2);
  // Only the beat at 2000 follows one of the series: the beat at 5000 follows one that is not.
  ASSERT_EQ(engine.PoincarePoints().GetCount(), 1u);
  const Rhyth::BeatPoint& poincare = engine.PoincarePoints()[0];
  // x is rr − deltaRR = 0.90 − 0.10, which rounds to a double near 0.80, hence DOUBLE_EQ rather
  // than EQ.
  EXPECT_DOUBLE_EQ(poincare.x, 0.80);
  EXPECT_EQ(poincare.y, 0.90);
  EXPECT_EQ(poincare.position, 2000);
  EXPECT_EQ(engine.TimeDomain().changeCount, 1u);
  // With the record's default information, ticks 1000, 2000 and 5000 are 1, 2 and 5 s.
  EXPECT_EQ(Values(engine.BeatTimes()), (std::vector<double>{1.0, 2.0, 5.0}));
  ASSERT_EQ(engine.SeriesBeats().GetCount(), 3u);
  EXPECT_EQ(engine.SeriesBeats()[2].position, 5000);
}

TEST_F(EngineTest, ClassifierRangesAreTheDefaultBoxUntilAResetThenTheBeatsRead) {
  // r refers into the engine, so it shows the ranges of each later analysis.
  const Rhyth::ClassifierRanges& r = engine.Ranges();
  EXPECT_EQ(r.rrLow, 0.8);
  EXPECT_EQ(r.rrHigh, 1.2);
  EXPECT_EQ(r.ffLow, 1.0);
  EXPECT_EQ(r.ffHigh, 1.5);
  source->AddRecord({});
  SetRegion(*settings, 0, 0);
  // An empty record resets all four limits to NaN, since no beat supplies a value.
  Analyse();
  EXPECT_TRUE(std::isnan(r.rrLow) && std::isnan(r.rrHigh) && std::isnan(r.ffLow) &&
              std::isnan(r.ffHigh));
  source->records[0].events = {MakeBeat(100, 0.7, 0.1, 0x100, 1.3),
                               MakeBeat(200, 1.4, 0.1, 0x300, 0.9)};
  // The limits span classified beats, not only admitted ones. rr 0.7 and ff 1.3 come from the beat
  // with flags 0x100, which stays out of the series.
  Analyse();
  EXPECT_EQ(r.rrLow, 0.7);
  EXPECT_EQ(r.rrHigh, 1.4);
  EXPECT_EQ(r.ffLow, 0.9);
  EXPECT_EQ(r.ffHigh, 1.3);
}

TEST_F(EngineTest, ARegionReadsItsRecordsFromTheStartOffsetToTheEndOffset) {
  // Four records, each with beats at ticks 800, 1600, 2400 and 3200.
  for (int i = 0; i < 4; ++i) source->AddRecord(BeatsWithIntervals({0.8, 0.8, 0.8, 0.8}));
  // Record 1 from 900 to 2500 holds two beats. Record 0 from 1000 holds three, record 1 all four
  // and record 2 up to 1700 two, giving 9. A region reversed across records opens nothing. One
  // reversed within a record opens its enumerator but reads no beat.
  const struct {
    LONG startOffset, startRecord, endOffset, endRecord;
    std::vector<RhythTest::OpenedEnumerator> expected;
    DWORD beats;
  } cases[] = {
      {900, 1, 2500, 1, {{kBeatChannel, 1, 900, 2500, 0xC0000000}}, 2},
      {1000, 0, 1700, 2,
       {{kBeatChannel, 0, 1000, kRecordEndOffset, 0xC0000000},
        {kBeatChannel, 1, 0, kRecordEndOffset, 0xC0000000},
        {kBeatChannel, 2, 0, 1700, 0xC0000000}},
       3 + 4 + 2},
      // The open end of online analysis runs to the last record.
      {0, 3, kRecordEndOffset, Rhyth::kRegionOpenEndRecord,
       {{kBeatChannel, 3, 0, kRecordEndOffset, 0xC0000000}}, 4},
      // Regions that end before they start read nothing.
      {0, 2, kRecordEndOffset, 1, {}, 0},
      {2000, 1, 1000, 1, {{kBeatChannel, 1, 2000, 1000, 0xC0000000}}, 0},
      {0, Rhyth::kRegionNotSet, 0, Rhyth::kRegionNotSet, {}, 0},
  };
  for (const auto& c : cases) {
    source->opened.clear();
    settings->analysis.region = {c.startOffset, c.startRecord, c.endOffset, c.endRecord};
    EXPECT_EQ(Analyse(), c.beats) << c.startRecord << ":" << c.startOffset;
    // The beats are counted first, then read: each pass opens the same enumerators.
    ASSERT_EQ(source->opened.size(), 2 * c.expected.size())
        << c.startRecord << ":" << c.startOffset;
    for (std::size_t i = 0; i < source->opened.size(); ++i) {
      const auto& o = source->opened[i];
      // The second half of opened repeats the first, so i modulo the expected count pairs each
      // opening with its expectation.
      const auto& e = c.expected[i % c.expected.size()];
      EXPECT_EQ(o.channel, e.channel);
      EXPECT_EQ(o.record, e.record);
      EXPECT_EQ(o.start, e.start);
      EXPECT_EQ(o.end, e.end);
      // Each enumerator in these cases is opened with the same kind, the value every expected
      // entry carries.
      EXPECT_EQ(o.kind, 0x80000000u | 0x40000000u);
    }
  }
}

TEST_F(EngineTest, ANamedChannelIsOpenedWithItsOwnKind) {
  source->AddRecord(BeatsWithIntervals({0.8}));
  SetRegion(*settings, 0, 0);
  // The opened kind 0x80000004 differs from the channel's 0xC0000004 by the 0x40000000 bit.
  engine.AnalyseRange(kEverything, source.Get(), *settings, {3, 0xC0000004});
  ASSERT_EQ(source->opened.size(), 2u);  // counting, then reading
  for (const auto& opened : source->opened) EXPECT_EQ(opened.kind, 0x80000004u);
}

TEST_F(EngineTest, BeatTimesComeFromTheRecordInformation) {
  // dt 2 ms, start 100 s, offset 4 s, tick base 10: tick p is at 100 - 0.02 - 4 + (p - 10)·0.002.
  const PendrelRecordInfo info = {0.002, 100.0, 0.0, 4.0, 0.0, 10, 0};
  source->AddRecord({MakeBeat(510, 0.8, 0.0)}, info);
  source->AddRecord({MakeBeat(10, 0.8, 0.0)}, RhythTest::kMillisecondTicks);
  SetRegion(*settings, 0, 1);
  Analyse();
  // Tick 510 is 500 ticks past the base of 10, so 95.98 + 1.0 = 96.98 s. The second record's tick
  // 10 at 1 ms is 0.01 s.
  EXPECT_EQ(Values(engine.BeatTimes()), (std::vector<double>{100 - 0.02 - 4 + 500 * 0.002, 0.01}));
  // Each series beat keeps the record it came from.
  EXPECT_EQ(engine.SeriesBeats()[0].record, 0);
  EXPECT_EQ(engine.SeriesBeats()[1].record, 1);
}

// Figures without the data they need are undefined, not 0: none of an empty region, the mean of
// one interval but no spread, change or spectrum, and a spectrum from three intervals on.
TEST_F(EngineTest, AnEmptyRegionOrTooFewIntervalsGiveUndefinedFigures) {
  source->AddRecord({});
  SetRegion(*settings, 0, 0);
  EXPECT_EQ(Analyse(), 0u);
  EXPECT_TRUE(std::isnan(engine.TimeDomain().MeanRR()));
  EXPECT_TRUE(std::isnan(engine.SpectrumResults().total));
  EXPECT_TRUE(std::isnan(engine.Segments().SDARR()));

  // One interval has none before it in the series: no change of RR counts.
  source->records[0].events = {MakeBeat(800, 0.8, 0.05)};
  EXPECT_EQ(Analyse(), 1u);
  const Rhyth::TimeDomainStatistics& td = engine.TimeDomain();
  EXPECT_EQ(td.MeanRR(), 0.8);
  EXPECT_EQ(td.changeCount, 0u);
  for (double v : {td.RMSSD(), td.PRRx(), td.SDRR(), td.SDSD(), td.SD1(), td.SD2(), td.SDRate(),
                   engine.Segments().SDARR()}) {
    EXPECT_TRUE(std::isnan(v)) << v;
  }
  for (const auto& [intervals, defined] : {std::pair{1, false}, {2, false}, {3, true}, {4, true}}) {
    // Five intervals cut to the first 1, 2, 3 or 4 beats. Each beat carries one interval, so
    // Analyse returns that count.
    source->records[0].events = BeatsWithIntervals(std::vector<double>{0.8, 0.9, 0.85, 0.95, 0.8});
    source->records[0].events.resize(intervals);
    EXPECT_EQ(Analyse(), DWORD(intervals));
    const Rhyth::Spectrum& sp = engine.SpectrumResults();
    for (double p : {sp.total, sp.vlf, sp.lf, sp.hf}) {
      EXPECT_EQ(std::isnan(p), !defined) << intervals;
    }
    // The power values exist exactly when the band figures are defined.
    EXPECT_EQ(sp.power.GetCount() > 0, defined) << intervals;
  }
}

TEST_F(EngineTest, AConstantSeriesHasNoSpreadAndNoPower) {
  // 600 intervals of 0.8 s: 480 s of beats, every interval the same.
  source->AddRecord(BeatsWithIntervals(std::vector<double>(600, 0.8)));
  SetRegion(*settings, 0, 0);
  EXPECT_EQ(Analyse(), 600u);
  EXPECT_EQ(engine.TimeDomain().SDRR(), 0.0);
  const Rhyth::Spectrum& sp = engine.SpectrumResults();
  // With data present but no variation, the powers are exactly 0 rather than NaN.
  for (double p : {sp.total, sp.vlf, sp.lf, sp.hf}) EXPECT_EQ(p, 0.0);
  // The open end of the record lies past the second segment, which therefore counts.
  EXPECT_EQ(engine.Segments().meanCount, 2u);
  EXPECT_NEAR(engine.Segments().SDARR(), 0.0, 1e-12);
}

TEST_F(EngineTest, PartialFlagsRecomputeFromTheStoredSeriesWithoutReading) {
  source->AddRecord(BeatsWithIntervals({0.801, 0.829, 0.85, 0.9}));
  SetRegion(*settings, 0, 0);
  Analyse();
  // Kept to show that moving the HF band's upper edge leaves the total power unchanged.
  const double total = engine.SpectrumResults().total;
  source->opened.clear();
  settings->analysis.binWidth = 0.02;
  settings->spectrum.hfHigh = 0.3;
  // Histogram and band flags work from the four stored intervals: Analyse returns 4 and opens no
  // enumerator.
  EXPECT_EQ(Analyse(Rhyth::kChangeHistograms | Rhyth::kChangeSpectrumBands), 4u);
  EXPECT_TRUE(source->opened.empty());
  EXPECT_EQ(engine.TimeDomain().rrHistogram.binWidth, 0.02);
  // origin is a bin index: 0.801 / 0.02 = 40.05 falls in bin 40.
  EXPECT_EQ(engine.TimeDomain().rrHistogram.origin, 40);
  EXPECT_EQ(engine.SpectrumResults().total, total);
  // No engine bit: nothing at all.
  EXPECT_EQ(Analyse(0xFF000000), 0u);
  EXPECT_TRUE(source->opened.empty());
}

TEST_F(EngineTest, AFullAnalysisRestoresTheCursor) {
  source->AddRecord(BeatsWithIntervals({0.8, 0.9}));
  SetRegion(*settings, 0, 0);
  // Whatever cursor the analysis shows while it runs, the one set here must be back afterwards.
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  SetCursor(arrow);
  Analyse();
  EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(EngineTest, EventRecordsOfAnotherSizeAreReadAtTheirOwnStrideOrRefused) {
  source->AddRecord(BeatsWithIntervals({0.8, 0.9, 0.85}));
  SetRegion(*settings, 0, 0);
  // Event records of 88 bytes are stepped through at that stride and still give all three
  // intervals.
  source->eventSize = 88;
  EXPECT_EQ(Analyse(), 3u);
  EXPECT_EQ(Values(engine.RRIntervals()), (std::vector<double>{0.8, 0.9, 0.85}));
  source->eventSize = 40;
  // A size of 40 gives no intervals at all.
  EXPECT_EQ(Analyse(), 0u);
  source->eventSize = 80;
  // The usual size again, but the source refuses to open enumerators, and a null source reads
  // nothing either.
  source->refuseEnumerators = true;
  EXPECT_EQ(Analyse(), 0u);
  EXPECT_EQ(engine.AnalyseRange(kEverything, nullptr, *settings, kBeatChannel), 0u);
}

TEST_F(EngineTest, ManyBlocksOfEventsAreAllRead) {
  source->AddRecord(BeatsWithIntervals(std::vector<double>(1000, 0.5)));
  SetRegion(*settings, 0, 0);
  EXPECT_EQ(Analyse(), 1000u);
  // 1000 intervals of 0.5 s put the last beat at 500 s, so no beat was lost between blocks.
  EXPECT_EQ(engine.BeatTimes()[999], 500.0);
}

// An engine that keeps no plot points computes every figure as one that keeps them.
TEST_F(EngineTest, AnEngineWithoutPlotPointsHasTheSameSeriesAndFigures) {
  for (const std::size_t beats : {std::size_t{4}, std::size_t{3000}}) {
    std::vector<double> rr(beats);
    // A short and a long series of smoothly varying intervals, the same for both engines.
    for (std::size_t i = 0; i < beats; ++i) rr[i] = 0.8 + 0.05 * std::sin(0.3 * double(i));
    source->records.clear();
    source->AddRecord(BeatsWithIntervals(rr));
    // An ectopic beat in the middle: its pair is missing from both engines' figures.
    source->records[0].events[beats / 2].flags &= ~Rhyth::kBeatDeltaUsable;
    SetRegion(*settings, 0, 0);
    AnalysisEngine lean(AnalysisEngine::PlotPoints::kNotKept);
    const DWORD intervals = lean.AnalyseRange(kEverything, source.Get(), *settings, kBeatChannel);
    ASSERT_EQ(intervals, Analyse()) << beats;
    EXPECT_GT(engine.PoincarePoints().GetCount(), 0u);
    // The full engine keeps a classifier point for every beat, including the one whose flag was
    // cleared.
    EXPECT_EQ(engine.ClassifierPoints().GetCount(), beats);
    EXPECT_EQ(engine.SeriesBeats().GetCount(), intervals);
    // The lean engine keeps none of the three point arrays.
    EXPECT_EQ(lean.PoincarePoints().GetCount() + lean.SeriesBeats().GetCount() +
                  lean.ClassifierPoints().GetCount(),
              0u);
    EXPECT_EQ(Values(lean.RRIntervals()), Values(engine.RRIntervals()));
    EXPECT_EQ(Values(lean.BeatTimes()), Values(engine.BeatTimes()));
    const Rhyth::TimeDomainStatistics& a = lean.TimeDomain();
    const Rhyth::TimeDomainStatistics& b = engine.TimeDomain();
    EXPECT_EQ(a.changeCount, b.changeCount);
    for (const auto& [x, y] : {std::pair{a.MeanRR(), b.MeanRR()}, {a.MedianRR(), b.MedianRR()},
                               {a.SDRR(), b.SDRR()}, {a.RMSSD(), b.RMSSD()},
                               {a.SD1(), b.SD1()}, {a.SD2(), b.SD2()},
                               {lean.SpectrumResults().total, engine.SpectrumResults().total}}) {
      // A NaN never equals itself, so a figure undefined in both engines counts as the same.
      EXPECT_TRUE(x == y || (std::isnan(x) && std::isnan(y))) << beats << ": " << x << " " << y;
    }
    EXPECT_EQ(lean.NormalCount(), engine.NormalCount());
    EXPECT_EQ(lean.EctopicCount(), engine.EctopicCount());
  }
}

// The points follow the beats as read, whatever records they lie in and wherever the beats
// that stay out of the series fall: first, inside, last, at a record's seams, or all of them.
TEST_F(EngineTest, PlotPointsFollowTheBeatsReadAcrossRecords) {
  const struct {
    std::size_t beatsPerRecord;
    std::vector<std::size_t> outside;  // indexes over all records' beats
  } cases[] = {
      {3, {}}, {3, {0}}, {3, {2, 3}}, {3, {8}}, {3, {0, 1, 2, 3, 4, 5, 6, 7, 8}}, {700, {0, 699, 1400, 2099}},
  };
  // A view holds the arrays it was given: once asked for, they follow every analysis.
  const Rhyth::BeatPointArray& held = engine.ClassifierPoints();
  for (const auto& c : cases) {
    source->records.clear();
    std::vector<FiducialEvent> all;
    for (LONG record = 0; record < 3; ++record) {
      std::vector<double> rr(c.beatsPerRecord);
      // Intervals grow by 1 ms a beat across all records, so every point can be told apart by its
      // values.
      for (std::size_t i = 0; i < rr.size(); ++i) rr[i] = 0.7 + 0.001 * double(all.size() + i);
      std::vector<FiducialEvent> beats = BeatsWithIntervals(rr, 0.01, 100 * record);
      for (std::size_t i = 0; i < beats.size(); ++i) {
        // Beat numbers run on across records, and ff varies along each record, so no two points
        // look alike.
        beats[i].beatNumber = LONG(all.size() + i);
        beats[i].ff = 1.0 + 0.01 * double(i);
      }
      for (std::size_t i : c.outside) {
        // An index over all beats picks the record and the place within it. Flags 0x101 keep that
        // beat out of the series while it still gets a classifier point.
        if (i / c.beatsPerRecord == std::size_t(record)) beats[i % c.beatsPerRecord].flags = 0x101;
      }
      source->AddRecord(beats);
      all.insert(all.end(), beats.begin(), beats.end());
    }
    SetRegion(*settings, 0, 2);
    Analyse();
    const std::string label = std::to_string(c.beatsPerRecord) + "/" + std::to_string(c.outside.size());
    // What each beat makes, beat by beat in the order read.
    std::vector<Rhyth::BeatPoint> classifier, series, poincare;
    bool previousEntered = false;
    for (std::size_t i = 0; i < all.size(); ++i) {
      const FiducialEvent& b = all[i];
      const LONG record = LONG(i / c.beatsPerRecord);
      // A record's first beat follows no interval of the series, so no Poincaré point spans two
      // records.
      if (i % c.beatsPerRecord == 0) previousEntered = false;
      classifier.push_back({b.rr, b.ff, b.beatNumber, b.position, record});
      if (!b.IsAdmitted()) {
        // An excluded beat breaks the chain, so the next admitted beat makes no Poincaré point.
        previousEntered = false;
        continue;
      }
      // A Poincaré point's x is the interval before, rr − deltaRR.
      if (previousEntered) poincare.push_back({b.rr - b.deltaRR, b.rr, b.beatNumber, b.position, record});
      // A series point's x is the engine's time for the beat at that place in the series.
      series.push_back({engine.BeatTimes()[DWORD(series.size())], b.rr, b.beatNumber, b.position, record});
      previousEntered = true;
    }
    // The reference taken before the loop still sees the current array after each new analysis.
    EXPECT_EQ(held.GetCount(), classifier.size()) << label;
    for (const auto& [made, expected] : {std::pair{&engine.ClassifierPoints(), &classifier},
                                         {&engine.SeriesBeats(), &series},
                                         {&engine.PoincarePoints(), &poincare}}) {
      ASSERT_EQ(made->GetCount(), expected->size()) << label;
      // Sized for the points they hold, as the series are for their intervals.
      EXPECT_EQ(made->GetCapacity(), made->GetCount()) << label;
      for (std::size_t i = 0; i < expected->size(); ++i) {
        const Rhyth::BeatPoint& m = (*made)[DWORD(i)];
        const Rhyth::BeatPoint& e = (*expected)[i];
        EXPECT_TRUE(m.x == e.x && m.y == e.y && m.beatNumber == e.beatNumber &&
                    m.position == e.position && m.record == e.record)
            << label << " point " << i;
      }
    }
    // The RR series is also allocated to exactly its count of intervals.
    EXPECT_EQ(engine.RRIntervals().GetCapacity(), series.size()) << label;
  }
}

TEST_F(EngineTest, WriteRRIntervalsWritesOneIntervalPerLine) {
  std::wostringstream text;
  // Before any analysis nothing is written and the return is 1. After one, it is 0.
  EXPECT_EQ(engine.WriteRRIntervals(text), 1);
  EXPECT_EQ(text.str(), L"");
  source->AddRecord(BeatsWithIntervals({0.8, 0.925}));
  SetRegion(*settings, 0, 0);
  Analyse();
  EXPECT_EQ(engine.WriteRRIntervals(text), 0);
  // Each interval is written in its shortest form, followed by a newline.
  EXPECT_EQ(text.str(), L"0.8\n0.925\n");
}

TEST(SIPrefix, LettersOfTheExponentsAndUnitsWithThem) {
  // Multiples of 3 from −24 to 24 have a letter, µ for −6. Exponent 0, non-multiples of 3 and 27
  // give 0.
  const std::pair<int, WCHAR> letters[] = {
      {-24, u'y'}, {-21, u'z'}, {-18, u'a'}, {-15, u'f'}, {-12, u'p'}, {-9, u'n'},
      {-6, u'\u00B5'}, {-3, u'm'}, {0, 0}, {3, u'k'}, {6, u'M'}, {9, u'G'},
      {12, u'T'}, {15, u'P'}, {18, u'E'}, {21, u'Z'}, {24, u'Y'}, {1, 0}, {27, 0}, {-2, 0},
  };
  for (auto [exponent, letter] : letters) {
    EXPECT_EQ(AnalysisEngine::SIPrefixChar(exponent), letter) << exponent;
  }
  // The letter goes before the unit. An empty unit yields an empty result even with a prefix.
  EXPECT_EQ(AnalysisEngine::FormatWithSIPrefix(-3, u"s"), u"ms");
  EXPECT_EQ(AnalysisEngine::FormatWithSIPrefix(-3, u"s\u00B2"), u"ms\u00B2");
  EXPECT_EQ(AnalysisEngine::FormatWithSIPrefix(0, u"s"), u"s");
  EXPECT_TRUE(AnalysisEngine::FormatWithSIPrefix(-3, u"").IsEmpty());
}

}  // namespace
