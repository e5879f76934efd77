/*
 * Drives the OnlineSession fixture through one sampling session and checks its results.
 * OpenForSampling opens an empty target document laid out like the source, turns online mode on by
 * message and builds the simulator that Replay uses to feed samples. Afterwards,
 * ExpectOfflineResults holds the online engine against a fresh full analysis from Offline.
 * AnalyseAfresh reopens the finished target in a document of its own, and ExpectSameBeats compares
 * its beats with OnlineBeats. OpenForSampling must run first, because every later step uses the
 * simulator, hosted document or target it sets. MultiRecordSample builds a source of several
 * records.
 */
#include "analysis/tests/document/online_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/messages/document_messages.h"
#include "analysis/settings/change_flags.h"
#include "host/recording/synthetic_ecg.h"
#include "host/tests/document/document_test_support.h"

namespace AnalysisDocumentTest {

namespace {

// Copies the array into a std::vector so that gtest compares it element by element and prints both
// sides on failure.
std::vector<double> Values(const Rhyth::DoubleArray& a) { return {a.begin(), a.end()}; }

// The changes of RR, each written out with "none" for a change whose interval before it is not
// in the series, so that two lists compare whole.
std::vector<std::string> Changes(const Rhyth::DoubleArray& a) {
  std::vector<std::string> texts;
  for (double d : a) {
    char text[32];
    // Seventeen significant digits are enough to write any double back exactly, so two texts match
    // only when the values do.
    std::snprintf(text, sizeof text, "%.17g", d);
    // NaN never equals itself, so without the "none" text a vector comparison would fail on every
    // undefined change even when both lists agree.
    texts.push_back(std::isnan(d) ? "none" : text);
  }
  return texts;
}

// An undefined figure (SDARR of a minute) is undefined in both.
void ExpectNear(double online, double offline, const char* what) {
  // Whether NaN is expected is decided by the offline value alone; a NaN online against a number
  // offline falls through to EXPECT_NEAR, which then fails.
  if (std::isnan(offline)) {
    EXPECT_TRUE(std::isnan(online)) << what << " is " << online;
    return;
  }
  // The tolerance is absolute below 1 and relative above: an offline 0.2 allows 1e-9, while an
  // offline 1000 allows 1e-6.
  EXPECT_NEAR(online, offline, 1e-9 * std::max(1.0, std::fabs(offline))) << what;
}

}  // namespace

void OnlineSession::OpenForSampling(PendrelHost::Recording recording) {
  source = std::move(recording);
  target = PendrelHost::EmptyRecordingLike(source);
  // Resetting first destroys any earlier document before the new one is opened, so a second call
  // never has two documents alive at once.
  hosted.reset();
  hosted = std::make_unique<PendrelHost::HostedDocument>(PendrelHost::OpenDocument(target));
  hosted->StartNew();
  Send(Rhyth::ToggleOnlineModeMsg::Id());
  // The message has to have switched online mode on before the simulator starts, or the replay
  // would be analysed offline.
  ASSERT_EQ(Settings().analysis.onlineMode, 1);
  // Built last, once the document is open and online, with the analysis data the simulator writes
  // into as it replays source into target.
  simulator = std::make_unique<PendrelHost::SamplingSimulator>(source, target, Data());
}

PendrelHost::ReplayResult OnlineSession::Replay(const PendrelHost::ReplayOptions& options,
                                                const PendrelHost::SamplingObserver& observer) {
  // Needs OpenForSampling to have run, since simulator is null until then.
  return simulator->Replay(options, observer);
}

std::unique_ptr<Rhyth::AnalysisEngine> OnlineSession::Offline() {
  auto engine = std::make_unique<Rhyth::AnalysisEngine>();
  // kChangeEverything makes the new engine analyse the whole region from nothing, reading the live
  // document's data, settings and beat channel, so both sides see the same input.
  engine->AnalyseRange(Rhyth::kChangeEverything, Analysis().DataSource(), Settings(),
                       Analysis().Detector().GetFiducialChannel());
  return engine;
}

void OnlineSession::ExpectOfflineResults(const Rhyth::AnalysisEngine& offline) {
  const Rhyth::AnalysisEngine& online = Analysis().Engine();
  // Online analysis has to have ended by now; the comparison is between finished results.
  ASSERT_FALSE(online.IsOnline());
  // More than two intervals are needed so that changes of RR and Poincaré points exist and the
  // comparisons below are not empty.
  ASSERT_GT(offline.RRIntervals().GetCount(), 2u);
  // Intervals, changes and beat times must match exactly, not just nearly.
  EXPECT_EQ(Values(online.RRIntervals()), Values(offline.RRIntervals()));
  EXPECT_EQ(Changes(online.DeltaRR()), Changes(offline.DeltaRR()));
  EXPECT_EQ(Values(online.BeatTimes()), Values(offline.BeatTimes()));
  EXPECT_EQ(online.NormalCount(), offline.NormalCount());
  EXPECT_EQ(online.EctopicCount(), offline.EctopicCount());
  EXPECT_EQ(online.PoincarePoints().GetCount(), offline.PoincarePoints().GetCount());

  const Rhyth::TimeDomainStatistics& a = online.TimeDomain();
  const Rhyth::TimeDomainStatistics& b = offline.TimeDomain();
  EXPECT_EQ(a.intervalCount, b.intervalCount);
  EXPECT_EQ(a.largeDifferenceCount, b.largeDifferenceCount);
  ExpectNear(a.MeanRR(), b.MeanRR(), "mean RR");
  ExpectNear(a.SDRR(), b.SDRR(), "SDRR");
  ExpectNear(a.SDSD(), b.SDSD(), "SDSD");
  ExpectNear(a.RMSSD(), b.RMSSD(), "RMSSD");
  ExpectNear(a.SDRate(), b.SDRate(), "SD rate");
  ExpectNear(a.SD1(), b.SD1(), "SD1");
  ExpectNear(a.SD2(), b.SD2(), "SD2");
  EXPECT_EQ(online.Segments().meanCount, offline.Segments().meanCount);
  ExpectNear(online.Segments().SDARR(), offline.Segments().SDARR(), "SDARR");

  const Rhyth::Spectrum& p = online.SpectrumResults();
  const Rhyth::Spectrum& q = offline.SpectrumResults();
  ASSERT_EQ(p.power.GetCount(), q.power.GetCount());
  // The bins are compared one by one, after the count check guarantees that q.power has an index j
  // for each j.
  for (DWORD j = 0; j < p.power.GetCount(); ++j) ExpectNear(p.power[j], q.power[j], "power");
  ExpectNear(p.total, q.total, "total power");
  ExpectNear(p.vlf, q.vlf, "VLF");
  ExpectNear(p.lf, q.lf, "LF");
  ExpectNear(p.hf, q.hf, "HF");

  // The histograms: online at the fixed width, offline at whatever the settings ask for; the
  // same beats in both.
  const double fixed = Settings().analysis.binWidth;
  EXPECT_EQ(a.rrHistogram.binWidth, fixed);
  EXPECT_EQ(a.deltaHistogram.binWidth, fixed);
  Rhyth::Histogram rebuilt;
  // The offline intervals are binned again at the online fixed width, so the origin and counts can
  // be compared directly with the online histogram.
  rebuilt.Build(offline.RRIntervals().begin(), offline.RRIntervals().GetCount(), fixed);
  EXPECT_EQ(a.rrHistogram.origin, rebuilt.origin);
  EXPECT_EQ(Values(a.rrHistogram.counts), Values(rebuilt.counts));
  // The median: online read from the histogram, within a bin of the exact one.
  EXPECT_EQ(a.medianRR, a.rrHistogram.Median(a.intervalCount));
  // The online median is read from a bin, so it can differ from the exact one by at most one bin
  // width.
  EXPECT_NEAR(a.medianRR, b.medianRR, fixed);

  // The classifier and Poincaré lists: the offline lists' points in their order, no record's
  // first interval (which has no change of RR) among them.
  for (auto [kept, read] : {std::pair{&online.ClassifierPoints(), &offline.ClassifierPoints()},
                            {&online.PoincarePoints(), &offline.PoincarePoints()}}) {
    ASSERT_EQ(kept->GetCount(), read->GetCount());
    for (DWORD i = 0; i < kept->GetCount(); ++i) {
      EXPECT_EQ((*kept)[i].position, (*read)[i].position) << i;
      EXPECT_EQ((*kept)[i].record, (*read)[i].record) << i;
      EXPECT_EQ((*kept)[i].x, (*read)[i].x) << i;
    }
  }
}

OnlineSession::Afresh OnlineSession::AnalyseAfresh() {
  Afresh fresh;
  // The new document is opened on a Recording built from the finished target, so the session's own
  // document is not touched.
  fresh.document = PendrelHost::OpenDocument(PendrelHost::Recording(*target));
  Quor::ComPtr<Rhyth::Settings> settings;
  // Works on a clone, so the region set below does not change the session's Settings().
  settings.Attach(Settings().Clone());
  LONG end = 0;
  EXPECT_EQ(DocumentTest::Face<IPendrelDataSource>(fresh.document.get())
                ->GetEndOfData(Rhyth::kSourceChannelWord, 0, &end),
            S_OK);
  // The region is built from 0 and the end of data just read for the source channel.
  settings->analysis.region = {0, 0, end, 0};
  Rhyth::RhythDetector detector(fresh.document.get());
  // The detector has to update its channels before GetFiducialChannel is read, both for reading
  // beats and for the engine.
  EXPECT_TRUE(detector.UpdateChannels(Rhyth::kChangeEverything, settings.Get()));
  fresh.beats = DocumentTest::ReadEvents<Rhyth::FiducialEvent>(
      fresh.document.get(), detector.GetFiducialChannel(), 0, 64);
  fresh.engine = std::make_unique<Rhyth::AnalysisEngine>();
  fresh.engine->AnalyseRange(
      Rhyth::kChangeEverything,
      DocumentTest::Face<IPendrelDataSource>(fresh.document.get()).get(), *settings.Get(),
      detector.GetFiducialChannel());
  return fresh;
}

std::vector<Rhyth::FiducialEvent> OnlineSession::OnlineBeats() {
  return DocumentTest::ReadEvents<Rhyth::FiducialEvent>(
      hosted->DataObject(), Analysis().Detector().GetFiducialChannel(), 0, 64);
}

void OnlineSession::ExpectSameBeats(const std::vector<Rhyth::FiducialEvent>& online,
                                    const std::vector<Rhyth::FiducialEvent>& afresh) {
  // Equal sizes are asserted first so that indexing afresh is in range. A position mismatch stops
  // the loop, because every later beat would differ too.
  ASSERT_EQ(online.size(), afresh.size());
  // NaN counts as equal to NaN, as for a first beat that has no RR.
  const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  for (std::size_t i = 0; i < online.size(); ++i) {
    const Rhyth::FiducialEvent& a = online[i];
    const Rhyth::FiducialEvent& b = afresh[i];
    ASSERT_EQ(a.position, b.position) << "beat " << i;
    EXPECT_EQ(a.flags, b.flags) << "beat at " << a.position;
    EXPECT_TRUE(same(a.ff, b.ff)) << "beat at " << a.position << ": FF " << a.ff << ", " << b.ff;
    EXPECT_TRUE(same(a.rr, b.rr)) << "beat at " << a.position << ": RR " << a.rr << ", " << b.rr;
  }
}

// Makes one synthetic ECG as long as all the records together and splits its first channel into
// equal blocks. Integer division drops any remainder: 3 records of 10 s at 1000 Hz give 30000
// samples, which makes 10000 per record.
PendrelHost::Recording MultiRecordSample(std::size_t records, double seconds, double rate) {
  PendrelHost::SyntheticEcgSettings settings;
  settings.sampleRate = rate;
  settings.duration = seconds * double(records);
  const PendrelHost::Recording whole = PendrelHost::MakeSyntheticEcg(settings).recording;
  PendrelHost::Recording cut(rate);
  cut.AddChannel(whole.Channel(0));
  const auto samples = whole.Samples(0, 0);
  const std::size_t length = samples.size() / records;
  for (std::size_t r = 0; r < records; ++r) {
    // Record r starts 60 × r seconds in, whatever `seconds` is.
    const std::size_t record = cut.AddRecord(60.0 * double(r));
    const std::span<const float> block[] = {samples.subspan(r * length, length)};
    cut.AppendSamples(record, block);
    // Each record is closed once its block is appended.
    cut.CloseRecord(record);
  }
  return cut;
}

}  // namespace AnalysisDocumentTest
