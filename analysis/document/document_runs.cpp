// The analysis document's runs: one analysis, clearing, the region taken from the host, the
// child data kept with the host's file, the announcements of changed parts, and the notices
// that bracket every change.
#include <algorithm>

#include "analysis/data/event_id_cache.h"
#include "analysis/document/document.h"
#include "analysis/document/document_ids.h"
#include "analysis/module_strings.h"
#include "analysis/settings/change_flags.h"
#include "core/format_stream.h"
#include "hostframework/document/tarn_message_box.h"
#include "hostframework/extlib/arithmetic_channel_manager.h"
#include "hostframework/extlib/host_calls.h"
#include "hostframework/host_services.h"
#include "platform/pendrel/arithmetic_channels.h"
#include "platform/pendrel/child_data.h"
#include "platform/win32/message_box.h"

namespace Rhyth {

namespace {

// Every detection stage, and the engine's work that needs the region.
constexpr DWORD kDetectionStages = 0xFF000000;
// Either bit makes Reanalyse need a set region. Without one it returns false before sending any
// notice.
constexpr DWORD kNeedsRegion = kChangeFiducialStage | kChangeEngine;
constexpr DWORD kAllChannelsWord = 0x80000000;
constexpr UINT kNoSelectionText = 1001;
constexpr UINT kDetectorFailedText = 1002;
constexpr UINT kBeatsUnreadableText = 1003;
constexpr UINT kFailureStatusText = 1005;
constexpr UINT kSampledTooSlowlyText = 1030;

// Counts as present only when the call returns exactly S_OK and hands back a non-null pointer. Any
// other success code, or a null result, reads as absent.
bool HasChildData(IPendrelChildDataContainer* container, DWORD type) {
  Quor::ComPtr<IPendrelDataChildData> found;
  // The out-adaptor fills `found` at the end of the statement that made it.
  const HRESULT hr =
      container->GetChildData(type, Quor::ComPtrOut<IPendrelDataChildData>::Bind(found));
  return hr == S_OK && found;
}

}  // namespace

// Does nothing when there is no host application. The interface taken from the string is released
// right after SetStatusText.
void Document::ShowStatusText(const Quor::String& text) {
  if (ITarnHostApp* application = GetTarnHostApp()) {
    IQuorString* status = text.GetInterface();
    application->SetStatusText(status);
    status->Release();
  }
}

// ---- Notices -------------------------------------------------------------------------------

void Document::SendChangingNotice(DWORD code) {
  // From here until the changed notice the engine may rewrite the series the views show.
  m_viewState->BeginChange();
  SendFrameworkNotice(AnalysisChangingMsg::Id(), code);
}

// The view state ends its change before the notice goes out, so observers of the changed notice
// read the finished series.
void Document::SendChangedNotice(DWORD code) {
  m_viewState->EndChange();
  SendFrameworkNotice(AnalysisChangedMsg::Id(), code);
}

// ---- One analysis ----------------------------------------------------------------------------

bool Document::Reanalyse(DWORD flags, DWORD code) {
  // Returning false means no run took place and no notices were sent. Returning true means the
  // bracket was opened and closed, whether or not detection or reading failed.
  if ((flags & kNeedsRegion) && !RegionIsSet()) return false;
  SendChangingNotice(code);
  // The child data is attached before the detector updates its channels and the engine reads the
  // beats.
  EnsureChildData();
  const bool detected = m_detector.UpdateChannels(flags, m_settings.Get());
  ShowFiducialMarks();
  RefreshCalcChannelLimits();
  const PendrelChannelRef fiducial = m_detector.GetFiducialChannel();
  // kNoticeRecordStart begins online sampling: the engine is only prepared with the fiducial
  // channel, and the range is not analysed.
  if (code != kNoticeRecordStart) {
    AnalyseRange(flags);
  } else {
    m_engine.PrepareOnline(DataSource(), m_settings.Get(), fiducial);
  }
  SendChangedNotice(code);
  // One message for the run, after its end notice: the views have what there is to show.
  if (!detected && (flags & kDetectionStages)) {
    ReportRunFailure(kDetectorFailedText);
  } else if (code != kNoticeRecordStart && (flags & ~kChangeEngine) && m_engine.ReadFailed()) {
    ReportRunFailure(kBeatsUnreadableText);
  } else if (code != kNoticeRecordStart && (flags & kDetectionStages)) {
    WarnIfSampledTooSlowly();
  }
  return true;
}

// After the engine's run, a snapshot is taken of the settings, the hand-added and hand-removed
// positions, and the fiducial channel. EngineHoldsAnalysisOf compares against this snapshot.
// Without user event data, both position lists are empty.
void Document::AnalyseRange(DWORD flags) {
  const PendrelChannelRef channel = m_detector.GetFiducialChannel();
  m_engine.AnalyseRange(flags, DataSource(), *m_settings.Get(), channel);
  m_analysed.settings.Attach(m_settings->Clone());
  const UserEventData* edits = GetData().UserEvents();
  m_analysed.added = edits ? edits->Added() : UserEventData::Positions();
  m_analysed.removed = edits ? edits->Removed() : UserEventData::Positions();
  m_analysed.channel = channel;
}

// True only when a range analysis is held, the engine is not online, a snapshot exists, and the
// channel and both edit lists match exactly. The settings must then compare equal, except that
// selectionOnly is copied in from the argument first, so it alone never makes them differ.
bool Document::EngineHoldsAnalysisOf(const Settings& settings,
                                     const UserEventData::Positions& added,
                                     const UserEventData::Positions& removed,
                                     PendrelChannelRef channel) const {
  if (!m_engine.HoldsRangeAnalysis() || m_engine.IsOnline() || !m_analysed.settings) return false;
  if (!(channel == m_analysed.channel) || added != m_analysed.added ||
      removed != m_analysed.removed) {
    return false;
  }
  Quor::ComPtr<Settings> analysed;
  analysed.Attach(m_analysed.settings->Clone());
  analysed->source.selectionOnly = settings.source.selectionOnly;
  return analysed->Compare(&settings) == 0;
}

// A species' complexes are only so many samples long: below the rate its preset needs, beats
// are missed, and the user is told so once for each run that finds the beats anew. While
// sampling the run of each new record stays silent; the one before sampling has said it.
void Document::WarnIfSampledTooSlowly() {
  const double needed = PresetSampleRateNeeded(m_settings->detection.preset);
  const double interval = m_detector.SourceSampleInterval(*m_settings.Get());
  // The negated comparisons also return on NaN. The tolerance keeps an exact match silent.
  // Example: an interval of 0.002 gives 500 Hz. Against a needed 1000 it warns; against a needed
  // 500 it does not, since 500 >= 499.9999995.
  if (!(needed > 0.0) || !(interval > 0.0) || 1.0 / interval >= needed * (1.0 - 1e-9)) return;
  // Format arguments, in order: the actual sample rate, the preset's name and the rate the preset
  // needs.
  const Quor::String text =
      Quor::Format(ModuleString(kSampledTooSlowlyText), 1.0 / interval,
                   ModuleString(PresetNameId(m_settings->detection.preset)), needed);
  ShowStatusText(text);
  TarnMessageBox(text, ModuleString(kModuleNameString), MB_OK | MB_ICONEXCLAMATION, 0);
}

void Document::ShowFiducialMarks() {
  const PendrelChannelRef fiducial = m_detector.GetFiducialChannel();
  // Without a fiducial channel there is nothing to link the source channel's marks to.
  if (fiducial.IsNone()) return;
  ExtLib::SetMarkerLink(Host(), fiducial.index, m_settings->source.channelIndex,
                        m_settings->source.markersShown != 0);
}

// The status bar shows the text inside the failure status format, while the message box shows the
// bare text.
void Document::ReportRunFailure(UINT textId) {
  const Quor::String text = ModuleString(textId);
  ShowStatusText(Quor::Format(ModuleString(kFailureStatusText), text));
  TarnMessageBox(text, ModuleString(kModuleNameString), MB_OK | MB_ICONEXCLAMATION, 0);
}

void Document::ReportNoSelection() {
  const Quor::String text = ModuleString(kNoSelectionText);
  ShowStatusText(text);
  TarnMessageBox(text, ModuleString(kModuleNameString), MB_OK | MB_ICONINFORMATION, 0);
}

// ---- Clearing --------------------------------------------------------------------------------

bool Document::ClearAnalysis(DWORD flags, bool sendEnd, HandEdits edits) {
  // Returns false and sends no notice when no region is set or the host is busy. OnRangeChanged
  // and OnChannelChangedNotice rely on this to do nothing for an unset region.
  if (!RegionIsSet() || IsHostBusy()) return false;
  SendChangingNotice(kNoticeCleared);
  m_detector.ResetChannels(flags, m_settings.Get());
  // Only detection-stage flags touch the hand edits and the child data. The edits go only with
  // HandEdits::kDiscard; otherwise they stay.
  if (flags & kDetectionStages) {
    if (edits == HandEdits::kDiscard) ClearUserEvents(sendEnd);
    RemoveChildData();
  }
  // The region is dropped only when the flags are exactly kChangeEverything, not for a partial set
  // of bits.
  if (flags == kChangeEverything) ResetRegion(*m_settings.Get());
  if (flags & kChangeEngine) ResetEngine();
  if (sendEnd) SendChangedNotice(kNoticeCleared);
  return true;
}

// Unlike ClearAnalysis, this checks neither the region nor the host. It keeps the user events, so
// OnAnalyzeMsg can restore the kept edits. It leaves the changing bracket open, and OnAnalyzeMsg
// closes it.
void Document::ClearBeforeNewRegion() {
  SendChangingNotice(kNoticeCleared);
  m_detector.ResetChannels(kChangeEverything, m_settings.Get());
  RemoveChildData();
  ResetRegion(*m_settings.Get());
  ResetEngine();
}

// ---- The region ------------------------------------------------------------------------------

std::optional<AnalysisRegion> Document::RegionFromHost(const Settings& settings, DWORD mode) {
  AnalysisRegion region = settings.analysis.region;
  IPendrelDataSource* source = DataSource();
  // These stay kRegionNotSet when there is no source or GetDataEnd does not fill them, and such an
  // end is returned as it is.
  LONG endOffset = kRegionNotSet, endRecord = kRegionNotSet;
  // Mode 4 with selectionOnly takes the selection as it is. It yields nullopt when there is no
  // selection or GetRange does not return S_OK.
  if (mode == 4 && settings.source.selectionOnly) {
    PendrelPosition start{}, end{};
    if (!Selection() || Selection()->GetRange(&start, &end) != S_OK) return std::nullopt;
    return AnalysisRegion{start.offset, start.record, end.offset, end.record};
  }
  // Mode 0 gives an open end. An unset start becomes offset 0 of the host's current record, or
  // record 0 without a source.
  if (mode == 0) {
    if (region.startRecord == kRegionNotSet) {
      LONG current = 0;
      if (source) source->GetCurrentRecord(&current);
      region.startOffset = 0;
      region.startRecord = current;
    }
    region.endOffset = kRegionNotSet;
    region.endRecord = kRegionOpenEndRecord;
    return region;
  }
  if (source) source->GetDataEnd(kAllChannelsWord, &endOffset, &endRecord);
  // Mode 4 without selectionOnly runs from the very start of the data to its end. Other modes keep
  // the stored start.
  if (mode == 4) {
    region.startOffset = 0;
    region.startRecord = 0;
  }
  region.endOffset = endOffset;
  region.endRecord = endRecord;
  return region;
}

bool Document::SetRegionFromHost(Settings& settings, DWORD mode) {
  const std::optional<AnalysisRegion> region = RegionFromHost(settings, mode);
  // Returns true only when the region actually changes, and marks the settings dirty. Announcing
  // the edit is left to the caller, as OnAnalyzeMsg does with OnSettingsEdited.
  if (!region || *region == settings.analysis.region) return false;
  settings.analysis.region = *region;
  settings.dirty = 1;
  return true;
}

void Document::ResetRegion(Settings& settings) {
  AnalysisRegion& region = settings.analysis.region;
  // Only the records are marked unset, and the offsets are kept. Dirty is set only when something
  // changed.
  if (region.startRecord == kRegionNotSet && region.endRecord == kRegionNotSet) return;
  region.startRecord = region.endRecord = kRegionNotSet;
  settings.dirty = 1;
}

bool Document::RegionReachesDataEnd() {
  const AnalysisRegion& region = m_settings->analysis.region;
  // With no region, or a data end that can't be read, the region counts as reaching the end.
  if (!region.IsSet()) return true;
  LONG endOffset = 0, endRecord = 0;
  if (!DataSource() || DataSource()->GetDataEnd(kAllChannelsWord, &endOffset, &endRecord) != S_OK) {
    return true;
  }
  // Positions compare record first, then offset. Example: a region ending at record 3, offset 100,
  // reaches a data end at record 3, offset 100 or 90, but not one at record 4.
  return region.endRecord > endRecord ||
         (region.endRecord == endRecord && region.endOffset >= endOffset);
}

// The changed range's end offset is ignored, so any change ending inside the region's first record
// counts. Example: with the region at records 2 to 5, a change starting in record 5 past the
// region's end offset does not overlap.
bool Document::RegionOverlaps(LONG startOffset, LONG startRecord, LONG, LONG endRecord) const {
  const AnalysisRegion& region = m_settings->analysis.region;
  if (!region.IsSet()) return false;
  const bool beginsAfter = startRecord > region.endRecord ||
                           (startRecord == region.endRecord && startOffset > region.endOffset);
  const bool endsBefore = endRecord < region.startRecord;
  return !beginsAfter && !endsBefore;
}

void Document::ValidateRegion() {
  const AnalysisRegion& region = m_settings->analysis.region;
  if (!region.IsSet() || !DataSource()) return;
  bool valid = DataSource()->IsValidRange(region.startOffset, region.startRecord,
                                          region.endOffset, region.endRecord) == S_OK;
  Quor::ComPtr<IPendrelChannelData> channels;
  DataDocument()->QueryInterface(IPendrelChannelData::iid,
                                 Quor::ComPtrOut<IPendrelChannelData>::Bind(channels));
  LONG records = 0;
  // The per-record check runs only when the range is valid, the channel interface exists and the
  // record count is known. Otherwise the range check alone decides.
  if (valid && channels && SUCCEEDED(DataSource()->GetRecordCount(&records))) {
    // An open end larger than the data is capped at the last record.
    const LONG last = std::min(region.endRecord, records - 1);
    for (LONG record = region.startRecord; valid && record <= last; ++record) {
      valid = channels->HasData(m_settings->source.channelWord, record,
                                m_settings->source.channelIndex) == S_OK;
    }
  }
  if (!valid) ClearAnalysis(kChangeEverything, true);
}

// ---- Child data ------------------------------------------------------------------------------

bool Document::EnsureChildData() {
  // Each child item is attached only when absent, so repeated runs add nothing. A new, empty cache
  // is created only then.
  Quor::ComPtr<IPendrelChildDataContainer> container = ExtLib::Query<IPendrelChildDataContainer>(DataDocument());
  if (!container) return false;
  // The use of &= lets the second attach still be tried after the first fails. The result is false
  // when either fails, or when there is no container.
  bool added = true;
  if (!HasChildData(container.Get(), UserEventDataTypeId::Id())) {
    added &= SUCCEEDED(container->SetChildData(UserEventDataTypeId::Id(), m_data->UserEvents()));
  }
  if (!HasChildData(container.Get(), EventIdCacheTypeId::Id())) {
    Quor::ComPtr<EventIdCache> cache(new EventIdCache);
    added &= SUCCEEDED(container->SetChildData(EventIdCacheTypeId::Id(), cache.Get()));
  }
  return added;
}

void Document::RemoveChildData() {
  Quor::ComPtr<IPendrelChildDataContainer> container = ExtLib::Query<IPendrelChildDataContainer>(DataDocument());
  if (!container) return;
  // Only the present types are detached, by setting each to nullptr.
  for (const DWORD type : {UserEventDataTypeId::Id(), EventIdCacheTypeId::Id()}) {
    if (HasChildData(container.Get(), type)) container->SetChildData(type, nullptr);
  }
}

void Document::ClearUserEvents(bool announce) {
  UserEventData* events = m_data->UserEvents();
  // Already empty events are neither cleared nor announced, so the data is not marked edited.
  if (events->IsEmpty(nullptr) == S_OK) return;
  events->Clear();
  if (announce) OnDataEdited();
}

// ---- Announcements ---------------------------------------------------------------------------

namespace {

// Hands a part to the host's modification service the first time it changes.
void Announce(IUnknown* dataDocument, IPersist* part, DWORD index, BYTE& inUse,
              IUnknown* hostValue) {
  // inUse is set even when no service is found or the call fails, so a part is offered at most
  // once and never again.
  if (inUse) return;
  Quor::ComPtr<IPendrelModificationService> service;
  if (dataDocument) {
    dataDocument->QueryInterface(IPendrelModificationService::iid,
                                 Quor::ComPtrOut<IPendrelModificationService>::Bind(service));
  }
  if (service) {
    IQuorString* text = nullptr;
    service->AnnounceChange(part, hostValue, index, &text);
    // The text the service returns is not used, only released.
    if (text) text->Release();
  }
  inUse = 1;
}

}  // namespace

void Document::OnSettingsEdited() {
  TellManagerOfChange();
  // Index 0 names the settings part and index 1 the data part. Dirty is set on every edit, whether
  // or not it was announced.
  Announce(DataDocument(), m_settings.Get(), 0, m_settings->inUse, GetHostValue());
  m_settings->dirty = 1;
}

void Document::OnDataEdited() {
  TellManagerOfChange();
  Announce(DataDocument(), m_data.Get(), 1, m_data->inUse, GetHostValue());
  m_data->dirty = 1;
}

}  // namespace Rhyth
