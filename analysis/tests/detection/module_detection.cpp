/*
 * Runs the module's detection chain on a host document for the tests, as the module runs it. A
 * test first sets up the host with the module's class objects registered, then builds settings
 * whose region spans record 0 and lets the detector build its chain and read the fiducial channel.
 * The engine's analysis reads that same channel. The reference-time helpers map the detected beats
 * onto true beat times, so that intervals can be checked against the truth.
 */
#include "analysis/tests/detection/module_detection.h"

#include <algorithm>
#include <cmath>

#include "analysis/settings/change_flags.h"
#include "analysis/detection/enumerator_classes.h"
#include "hostframework/class_object_list.h"

namespace DetectionTest {

namespace {

// Made at load time and linked into the module's list of class objects, as the module's own.
Rhyth::FiducialEnumClass fiducialClass(Rhyth::FiducialEnumDescriptor());

}  // namespace

void ModuleDetection::SetUp() {
  // The host's own setup runs first, and the class objects are then registered with a host that is
  // already set up.
  DocumentTest::HostTest::SetUp();
  RegisterClassObjects();
}

Quor::ComPtr<Rhyth::Settings> WholeRecordSettings(IUnknown* document) {
  Quor::ComPtr<Rhyth::Settings> settings(new Rhyth::Settings);
  LONG end = 0;
  // EXPECT does not stop the test: if the call fails, end stays 0 and the region is empty.
  EXPECT_EQ(DocumentTest::Face<IPendrelDataSource>(document)->GetEndOfData(
                Rhyth::kSourceChannelWord, 0, &end),
            S_OK);
  settings->analysis.region = {0, 0, end, 0};
  return settings;
}

Detection DetectBeats(Rhyth::DetectorBase& detector, const Rhyth::Settings& settings) {
  Detection detection;
  detection.minimumPeriod = settings.detection.minPeriod;
  // On failure the detection comes back with no beats, and last is still E_FAIL.
  if (!detector.UpdateChannels(Rhyth::kChangeEverything, &settings)) {
    ADD_FAILURE() << "the detector could not build its chain";
    return detection;
  }
  // last receives the result of the final read; a test that reads the whole channel expects
  // S_FALSE here.
  detection.beats = DocumentTest::ReadEvents<Rhyth::FiducialEvent>(
      detector.HostDocument(), detector.GetFiducialChannel(), 0, 64, &detection.last);
  return detection;
}

Detection DetectOnRecording(const PendrelHost::Recording& recording, DWORD preset) {
  auto document = PendrelHost::OpenDocument(recording);
  Rhyth::RhythDetector detector(document.get());
  auto settings = WholeRecordSettings(document.get());
  settings->ApplyDetectionPreset(preset, preset);
  settings->ApplyClassifierPreset(preset);
  return DetectBeats(detector, *settings.Get());
}

SampleDetection DetectOnSample(const PendrelHost::SyntheticEcgSettings& sample, DWORD preset) {
  SampleDetection result{PendrelHost::MakeSyntheticEcg(sample), {}, {}};
  result.detection = DetectOnRecording(result.ecg.recording, preset);
  // Detected ticks become seconds at the sample period and are matched against the generator's
  // true beats within 50 ms.
  result.match = PendrelHost::Testing::MatchBeats(
      result.ecg.beatTimes, BeatTimes(result.detection.beats, 1.0 / sample.sampleRate), 0.05);
  return result;
}

void Analyse(Rhyth::AnalysisEngine& engine, Rhyth::DetectorBase& detector,
             const Rhyth::Settings& settings) {
  auto source = DocumentTest::Face<IPendrelDataSource>(detector.HostDocument());
  engine.AnalyseRange(Rhyth::kChangeEverything, source.get(), settings,
                      detector.GetFiducialChannel());
}

Statistics::Statistics(const RrSeries& series, const Rhyth::Settings& settings) {
  const DWORD n = DWORD(series.rr.size());
  timeDomain.FullPass(Rhyth::kChangeEngine, series.rr.data(), series.delta.data(),
                      series.rate.data(), n, settings.analysis);
  spectrum.Pass(Rhyth::kChangeEngine, series.rr.data(), series.time.data(), n, settings.spectrum);
}

RrSeries TrueSeriesOfAdmittedBeats(const Rhyth::AnalysisEngine& engine,
                                   const std::vector<double>& truth) {
  RrSeries series;
  for (DWORD i = 0; i < engine.RRIntervals().GetCount(); ++i) {
    const std::size_t k = NearestBeat(truth, engine.BeatTimes()[i]);
    // When k is 0 the nearest true beat is the first one, which has no beat before it, so its RR
    // is NaN.
    const double rr = k >= 1 ? truth[k] - truth[k - 1] : NAN;
    // The change of RR is NaN for the series' first interval and wherever the true beat has fewer
    // than two beats before it.
    const double delta = i == 0 || k < 2 ? NAN : rr - (truth[k - 1] - truth[k - 2]);
    series.Add(rr, delta, truth[k]);
  }
  return series;
}

std::size_t NearestBeat(const std::vector<double>& beats, double time) {
  const auto after = std::lower_bound(beats.begin(), beats.end(), time);
  if (after == beats.begin()) return 0;
  const std::size_t index = std::size_t(after - beats.begin());
  // A tie goes to the later beat. With beats {1.0, 2.0}, time 1.4 gives 0 and 1.5 gives 1. Past
  // the end the last index comes back, and an empty vector gives 0.
  return after == beats.end() || time - beats[index - 1] < *after - time ? index - 1 : index;
}

std::vector<double> BeatTimes(const std::vector<Rhyth::FiducialEvent>& beats, double tickPeriod) {
  std::vector<double> times;
  // For example, tick 720 at a period of 1/360 s is 2.0 s.
  for (const Rhyth::FiducialEvent& beat : beats) times.push_back(beat.position * tickPeriod);
  return times;
}

}  // namespace DetectionTest
