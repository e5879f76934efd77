/*
 * Builds the analysis results object that the document hands to hosts without the module's views.
 * The constructor copies everything it will report from the document in one pass: the measurement
 * rows, the region's beats, the setup, the spectral cautions, the beat usage, the classifier
 * limits and the hand edits. Every method afterwards reads only those copies, so later analyses do
 * not change an object already given out. Beat rows are stored compactly by KeptBeats, and each
 * row's time is computed from its record's information when the row is read. NewAnalysisResults
 * turns a failed construction into null.
 */
#include "analysis/module/analysis_results_object.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analysis/document/document.h"
#include "analysis/engine/beat_state.h"
#include "analysis/engine/beats_left_out.h"
#include "analysis/engine/event_cache.h"
#include "analysis/engine/record_time.h"
#include "analysis/engine/spectrum_cautions.h"
#include "core/quor_string.h"
#include "platform/win32/com_object.h"

namespace Rhyth {

namespace {

// The host reads the engine's states by their numbers.
static_assert(DWORD(BeatState::kNormal) == kRhythBeatNormal);
// These asserts stop the build if the engine's state numbers drift from the values hosts read.
static_assert(DWORD(BeatState::kEctopicRR) == kRhythBeatEctopicRR);
static_assert(DWORD(BeatState::kEctopicFF) == kRhythBeatEctopicFF);
static_assert(DWORD(BeatState::kEctopicBoth) == kRhythBeatEctopicBoth);
static_assert(DWORD(BeatState::kUnused) == kRhythBeatUnused);
static_assert(DWORD(BeatState::kUnclassified) == kRhythBeatUnclassified);

// Stands for "no value", for example when no region is set or a record's information cannot be
// read.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

struct MeasurementRow {
  std::u16string name;
  std::u16string unit;
  double value;
};

double RegionTime(IPendrelDataSource* source, LONG record, LONG offset) {
  PendrelRecordInfo info;
  // NaN when there is no source or the record's information cannot be read.
  if (!source || FAILED(source->GetRecordInfo(record, &info))) return kNoValue;
  return TickTime(info, offset);
}

// The measurements in the order of the host's measurement table: times in milliseconds,
// powers in milliseconds squared, rates in beats per minute.
std::vector<MeasurementRow> Measurements(Document& document) {
  // These rows follow the same order as the measurement functions. Values are not checked for NaN
  // here, so an undefined statistic reaches the host as NaN, as the interface allows.
  const AnalysisEngine& engine = document.Engine();
  const TimeDomainStatistics& time = engine.TimeDomain();
  const Spectrum& power = engine.SpectrumResults();
  const AnalysisRegion& region = document.GetSettings().analysis.region;
  IPendrelDataSource* source = document.DataSource();
  const bool set = region.IsSet();
  const std::u16string ms = u"ms", ms2 = u"ms\u00B2", none;
  // msSquared is 1000 squared; for example, 0.0004 s² becomes 400 ms².
  const double ms1 = 1000.0, msSquared = 1e6;
  const PowerShares shares = SharesOf(power);
  return {
      {u"Analysis Start", u"s", set ? RegionTime(source, region.startRecord, region.startOffset) : kNoValue},
      {u"Analysis End", u"s", set ? RegionTime(source, region.endRecord, region.endOffset) : kNoValue},
      {u"Total Beats", none, double(engine.NormalCount() + engine.EctopicCount())},
      {u"Normal Beats", none, double(engine.NormalCount())},
      {u"Ectopic Beats", none, double(engine.EctopicCount())},
      {u"Average RR", ms, time.MeanRR() * ms1},
      {u"Median RR", ms, time.MedianRR() * ms1},
      {u"SDRR", ms, time.SDRR() * ms1},
      {u"CVRR", none, time.CVRR()},
      {u"Average Rate", u"BPM", time.MeanRate()},
      {u"SD Rate", u"BPM", time.SDRate()},
      {u"SDSD", ms, time.SDSD() * ms1},
      {u"RMSSD", ms, time.RMSSD() * ms1},
      {u"pRRx", u"%", time.PRRx()},
      {u"SD1", ms, time.SD1() * ms1},
      {u"SD2", ms, time.SD2() * ms1},
      {u"SDARR", ms, engine.Segments().SDARR() * ms1},
      {u"Total Power", ms2, power.total * msSquared},
      {u"VLF Power", ms2, power.vlf * msSquared},
      {u"VLF Power (%)", none, shares.vlfPercent},
      {u"LF Power", ms2, power.lf * msSquared},
      {u"LF Power (%)", none, shares.lfPercent},
      {u"LF Power (nu)", none, shares.lfNormalised},
      {u"HF Power", ms2, power.hf * msSquared},
      {u"HF Power (%)", none, shares.hfPercent},
      {u"HF Power (nu)", none, shares.hfNormalised},
      {u"LF/HF", none, shares.lfToHf},
  };
}

// Calls take(record, info, beat) for every beat of the analysed region on the document's beat
// channel, as the engine read them (removed beats are not emitted by the channel).
template <class Take>
void ForEachRegionBeat(Document& document, Take take) {
  const AnalysisRegion& region = document.GetSettings().analysis.region;
  IPendrelDataSource* source = document.DataSource();
  LONG records = 0;
  // An unset region, a missing source or a failed record count yields no beats at all.
  if (!region.IsSet() || !source || FAILED(source->GetRecordCount(&records))) return;
  const PendrelChannelRef channel = document.Detector().GetFiducialChannel();
  // Clips the region's end to the last record, so an end record beyond the data stops at the
  // data's end.
  const LONG last = std::min(region.endRecord, records - 1);
  EventCache events;
  for (LONG record = std::max(region.startRecord, 0); record <= last; ++record) {
    PendrelRecordInfo info;
    // A record whose information cannot be read is skipped, not ended on.
    if (FAILED(source->GetRecordInfo(record, &info))) continue;
    // Only the region's first record starts at the region's start offset, and only its last record
    // stops at the end offset. For a region from offset 200 of record 1 to offset 90 of record 3,
    // record 2 is read whole.
    const LONG from = record == region.startRecord ? region.startOffset : 0;
    const LONG to = record == region.endRecord ? region.endOffset : kRecordEndOffset;
    if (!events.Open(source, channel, record, from, to)) continue;
    FiducialEvent beat;
    while (events.Next(beat)) {
      // Entries without a position are not beats and are skipped.
      if (beat.position != kNoBeatPosition) take(record, info, beat);
    }
    events.Close();
  }
}

// The beat rows of a snapshot, kept in half the room of the rows the host reads: a row's time
// comes, when the host asks, from its tick and its record's information, which the beats of a
// record share.
class KeptBeats {
 public:
  explicit KeptBeats(Document& document) {
    // Counted first, so that a day's table takes its size once instead of up to twice that
    // while it grows (the analysis settled the channel's events: reading them again is cheap).
    std::size_t count = 0;
    ForEachRegionBeat(document, [&](LONG, const PendrelRecordInfo&, const FiducialEvent&) {
      ++count;
    });
    // The second pass reads the same beats the first pass counted, so this reserve is the final
    // size.
    m_beats.reserve(count);
    ForEachRegionBeat(document, [&](LONG record, const PendrelRecordInfo& info,
                                    const FiducialEvent& beat) { Keep(record, info, beat); });
  }

  std::size_t Count() const { return m_beats.size(); }

  RhythBeatRow Row(std::size_t index) const {
    const Beat& beat = m_beats[index];
    // A beat's time is derived from its tick and the information stored for its record.
    return {beat.record, beat.tick, TickTime(InfoOf(beat.record), beat.tick), beat.rr,
            beat.beatClass, beat.ff, beat.userAdded, beat.state, beat.entered};
  }

 private:
  struct Beat {
    LONG record;
    LONG tick;
    double rr;
    double ff;
    BYTE beatClass;  // the low byte of the flags
    BYTE state;      // a BeatState
    BYTE userAdded;
    BYTE entered;
  };
  // Four LONGs of record and tick come to 8 bytes, rr and ff to 16, and four BYTEs to 4; this
  // assert keeps the total at 32 bytes.
  static_assert(sizeof(Beat) == 32);

  void Keep(LONG record, const PendrelRecordInfo& info, const FiducialEvent& beat) {
    // Beats arrive record by record, so a new record only ever follows the last one stored; each
    // record's information is stored once.
    if (m_records.empty() || m_records.back().first != record) m_records.emplace_back(record, info);
    // A beat the classifier could not read (the second of a run has an interval but no change
    // of RR) has no class, whatever the detector wrote: its class agrees with its state.
    const BeatState state = StateOf(beat);
    // An unclassified state always gives kBeatUnclassified, whatever class bits the detector set.
    const DWORD beatClass =
        state == BeatState::kUnclassified ? kBeatUnclassified : beat.flags & kBeatClassMask;
    m_beats.push_back({record, beat.position, beat.rr, beat.ff, BYTE(beatClass), BYTE(state),
                       BYTE((beat.flags & kBeatAddedByUser) ? 1 : 0),
                       BYTE(beat.IsValid() && beat.IsAdmitted() ? 1 : 0)});
  }

  // The records are kept in the order read, which is ascending.
  const PendrelRecordInfo& InfoOf(LONG record) const {
    // A binary search that relies on the ascending order. The record is always found, because a
    // record is stored before any of its beats.
    const auto found = std::lower_bound(
        m_records.begin(), m_records.end(), record,
        [](const std::pair<LONG, PendrelRecordInfo>& kept, LONG r) { return kept.first < r; });
    return found->second;
  }

  std::vector<Beat> m_beats;
  std::vector<std::pair<LONG, PendrelRecordInfo>> m_records;
};

RhythAnalysisSetup SetupOf(Document& document) {
  const Settings& settings = document.GetSettings();
  const AnalysisRegion& region = settings.analysis.region;
  const ClassifierLimits& limits = settings.classifier;
  const SpectrumParams& bands = settings.spectrum;
  // Copied as the settings hold the region, so a region that is not set keeps the header's "none"
  // values.
  return {region.startOffset,
          region.startRecord,
          region.endOffset,
          region.endRecord,
          settings.source.channelIndex,
          settings.source.markersShown ? 1u : 0u,
          settings.analysis.excludeEctopic ? 1u : 0u,
          limits.rrLow,
          limits.rrHigh,
          limits.complexityLow,
          limits.complexityHigh,
          bands.vlfLow,
          bands.vlfHigh,
          bands.lfLow,
          bands.lfHigh,
          bands.hfLow,
          bands.hfHigh};
}

std::vector<std::u16string> Cautions(Document& document) {
  std::vector<std::u16string> lines;
  for (const std::string& line :
       SpectrumCautions(document.Engine(), document.GetSettings().spectrum)) {
    // Converts each UTF-8 line to UTF-16 for SysAllocString.
    lines.push_back(Quor::String(line).c_str());
  }
  return lines;
}

class AnalysisResults final : public SimpleUnknownImp1<IRhythAnalysisResults, 1> {
 public:
  // All copies are made here, in member order. The edit sets become vectors so GetHandEdit can
  // index them directly, in the sets' own iteration order.
  explicit AnalysisResults(Document& document)
      : m_measurements(Measurements(document)),
        m_beats(document),
        m_setup(SetupOf(document)),
        m_cautions(Cautions(document)),
        m_usage(document.Engine().Usage()),
        m_limits(document.GetSettings().classifier),
        m_added(document.GetData().UserEvents()->Added().begin(),
                document.GetData().UserEvents()->Added().end()),
        m_removed(document.GetData().UserEvents()->Removed().begin(),
                  document.GetData().UserEvents()->Removed().end()) {}

  // Hosts built before the interface grew ask for its earlier id, and call within its table.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    // Hands out the same object under the earlier id, with the reference a successful
    // QueryInterface must add.
    if (object && iid == kRhythAnalysisResultsEarlierIid) {
      *object = static_cast<IRhythAnalysisResults*>(this);
      AddRef();
      return S_OK;
    }
    return SimpleUnknownImp1::QueryInterface(iid, object);
  }

  HRESULT GetMeasurementCount(DWORD* count) override {
    if (!count) return E_POINTER;
    *count = DWORD(m_measurements.size());
    return S_OK;
  }

  HRESULT GetMeasurement(DWORD index, BSTR* name, BSTR* unit, double* value) override {
    if (index >= m_measurements.size()) return E_INVALIDARG;
    const MeasurementRow& row = m_measurements[index];
    // Each out pointer is optional; a null one is skipped, not rejected.
    if (name) *name = SysAllocString(row.name.c_str());
    if (unit) *unit = SysAllocString(row.unit.c_str());
    if (value) *value = row.value;
    return S_OK;
  }

  HRESULT GetBeatCount(DWORD* count) override {
    if (!count) return E_POINTER;
    *count = DWORD(m_beats.Count());
    return S_OK;
  }

  HRESULT GetBeat(DWORD index, RhythBeatRow* row) override {
    if (!row) return E_POINTER;
    // The out pointer is checked before the index, so a null row gives E_POINTER even for a bad
    // index.
    if (index >= m_beats.Count()) return E_INVALIDARG;
    *row = m_beats.Row(index);
    return S_OK;
  }

  HRESULT GetHandEditCount(BOOL removed, DWORD* count) override {
    if (!count) return E_POINTER;
    *count = DWORD(HandEdits(removed).size());
    return S_OK;
  }

  HRESULT GetHandEdit(BOOL removed, DWORD index, LONG* record, LONG* tick) override {
    if (!record || !tick) return E_POINTER;
    const std::vector<BeatPosition>& places = HandEdits(removed);
    if (index >= places.size()) return E_INVALIDARG;
    *record = places[index].record;
    *tick = places[index].offset;
    return S_OK;
  }

  HRESULT GetSetup(RhythAnalysisSetup* setup) override {
    if (!setup) return E_POINTER;
    *setup = m_setup;
    return S_OK;
  }

  HRESULT GetCautionCount(DWORD* count) override {
    if (!count) return E_POINTER;
    *count = DWORD(m_cautions.size());
    return S_OK;
  }

  HRESULT GetCaution(DWORD index, BSTR* text) override {
    if (!text) return E_POINTER;
    if (index >= m_cautions.size()) return E_INVALIDARG;
    *text = SysAllocString(m_cautions[index].c_str());
    return S_OK;
  }

  HRESULT GetLeftOutLines(const WCHAR* byLimits, const WCHAR* allNormal, BSTR* text) override {
    if (!text) return E_POINTER;
    if (!byLimits || !allNormal) return E_INVALIDARG;
    const WaysToKeepBeats ways{Quor::String(byLimits).ToUtf8String(),
                               Quor::String(allNormal).ToUtf8String()};
    std::string lines;
    // Each line ends in "\n". When the limits left nothing out the text is empty, and Allocated
    // still returns an empty string with S_OK.
    for (const std::string& line : LeftOutLines(m_usage, m_limits, ways)) lines += line + "\n";
    return Allocated(lines, text);
  }

  HRESULT GetNoIntervalLine(BSTR* text) override {
    if (!text) return E_POINTER;
    return Allocated(NoIntervalText(m_usage), text);
  }

  HRESULT GetWidenedLimitsText(BSTR* text) override {
    if (!text) return E_POINTER;
    return Allocated(ClassifierLimitsText(m_limits), text);
  }

 private:
  static HRESULT Allocated(const std::string& utf8, BSTR* text) {
    *text = SysAllocString(Quor::String(utf8).c_str());
    // A failed allocation is reported as E_OUTOFMEMORY with `*text` null.
    return *text ? S_OK : E_OUTOFMEMORY;
  }
  const std::vector<BeatPosition>& HandEdits(BOOL removed) const {
    // Any nonzero BOOL selects the removed places.
    return removed ? m_removed : m_added;
  }

  std::vector<MeasurementRow> m_measurements;
  KeptBeats m_beats;
  RhythAnalysisSetup m_setup;
  std::vector<std::u16string> m_cautions;
  BeatUsage m_usage;
  ClassifierLimits m_limits;
  std::vector<BeatPosition> m_added;
  std::vector<BeatPosition> m_removed;
};

}  // namespace

IRhythAnalysisResults* NewAnalysisResults(Document& document) {
  // Any exception from the constructor's copies gives null instead of crossing the interface.
  try {
    return new AnalysisResults(document);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace Rhyth
