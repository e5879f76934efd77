// The module's beat detection run against the stand-in host as the module runs it: the fiducial
// enumerator's class object registered with the host, the chain the detector builds from the
// settings over the whole of a document's data, the beats read from the fiducial channel, and
// the engine's analysis of them.
#pragma once

#include <vector>

#include "analysis/engine/analysis_engine.h"
#include "analysis/engine/hrv_spectrum.h"
#include "analysis/engine/time_domain_statistics.h"
#include "analysis/detection/detector.h"
#include "analysis/detection/fiducial_event.h"
#include "core/com_ptr.h"
#include "host/recording/synthetic_ecg.h"
#include "host/tests/document/document_test_support.h"
#include "host/tests/signal/beat_matching.h"

namespace DetectionTest {

// A host with the module's enumerator classes registered, as loading the module leaves it.
class ModuleDetection : public DocumentTest::HostTest {
 protected:
  void SetUp() override;
};

// Settings as the module starts with them, its region set to the whole of record 0.
Quor::ComPtr<Rhyth::Settings> WholeRecordSettings(IUnknown* document);

struct Detection {
  std::vector<Rhyth::FiducialEvent> beats;  // the fiducial channel's events of record 0
  HRESULT last = E_FAIL;                    // the result of the last read
  double minimumPeriod = 0.0;               // s: the settings' the chain was built with
};

// Builds every stage of the chain on the document and reads the fiducial channel's beats.
Detection DetectBeats(Rhyth::DetectorBase& detector, const Rhyth::Settings& settings);

// The species' presets by their index in the settings' table.
enum SpeciesPreset : DWORD {
  kHuman,
  kLargeDog,
  kSmallDog,
  kGuineaPig,
  kMouse,
  kPig,
  kRabbit,
  kRat,
};

// Detects the beats of record 0 of a recording with a species' preset (its detection and
// classifier groups) over the whole record.
Detection DetectOnRecording(const PendrelHost::Recording& recording, DWORD preset);

// The built-in sample's true beats, and what the module's chain found on it.
struct SampleDetection {
  PendrelHost::SyntheticEcg ecg;
  Detection detection;
  PendrelHost::Testing::BeatMatch match;  // of the true beats, within 50 ms
};

// Detects the beats of the built-in sample with a species' preset (its detection and
// classifier groups) over the whole record.
SampleDetection DetectOnSample(const PendrelHost::SyntheticEcgSettings& sample, DWORD preset);

// The engine's full analysis of the fiducial channel over the settings' region.
void Analyse(Rhyth::AnalysisEngine& engine, Rhyth::DetectorBase& detector,
             const Rhyth::Settings& settings);

// RR intervals, each with its change of RR and the time of the beat that ends it.
struct RrSeries {
  std::vector<double> rr, delta, rate, time;

  void Add(double interval, double change, double at) {
    rr.push_back(interval);
    delta.push_back(change);
    rate.push_back(1.0 / interval);
    time.push_back(at);
  }
};

// A series' statistics, by the engine's own passes.
struct Statistics {
  Statistics(const RrSeries& series, const Rhyth::Settings& settings);

  Rhyth::TimeDomainStatistics timeDomain;
  Rhyth::Spectrum spectrum;
};

// The true RR series of the beats the engine admitted: for each, the interval between the true
// beats nearest to it and to the beat before it, and the change from the interval before that
// (none for the series' first).
RrSeries TrueSeriesOfAdmittedBeats(const Rhyth::AnalysisEngine& engine,
                                   const std::vector<double>& truth);

// The index of the beat nearest to `time` among beat times in order.
std::size_t NearestBeat(const std::vector<double>& beats, double time);

// The beats' times in seconds at the given tick period.
std::vector<double> BeatTimes(const std::vector<Rhyth::FiducialEvent>& beats, double tickPeriod);

}  // namespace DetectionTest
