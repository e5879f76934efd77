/*
 * Checks that following a growing recording beat by beat gives the same series and figures as one
 * offline analysis of the same beats, and how the online calls behave around that. The fixture
 * makes record 1 of a BeatListSource the recording. Each test moves prepared beats into it with
 * Arrive, before or between UpdateOnline calls. The passing tests call PrepareOnline, then
 * StartOnline, then UpdateOnline after each arrival, and StopOnline at the end. While a pass runs,
 * AnalyseRange returns 0 and changes nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/engine/analysis_engine.h"
#include "analysis/settings/change_flags.h"
#include "analysis/tests/beat_list_source.h"
#include "analysis/tests/held_settings.h"

namespace {

using Rhyth::AnalysisEngine;
using Rhyth::FiducialEvent;
using RhythTest::BeatListSource;
using RhythTest::HeldSettings;
using RhythTest::kBeatChannel;
using RhythTest::MakeBeat;
using RhythTest::Values;

// A recording being sampled: record 1 grows while the engine follows it.
struct OnlineTest : ::testing::Test {
  Quor::ComPtr<BeatListSource> source = BeatListSource::Create();
  HeldSettings settings;
  AnalysisEngine engine;
  // The whole recording, built once. Arrive copies slices of it into the source, so each test
  // decides how much the engine can see.
  std::vector<FiducialEvent> beats;

  OnlineTest() {
    // Record 0 stays empty. The followed record is record 1, added as growing until the test
    // clears its growing field.
    source->AddRecord({});
    // One-millisecond ticks from 1000 s: the expected times below put tick 1700 at 1001.7 s.
    const PendrelRecordInfo info = {0.001, 1000.0, 0.0, 0.0, 0.0, 0, 0};
    source->currentRecord = source->AddRecord({}, info, true);
    // A fixed seed keeps the intervals, and so every expected figure, the same from run to run.
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 0.03);
    LONG position = 0;
    double previous = NAN;
    for (int i = 0; i < 800; ++i) {
      // Each interval is rounded to whole milliseconds, so advancing the position by rr·1000 ticks
      // matches the interval exactly. For example, 0.8 + 0.0123 gives 0.812 s and 812 ticks.
      const double rr = std::round((0.8 + noise(random)) * 1000) / 1000;
      position += LONG(std::lround(rr * 1000));
      // previous starts as NaN, so the first beat's change of RR is NaN and it gets flags 0xFF
      // rather than the 0x300 of every later beat.
      beats.push_back(MakeBeat(position, rr, rr - previous, i ? 0x300 : 0xFF));
      previous = rr;
    }
  }
  // Appends beats [from, to) to the growing record. Nothing is analysed until the next
  // UpdateOnline.
  void Arrive(std::size_t from, std::size_t to) {
    auto& events = source->records[1].events;
    events.insert(events.end(), beats.begin() + from, beats.begin() + to);
  }
  // An ASSERT inside a void helper ends only the helper on failure, not the calling test.
  void Start() {
    engine.PrepareOnline(source.Get(), settings.settings, kBeatChannel);
    ASSERT_EQ(engine.StartOnline(), S_OK);
  }
};

TEST_F(OnlineTest, BeatByBeatGivesTheResultsOfAFullAnalysisOfTheSameBeats) {
  Start();
  // Nothing has arrived yet, so the first update finds no new beats and returns S_FALSE.
  EXPECT_EQ(engine.UpdateOnline(), S_FALSE);
  for (std::size_t from = 0; from < beats.size(); from += 100) {
    Arrive(from, from + 100);
    EXPECT_EQ(engine.StartOnline(), S_OK);  // the host starts the pass as data arrives
    EXPECT_EQ(engine.UpdateOnline(), S_OK);
    // The spectrum, computed when read, is that of the beats so far.
    Rhyth::Spectrum now;
    now.Pass(Rhyth::kChangeSpectrum, engine.RRIntervals().begin(), engine.BeatTimes().begin(),
             engine.RRIntervals().GetCount(), settings->spectrum);
    EXPECT_EQ(engine.SpectrumResults().total, now.total);
    EXPECT_EQ(engine.SpectrumResults().hf, now.hf);
  }
  source->records[1].growing = false;
  // Closing the record 200 ticks past the last beat gives the full analysis an end offset that
  // still holds that beat.
  source->records[1].endOfData = beats.back().position + 200;
  EXPECT_EQ(engine.StopOnline(), S_OK);
  EXPECT_FALSE(engine.IsOnline());

  AnalysisEngine full;
  // From offset 0 of record 1 to the closed end of the same record: exactly the beats that
  // arrived.
  settings->analysis.region = {0, 1, source->records[1].endOfData, 1};
  full.AnalyseRange(Rhyth::kChangeEverything, source.Get(), *settings.settings, kBeatChannel);
  // ASSERT here, because the figure comparisons below mean nothing if the series themselves
  // differ.
  ASSERT_EQ(Values(engine.RRIntervals()), Values(full.RRIntervals()));
  EXPECT_EQ(Values(engine.BeatTimes()), Values(full.BeatTimes()));
  EXPECT_EQ(engine.NormalCount(), full.NormalCount());
  // The first beat, without a change of RR, is no classifier point, online as offline.
  EXPECT_EQ(engine.ClassifierPoints().GetCount(), full.ClassifierPoints().GetCount());
  EXPECT_EQ(engine.PoincarePoints().GetCount(), full.PoincarePoints().GetCount());
  const auto& a = engine.TimeDomain();
  const auto& b = full.TimeDomain();
  EXPECT_EQ(a.changeCount, b.changeCount);
  EXPECT_EQ(a.largeDifferenceCount, b.largeDifferenceCount);
  for (auto [x, y] : {std::pair{a.SDRR(), b.SDRR()}, {a.SDSD(), b.SDSD()},
                      {a.RMSSD(), b.RMSSD()}, {a.SDRate(), b.SDRate()}, {a.SD2(), b.SD2()}}) {
    // Sums built up beat by beat can round differently from one pass over all beats, hence a
    // relative tolerance of 1e-12 rather than equality.
    EXPECT_NEAR(x, y, 1e-12 * y);
  }
  EXPECT_EQ(engine.Segments().meanCount, full.Segments().meanCount);
  EXPECT_NEAR(engine.Segments().SDARR(), full.Segments().SDARR(), 1e-12);
  const auto& p = engine.SpectrumResults();
  const auto& q = full.SpectrumResults();
  EXPECT_EQ(Values(p.power), Values(q.power));
  EXPECT_EQ(p.total, q.total);
  EXPECT_EQ(p.hf, q.hf);
}

TEST_F(OnlineTest, StartingAgainDoesNotReadTheBeatsTwice) {
  Arrive(0, 50);
  Start();
  engine.UpdateOnline();
  EXPECT_EQ(engine.StartOnline(), S_OK);
  EXPECT_EQ(engine.UpdateOnline(), S_FALSE);
  // 50 beats give 49 intervals, because the first beat stays out of the series. A second read of
  // the same beats would have raised the count.
  EXPECT_EQ(engine.RRIntervals().GetCount(), 49u);
  // One pass opens one enumerator and keeps it across StartOnline calls, whereas AnalyseRange
  // opens each enumerator twice.
  EXPECT_EQ(source->opened.size(), 1u);
}

TEST_F(OnlineTest, AFullAnalysisWaitsWhileOnline) {
  Arrive(0, 50);
  Start();
  engine.UpdateOnline();
  // Kept to show that the refused analysis below leaves the online spectrum untouched.
  const double total = engine.SpectrumResults().total;
  settings->analysis.region = {0, 0, kRecordEndOffset, 1};
  EXPECT_EQ(engine.AnalyseRange(Rhyth::kChangeEverything, source.Get(), *settings.settings,
                                kBeatChannel),
            0u);
  // The refused analysis returned 0 and left the online series as it was.
  EXPECT_EQ(engine.RRIntervals().GetCount(), 49u);
  EXPECT_EQ(engine.SpectrumResults().total, total);
}

// Online as offline, a beat without a change of RR is left out, and the beat after it has no
// interval before it in the series.
TEST_F(OnlineTest, ABeatWithoutAChangeOfRRIsLeftOutAsOffline) {
  source->records[1].events = {MakeBeat(800, 0.8, NAN), MakeBeat(1700, 0.9, 0.1),
                               MakeBeat(kRecordEndOffset, 0.9, 0.0), MakeBeat(2550, 0.85, -0.05),
                               MakeBeat(3500, 0.95, 0.1)};
  Start();
  EXPECT_EQ(engine.UpdateOnline(), S_OK);
  const auto& td = engine.TimeDomain();
  EXPECT_EQ(td.intervalCount, 3u);
  EXPECT_EQ(td.changeCount, 2u);
  EXPECT_EQ(td.delta.count, 2u);
  EXPECT_EQ(td.largeDifferenceCount, 1u);
  EXPECT_EQ(engine.ClassifierPoints().GetCount(), 3u);
  // With 1 ms ticks from 1000 s, ticks 1700, 2550 and 3500 give these times. The beat at 800 has
  // no change of RR and stays out.
  EXPECT_EQ(Values(engine.BeatTimes()), (std::vector<double>{1001.7, 1002.55, 1003.5}));
}

TEST_F(OnlineTest, PreparingRebinsAndRecountsTheBeatsAlreadyAnalysed) {
  Arrive(0, 300);
  // Automatic bin width for the offline run, so its RR histogram width differs from 0.01.
  settings->analysis.automaticBinWidth = 1;
  settings->analysis.region = {0, 1, kRecordEndOffset, 1};
  engine.AnalyseRange(Rhyth::kChangeEverything, source.Get(), *settings.settings, kBeatChannel);
  ASSERT_NE(engine.TimeDomain().rrHistogram.binWidth, 0.01);
  const DWORD largeAtDefault = engine.TimeDomain().largeDifferenceCount;
  settings->analysis.prrxThreshold = 0.02;
  // PrepareOnline recomputes the figures of the beats already analysed with the new settings at
  // once, before any StartOnline.
  engine.PrepareOnline(source.Get(), settings.settings, kBeatChannel);
  EXPECT_GT(engine.TimeDomain().largeDifferenceCount, largeAtDefault);
  EXPECT_EQ(engine.TimeDomain().threshold, 0.02);
  DWORD large = 0;
  // An independent recount of the changes that exceed the new 0.02 threshold.
  for (double d : engine.DeltaRR()) large += Rhyth::ExceedsThreshold(d, 0.02);
  EXPECT_EQ(engine.TimeDomain().largeDifferenceCount, large);
  Rhyth::Histogram fixed;
  // Online, the RR histogram takes the fixed width 0.01 even though automaticBinWidth is still
  // set. It must match what Histogram::Build makes from the same intervals.
  fixed.Build(engine.RRIntervals().begin(), engine.RRIntervals().GetCount(), 0.01);
  EXPECT_EQ(engine.TimeDomain().rrHistogram.binWidth, 0.01);
  EXPECT_EQ(engine.TimeDomain().rrHistogram.origin, fixed.origin);
  EXPECT_EQ(Values(engine.TimeDomain().rrHistogram.counts), Values(fixed.counts));
}

TEST_F(OnlineTest, WithoutItsBeatChannelStartingFails) {
  Arrive(0, 50);
  // The source now refuses to open enumerators, so StartOnline cannot open the beat channel.
  source->refuseEnumerators = true;
  engine.PrepareOnline(source.Get(), settings.settings, kBeatChannel);
  EXPECT_EQ(engine.StartOnline(), E_FAIL);
  // A pass that never started leaves the engine free for a range analysis.
  EXPECT_FALSE(engine.IsOnline());
  EXPECT_EQ(engine.UpdateOnline(), S_FALSE);
  // Stopping a pass that never started still succeeds.
  EXPECT_EQ(engine.StopOnline(), S_OK);
  source->refuseEnumerators = false;
  settings->analysis.region = {0, 1, kRecordEndOffset, 1};
  EXPECT_EQ(engine.AnalyseRange(Rhyth::kChangeEverything, source.Get(), *settings.settings,
                                kBeatChannel),
            49u);
  // An engine never prepared answers the same way as one whose start failed.
  AnalysisEngine idle;
  EXPECT_EQ(idle.UpdateOnline(), S_FALSE);
  EXPECT_EQ(idle.StopOnline(), S_OK);
}

}  // namespace
