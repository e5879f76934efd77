/*
 * Reads a region's fiducial beats from the host data source, turns the admitted ones into parallel
 * RR, RR-change, rate and time series, and derives time-domain, segment and spectral figures from
 * them. AnalyseRange reads each record twice: a counting read sizes the series exactly, then a
 * filling read admits beats through TakeBeat, Classify and Admit. The time-domain and segment
 * passes run at once. The spectrum is only requested there, and is computed on the first
 * SpectrumResults call under m_spectrumMutex. Reset returns everything to empty, closes the event
 * reader and leaves online mode, which otherwise blocks every range analysis.
 */
#include "analysis/engine/analysis_engine.h"

#include <algorithm>
#include <limits>
#include <ostream>

#include "analysis/settings/change_flags.h"
#include "analysis/engine/record_time.h"
#include "analysis/engine/wait_cursor.h"

namespace Rhyth {

namespace {

// The starting capacity of both histograms and of the spectrum's power array.
constexpr DWORD kInitialCapacity = 64;
// The change of RR of a beat whose previous interval is not in the series.
constexpr double kNoChange = std::numeric_limits<double>::quiet_NaN();

// The time of a position, or `unknown` when the host cannot describe its record.
double PositionTime(IPendrelDataSource* source, LONG record, LONG offset, double unknown) {
  PendrelRecordInfo info;
  if (!source || FAILED(source->GetRecordInfo(record, &info))) return unknown;
  return TickTime(info, offset);
}

}  // namespace

// The plot points are kept only for PlotPoints::kKept.
AnalysisEngine::AnalysisEngine(PlotPoints plotPoints)
    : m_keepsPlotPoints(plotPoints == PlotPoints::kKept) {
  m_timeDomain.rrHistogram.counts.Reallocate(kInitialCapacity);
  m_timeDomain.deltaHistogram.counts.Reallocate(kInitialCapacity);
  m_spectrum.power.Reallocate(kInitialCapacity);
}

void AnalysisEngine::Reset() {
  m_timeDomain.Clear();
  m_segments.Clear();
  {
    // Taken under the same lock as SpectrumResults, so a pending spectrum pass can't run on
    // half-cleared data.
    std::lock_guard lock(m_spectrumMutex);
    m_spectrum.Clear();
    m_spectrumToDo = 0;
  }
  m_rangeAnalysed = false;
  m_plotPoints.Clear();
  m_ranges = ClassifierRanges::Empty();
  m_usage = BeatUsage();
  m_normalCount = m_ectopicCount = 0;
  for (DoubleArray* series : {&m_rr, &m_delta, &m_rate, &m_time}) series->RemoveAll();
  m_lastBeatAdmitted = false;
  // Left online, the engine would refuse every later range analysis and keep stale results.
  m_events.Close();
  m_online = false;
  m_onlineRecord = -1;
  m_readFailed = false;
}

DWORD AnalysisEngine::AnalyseRange(DWORD flags, IPendrelDataSource* source,
                                   const Settings& settings, PendrelChannelRef channel) {
  // Returns 0 and changes nothing while online, or when the engine flag is absent.
  if (m_online || !(flags & kChangeEngine)) return 0;
  // With only the engine flag, the region is not reread, and the passes rerun on the series
  // already held.
  if (flags & ~kChangeEngine) {
    WaitCursor wait;
    Reset();
    BeatCounts counts;
    // The first read only counts beats, so SizeFor can size each series exactly; the second read
    // fills them.
    ReadRegion(source, settings.analysis.region, channel, &counts);
    SizeFor(counts);
    ReadRegion(source, settings.analysis.region, channel, nullptr);
    KeepPointsUpToDate();
    m_rangeAnalysed = true;
  }
  RunPasses(flags, source, settings);
  // The result is the number of admitted beats.
  return m_rr.GetCount();
}

void AnalysisEngine::ReadRegion(IPendrelDataSource* source, const AnalysisRegion& region,
                                PendrelChannelRef channel, BeatCounts* counts) {
  LONG records = 0;
  if (!source || FAILED(source->GetRecordCount(&records))) return;
  // The open end of online analysis names no record: the region runs to the last one.
  const LONG last = std::min(region.endRecord, records - 1);
  // A negative start record is raised to 0. Offsets limit only the first and last records; records
  // in between are read whole.
  for (LONG record = std::max(region.startRecord, 0); record <= last; ++record) {
    const LONG from = record == region.startRecord ? region.startOffset : 0;
    const LONG to = record == region.endRecord ? region.endOffset : kRecordEndOffset;
    ReadRecord(source, channel, record, from, to, counts);
  }
}

void AnalysisEngine::ReadRecord(IPendrelDataSource* source, PendrelChannelRef channel,
                                LONG record, LONG from, LONG to, BeatCounts* counts) {
  // Beats without a time would corrupt the segments and the spectrum: a record the host cannot
  // describe contributes nothing.
  PendrelRecordInfo info;
  // A record without info is skipped without setting m_readFailed. Only a failure to open the
  // events does that.
  if (FAILED(source->GetRecordInfo(record, &info))) return;
  if (!m_events.Open(source, channel, record, from, to)) {
    m_readFailed = true;
    return;
  }
  // The beat before the first one read lies before the region or in another record.
  m_lastBeatAdmitted = false;
  FiducialEvent beat;
  while (m_events.Next(beat)) {
    if (!counts) {
      TakeBeat(beat, record, info);
    } else if (beat.position != kNoBeatPosition && beat.IsValid()) {
      ++counts->read;
      counts->entered += beat.IsAdmitted();
    }
  }
  m_events.Close();
}

void AnalysisEngine::SizeFor(const BeatCounts& counts) {
  for (DoubleArray* series : {&m_rr, &m_delta, &m_rate, &m_time}) {
    // Each series is reallocated only when its capacity differs from the admitted count.
    if (series->GetCapacity() != counts.entered) series->Reallocate(counts.entered);
  }
  if (m_keepsPlotPoints) m_plotPoints.Reserve(counts.read);
}

std::optional<AnalysisEngine::SeriesEntry> AnalysisEngine::TakeBeat(
    const FiducialEvent& beat, LONG record, const PendrelRecordInfo& info) {
  if (beat.position == kNoBeatPosition) return std::nullopt;
  // The change of RR is used only when the beat just before it in this record was admitted.
  const bool paired = m_lastBeatAdmitted;
  // Classify runs only for valid beats. It records their plot points and widens the ranges even
  // for beats that are not admitted.
  m_lastBeatAdmitted = beat.IsValid() && Classify(beat, record);
  m_usage.Count(beat, m_lastBeatAdmitted);
  if (!m_lastBeatAdmitted) return std::nullopt;
  return Admit(beat, TickTime(info, beat.position), paired);
}

bool AnalysisEngine::Classify(const FiducialEvent& beat, LONG record) {
  if (m_keepsPlotPoints) m_plotPoints.Add(beat, record, beat.IsAdmitted());
  m_ranges.Widen(beat.rr, beat.ff);
  return beat.IsAdmitted();
}

AnalysisEngine::SeriesEntry AnalysisEngine::Admit(const FiducialEvent& beat, double time,
                                                  bool paired) {
  const SeriesEntry entry{beat.rr, paired ? beat.deltaRR : kNoChange, beat.rate, time};
  m_rr.Add(entry.rr);
  m_delta.Add(entry.delta);
  m_rate.Add(entry.rate);
  m_time.Add(entry.time);
  // Any admitted beat that is not normal is counted as ectopic.
  if (beat.IsNormal()) {
    ++m_normalCount;
  } else {
    ++m_ectopicCount;
  }
  return entry;
}

void AnalysisEngine::RunPasses(DWORD flags, IPendrelDataSource* source, const Settings& settings) {
  const DWORD n = m_rr.GetCount();
  m_timeDomain.FullPass(flags, m_rr.begin(), m_delta.begin(), m_rate.begin(), n,
                        settings.analysis);
  if (flags & kSegmentPass) {
    const AnalysisRegion& region = settings.analysis.region;
    // An end the host cannot place (the open end of online analysis) lies beyond every beat.
    const double start = PositionTime(source, region.startRecord, region.startOffset,
                                      std::numeric_limits<double>::quiet_NaN());
    const double end = PositionTime(source, region.endRecord, region.endOffset,
                                    std::numeric_limits<double>::infinity());
    m_segments.FullPass(flags, m_rr.begin(), m_time.begin(), n,
                        settings.analysis.sdarrSegmentLength, start, end);
  }
  if (flags & kSpectrumPass) {
    std::lock_guard lock(m_spectrumMutex);
    // Requests made before the spectrum is read accumulate their bits. Only the settings of the
    // latest request are kept.
    m_spectrumToDo |= flags & kSpectrumPass;
    m_spectrumParams = settings.spectrum;
    m_spectrumFromOnline = false;
  }
}

const Spectrum& AnalysisEngine::SpectrumResults() const {
  std::lock_guard lock(m_spectrumMutex);
  // Computed only when a pass is pending, then marked done, so later calls return the stored
  // result.
  if (m_spectrumToDo) {
    // While sampling, the settings in use; else those of the analysis that asked for it.
    const SpectrumParams& params =
        m_spectrumFromOnline && m_settings ? m_settings->spectrum : m_spectrumParams;
    m_spectrum.Pass(m_spectrumToDo, m_rr.begin(), m_time.begin(), m_rr.GetCount(), params);
    m_spectrumToDo = 0;
  }
  return m_spectrum;
}

// Only the figures are copied, not the series. This engine is left with no beats while returning
// the other's beat count. Calling SpectrumResults first runs any spectrum pass still pending on
// the other engine.
DWORD AnalysisEngine::TakeFiguresOf(const AnalysisEngine& other) {
  Reset();
  const Spectrum& spectrum = other.SpectrumResults();
  {
    std::lock_guard lock(m_spectrumMutex);
    m_spectrum = spectrum;
  }
  m_timeDomain = other.m_timeDomain;
  m_segments = other.m_segments;
  m_ranges = other.m_ranges;
  m_usage = other.m_usage;
  m_normalCount = other.m_normalCount;
  m_ectopicCount = other.m_ectopicCount;
  m_rangeAnalysed = other.m_rangeAnalysed;
  return other.m_rr.GetCount();
}

int AnalysisEngine::WriteRRIntervals(std::wostream& stream) const {
  for (double rr : m_rr) stream << rr << std::endl;
  // Returns 1 for an empty series and 0 otherwise. Each interval goes on its own line.
  return m_rr.GetCount() == 0 ? 1 : 0;
}

}  // namespace Rhyth
