// The analysis engine: reads the beats of an analysis region, builds the RR series and holds
// every result of the analysis (time-domain statistics, segment means, spectrum, the classifier
// and Poincaré points). The document owns one; every measurement the host tabulates runs its
// own. A full analysis reads the region at once; while the host samples, the online operations
// add beats as they arrive.
//
// A beat enters the RR series with both usable flags. Its change of RR enters the beat-to-beat
// figures (SDSD, RMSSD, pRRx, SD1, SD2, the delta-RR histogram, the Poincaré plot) only when the
// beat just before it in the recording entered the series too: the beat after an excluded one
// (an ectopic beat's compensatory pause, the first interval of a record or of the region) would
// otherwise join an interval that the series does not hold.
//
// Per beat the engine keeps the four series its passes read (RR, change of RR, rate, time),
// sized to the beats of the region before they are read, and, for the views, what their plot
// points are built from when a view first asks for them (beat_plot_points.h). An engine whose
// only readers are the measurements keeps nothing for plot points, and one that took the
// figures of another's analysis of the same inputs keeps no series either.
//
// The spectrum, the one pass whose cost grows with the span as well as the beats, is computed
// when it is first read after the series or its settings changed, from the series then: an
// analysis that another replaces before anything reads it (a new classification of the beats,
// each beat while sampling) never takes it, and online and offline figures are one pass's.
#pragma once

#include <iosfwd>
#include <mutex>
#include <optional>

#include "analysis/engine/beat_plot_points.h"
#include "analysis/engine/beat_point.h"
#include "analysis/engine/beat_usage.h"
#include "analysis/engine/classifier_ranges.h"
#include "analysis/engine/double_array.h"
#include "analysis/engine/event_cache.h"
#include "analysis/engine/segment_means.h"
#include "analysis/settings/settings.h"
#include "analysis/engine/hrv_spectrum.h"
#include "analysis/engine/time_domain_statistics.h"
#include "core/com_ptr.h"
#include "core/quor_string.h"
#include "platform/pendrel/data_source.h"

namespace Rhyth {

class AnalysisEngine {
 public:
  // Whether the engine keeps the plots' points (Poincaré, series beats, classifier points).
  enum class PlotPoints { kKept, kNotKept };

  explicit AnalysisEngine(PlotPoints plotPoints = PlotPoints::kKept);
  AnalysisEngine(const AnalysisEngine&) = delete;
  AnalysisEngine& operator=(const AnalysisEngine&) = delete;

  // Forgets every result (the arrays keep their capacity until the beats are read again) and
  // leaves the online analysis: a reset engine analyses ranges again.
  void Reset();

  // Analyses the settings' region of the beat channel. `flags` are change flags: bits above
  // 0xFFFFFF read the beats again; the low three bytes select the spectrum, segment and
  // time-domain passes. Returns the number of RR intervals; 0 with nothing changed while online
  // or when no pass is asked for.
  DWORD AnalyseRange(DWORD flags, IPendrelDataSource* source, const Settings& settings,
                     PendrelChannelRef channel);

  // The incremental analysis while the host samples: prepare with the source, settings and
  // channel; start on the current record (E_FAIL when its beats cannot be read); update with
  // the beats that arrived (S_OK when one was admitted, else S_FALSE); stop at the end.
  HRESULT PrepareOnline(IPendrelDataSource* source, Settings* settings, PendrelChannelRef channel);
  HRESULT StartOnline();
  HRESULT UpdateOnline();
  HRESULT StopOnline();

  // Whether the figures are those of a range analysis (AnalyseRange reading the beats), not of
  // beats added while sampling, nor of no analysis.
  bool HoldsRangeAnalysis() const { return m_rangeAnalysed; }
  // Takes the figures of another engine's range analysis (the counts, the time-domain and
  // segment statistics, the classifier ranges and the spectrum), not its series nor its plot
  // points: an engine of the measurements whose inputs are those of the document's own
  // analysis. Returns the number of RR intervals of that analysis.
  DWORD TakeFiguresOf(const AnalysisEngine& other);

  // One RR interval per line; 1 when there is none to write, else 0.
  int WriteRRIntervals(std::wostream& stream) const;

  // The SI prefix letter of a power-of-ten exponent (-24 to 24 in steps of 3, not 0); 0 else.
  static WCHAR SIPrefixChar(int exponent);
  // The prefix letter followed by the unit; empty without a unit.
  static Quor::String FormatWithSIPrefix(int exponent, const Quor::String& unit);

  const TimeDomainStatistics& TimeDomain() const { return m_timeDomain; }
  const SegmentMeans& Segments() const { return m_segments; }
  // The spectrum is brought up to date here, when it is read (from any thread).
  const Spectrum& SpectrumResults() const;
  // The three point arrays stay empty in an engine made with PlotPoints::kNotKept. They are
  // built when first asked for, from any thread, and from then on kept up to date as the
  // engine reads beats, as the arrays themselves stay for the engine's life.
  // One point per admitted pair: (the previous RR, RR) of each beat whose change of RR counts.
  const BeatPointArray& PoincarePoints() const { return BuiltPoints().poincare; }
  // One per interval of the RR series, in its order: (beat time, RR) of the beat closing it.
  const BeatPointArray& SeriesBeats() const { return BuiltPoints().seriesBeats; }
  // One per beat the classifier read, in the recording's order: (RR, FF).
  const BeatPointArray& ClassifierPoints() const { return BuiltPoints().classifier; }
  const ClassifierRanges& Ranges() const { return m_ranges; }
  // The beats of the region read, whether or not they entered the series (the first of a
  // record, which closes no interval, too).
  DWORD FoundCount() const { return m_usage.found; }
  // How those beats stand in the analysis: entered, or left out and why.
  const BeatUsage& Usage() const { return m_usage; }
  DWORD NormalCount() const { return m_normalCount; }
  DWORD EctopicCount() const { return m_ectopicCount; }
  const DoubleArray& RRIntervals() const { return m_rr; }
  // Parallel to the RR series: each interval's change from the one before it, NaN where that
  // one is not in the series.
  const DoubleArray& DeltaRR() const { return m_delta; }
  const DoubleArray& Rates() const { return m_rate; }
  const DoubleArray& BeatTimes() const { return m_time; }
  bool IsOnline() const { return m_online; }
  // Whether the last full analysis could not read the beats of a record of its region.
  bool ReadFailed() const { return m_readFailed; }

  double MeanRR() const { return m_timeDomain.MeanRR(); }
  double SD1() const { return m_timeDomain.SD1(); }
  double SD2() const { return m_timeDomain.SD2(); }

 private:
  // How many beats of a region the classifier reads, and how many of them enter the series.
  struct BeatCounts {
    DWORD read = 0;
    DWORD entered = 0;
  };
  // Reads the region's beats in order: counting them when `counts` is given, else taking them.
  void ReadRegion(IPendrelDataSource* source, const AnalysisRegion& region,
                  PendrelChannelRef channel, BeatCounts* counts);
  void ReadRecord(IPendrelDataSource* source, PendrelChannelRef channel, LONG record, LONG from,
                  LONG to, BeatCounts* counts);
  // Room for exactly the beats counted: the arrays hold the analysis for as long as the engine
  // lives, and grown while they were filled they would take up to twice that, and a copy.
  void SizeFor(const BeatCounts& counts);
  const BeatPlotPoints::Points& BuiltPoints() const {
    return m_plotPoints.Built({m_rr, m_delta, m_time});
  }
  void KeepPointsUpToDate() { m_plotPoints.KeepUpToDate({m_rr, m_delta, m_time}); }
  // What an admitted beat adds to the series; its change of RR is NaN when unpaired.
  struct SeriesEntry {
    double rr, delta, rate, time;
  };
  // Takes the next beat event of a record, read in order: a readable beat becomes a classifier
  // point, and an admitted one enters the series.
  std::optional<SeriesEntry> TakeBeat(const FiducialEvent& beat, LONG record,
                                      const PendrelRecordInfo& info);
  // Adds a readable beat to the classifier points; true when it enters the series.
  bool Classify(const FiducialEvent& beat, LONG record);
  SeriesEntry Admit(const FiducialEvent& beat, double time, bool paired);
  void RunPasses(DWORD flags, IPendrelDataSource* source, const Settings& settings);
  // Leaves the online pass that could not start; E_FAIL.
  HRESULT FailOnline();

  const bool m_keepsPlotPoints;
  TimeDomainStatistics m_timeDomain;
  SegmentMeans m_segments;
  // Mutable: the spectrum is computed when it is read, with the spectrum flags left to do and
  // the settings they came with (while sampling, the settings in use).
  mutable std::mutex m_spectrumMutex;
  mutable Spectrum m_spectrum;
  mutable DWORD m_spectrumToDo = 0;
  SpectrumParams m_spectrumParams;
  bool m_spectrumFromOnline = false;
  bool m_rangeAnalysed = false;
  BeatPlotPoints m_plotPoints;
  ClassifierRanges m_ranges;
  BeatUsage m_usage;
  DWORD m_normalCount = 0;
  DWORD m_ectopicCount = 0;
  DoubleArray m_rr;
  DoubleArray m_delta;
  DoubleArray m_rate;
  DoubleArray m_time;
  // Whether the beat read last entered the series: the next one's change of RR pairs two
  // intervals of the series only then. Each record starts without one.
  bool m_lastBeatAdmitted = false;

  // Online state.
  Quor::ComPtr<IPendrelDataSource> m_source;
  Quor::ComPtr<Settings> m_settings;
  PendrelChannelRef m_channel = kNoChannel;
  bool m_online = false;
  bool m_readFailed = false;
  LONG m_onlineRecord = -1;
  PendrelRecordInfo m_recordInfo{};
  double m_timeBase = 0;
  EventCache m_events;
};

}  // namespace Rhyth
