// The user's corrections of the beat detection: beats added where the detector missed one,
// detected beats removed, the beat marks shown or hidden on the source channel, and every beat
// made normal by widening the classifier limits. The document never edits beat records: it
// edits the user event data, which the fiducial enumerator merges into the beats it finds, or
// the classifier limits, which the fiducial formula carries; then it has the host compute the
// fiducial channel again and analyses the region anew.
#include <algorithm>
#include <cmath>

#include "analysis/document/document.h"
#include "analysis/document/document_ids.h"
#include "analysis/markers/event_range.h"
#include "analysis/markers/normal_limits.h"
#include "analysis/module_strings.h"
#include "analysis/settings/change_flags.h"
#include "core/format_stream.h"
#include "hostframework/document/tarn_message_box.h"
#include "platform/win32/message_box.h"

namespace Rhyth {

namespace {

// The fiducial channel and every pass of the engine.
constexpr DWORD kBeatsChanged = kChangeFiducialStage | kChangeEngine;
constexpr UINT kNoPlaceSelectedText = 1006;
constexpr UINT kDoubleBeatText = 1014;

constexpr double kMillisecondsPerSecond = 1000.0;

}  // namespace

std::optional<double> Document::NearestBeatWithinMinimumPeriod(const BeatPosition& place) {
  PendrelRecordInfo info{};
  IPendrelDataSource* source = DataSource();
  if (!source || FAILED(source->GetRecordInfo(place.record, &info)) || !(info.tickPeriod > 0)) {
    return std::nullopt;
  }
  const double period = m_settings->detection.minPeriod;
  if (!(period > 0)) return std::nullopt;
  const double reach = std::ceil(period / info.tickPeriod);
  const LONG from = LONG(std::max(0.0, place.offset - reach));
  const LONG to = LONG(std::min(double(kRecordEndOffset), place.offset + reach + 1));
  std::optional<double> nearest;
  ForEachEventInRange(source, m_detector.GetFiducialChannel(), {from, place.record},
                      {to, place.record}, [&](LONG, LONG tick) {
                        const double distance =
                            std::fabs(double(tick) - place.offset) * info.tickPeriod;
                        if (distance < period && !(nearest && *nearest <= distance)) {
                          nearest = distance;
                        }
                      });
  return nearest;
}

void Document::ReportDoubleBeat(double distance) {
  // Tenths of a millisecond: a beat at 0.04 ms reads as 0, not as 4e-05.
  const double shownDistance = std::round(distance * kMillisecondsPerSecond * 10) / 10;
  const Quor::String text = Quor::Format(ModuleString(kDoubleBeatText), shownDistance,
                                         m_settings->detection.minPeriod * kMillisecondsPerSecond);
  ShowStatusText(text);
  TarnMessageBox(text, ModuleString(kModuleNameString), MB_OK | MB_ICONINFORMATION, 0);
}

bool Document::RecalculateBeats() {
  const bool changed = m_detector.UpdateChannels(kBeatsChanged, m_settings.Get());
  if (changed) {
    // Resetting the channel drops the host's beats of it; the marks it showed on the source
    // channel are linked again at once, as the user left them.
    m_detector.ResetChannels(kChangeFiducialStage, m_settings.Get());
    ShowFiducialMarks();
  }
  return changed;
}

void Document::AnalyseEditedBeats() { AnalyseRange(kBeatsChanged); }

std::optional<std::pair<PendrelPosition, PendrelPosition>> Document::SelectedRange() {
  PendrelPosition start{kRecordEndOffset, kRecordEndOffset}, end = start;
  if (!Selection() || Selection()->GetRange(&start, &end) != S_OK) return std::nullopt;
  if (start.record == kRecordEndOffset || start.offset == kRecordEndOffset) return std::nullopt;
  return std::make_pair(start, end);
}

bool Document::AddMarker() {
  if (IsHostBusy()) return false;
  UserEventData* events = m_data->UserEvents();
  if (!events) return false;
  const auto selected = SelectedRange();
  if (!selected) {
    // Without a place there is no beat to add: a beat at "no position" would be stored and
    // kept with the document.
    ShowStatusText(ModuleString(kNoPlaceSelectedText));
    return false;
  }
  const BeatPosition place{selected->first.offset, selected->first.record};
  // Two beats closer than the detection lets two beats be would make an interval no heart
  // beats, and push the beat after them out of the analysis: the place is refused, and the
  // user told which beat is there already.
  if (const std::optional<double> distance = NearestBeatWithinMinimumPeriod(place)) {
    ReportDoubleBeat(*distance);
    return false;
  }
  SendChangingNotice(kNoticeBeatsEdited);
  events->Remove(&place, TRUE);
  events->Add(&place, FALSE);
  const bool changed = RecalculateBeats();
  AnalyseEditedBeats();
  SendChangedNotice(kNoticeBeatsEdited);
  OnDataEdited();
  return changed;
}

bool Document::RemoveMarker() {
  if (IsHostBusy()) return false;
  SendChangingNotice(kNoticeBeatsEdited);
  UserEventData* events = m_data->UserEvents();
  if (const auto selected = SelectedRange(); selected && events) {
    ForEachEventInRange(DataSource(), m_detector.GetFiducialChannel(), selected->first,
                        selected->second, [events](LONG record, LONG tick) {
                          const BeatPosition place{tick, record};
                          events->Remove(&place, FALSE);
                          events->Add(&place, TRUE);
                        });
  }
  const bool changed = RecalculateBeats();
  AnalyseEditedBeats();
  SendChangedNotice(kNoticeBeatsEdited);
  OnDataEdited();
  return changed;
}

bool Document::SetAllBeatsNormal() {
  if (IsHostBusy() || !RegionIsSet()) return false;
  const std::optional<ClassifierLimits> limits = LimitsAdmittingAll(m_engine.Ranges());
  if (!limits) return false;
  SendChangingNotice(kNoticeAnalysis);
  m_settings->classifier = *limits;
  // The limits are part of the settings the document keeps: announced and marked changed, or
  // a save would lose them.
  OnSettingsEdited();
  const bool changed = RecalculateBeats();
  RefreshCalcChannelLimits();
  AnalyseEditedBeats();
  SendChangedNotice(kNoticeAnalysis);
  return changed;
}

}  // namespace Rhyth
