// What the user's hand edits become when new settings or a new region find the beats anew. A
// detection chain of the document's own, built with the new settings and without the edits,
// finds the beats around the edited places, so that the document knows before anything changes
// which edits stay and which would go, and asks the user before any goes.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "analysis/data/event_id_cache.h"
#include "analysis/document/document.h"
#include "analysis/markers/event_range.h"
#include "analysis/module_strings.h"
#include "analysis/settings/change_flags.h"
#include "core/format_stream.h"
#include "hostframework/document/tarn_message_box.h"
#include "hostframework/extlib/host_calls.h"
#include "platform/pendrel/child_data.h"
#include "platform/win32/message_box.h"

namespace Rhyth {

namespace {

constexpr UINT kKeptEditsText = 1012;
constexpr UINT kKeptEditsStatusText = 1013;

// The document's child data taken out of the host's data file for as long as this lives, and
// put back as they were: a detection made meanwhile sees neither the hand edits nor the beat
// numbers of the document, and changes neither.
class ChildDataSetAside {
 public:
  explicit ChildDataSetAside(IUnknown* dataDocument)
      : m_container(ExtLib::Query<IPendrelChildDataContainer>(dataDocument)) {
    if (!m_container) return;
    for (const DWORD type : {UserEventDataTypeId::Id(), EventIdCacheTypeId::Id()}) {
      Quor::ComPtr<IPendrelDataChildData> object;
      // The out-adaptor fills `object` at the end of the statement that made it.
      const HRESULT found =
          m_container->GetChildData(type, Quor::ComPtrOut<IPendrelDataChildData>::Bind(object));
      if (found == S_OK && object) m_aside.emplace_back(type, std::move(object));
    }
    for (const auto& [type, object] : m_aside) m_container->SetChildData(type, nullptr);
  }
  ~ChildDataSetAside() {
    for (const auto& [type, object] : m_aside) m_container->SetChildData(type, object.Get());
  }
  ChildDataSetAside(const ChildDataSetAside&) = delete;
  ChildDataSetAside& operator=(const ChildDataSetAside&) = delete;

 private:
  Quor::ComPtr<IPendrelChildDataContainer> m_container;
  std::vector<std::pair<DWORD, Quor::ComPtr<IPendrelDataChildData>>> m_aside;
};

// The QRS width in a record's ticks: how far a beat the new detection finds may lie from a
// place the user removed and still be the beat that was removed.
LONG QrsWidthTicks(IPendrelDataSource* source, LONG record, double qrsWidth) {
  PendrelRecordInfo info{};
  if (!source || FAILED(source->GetRecordInfo(record, &info)) || !(info.tickPeriod > 0.0)) {
    return 0;
  }
  return LONG(std::lround(qrsWidth / info.tickPeriod));
}

DWORD Count(std::size_t n) { return DWORD(n); }

}  // namespace

bool Document::HasHandEdits() { return m_data->UserEvents()->IsEmpty(nullptr) != S_OK; }

FoundBeats Document::BeatsFoundWithoutEdits(const Settings& settings,
                                            const UserEventData::Positions& places) {
  FoundBeats found;
  if (places.empty()) return found;
  for (const BeatPosition& place : places) {
    found[place.record].tolerance =
        QrsWidthTicks(DataSource(), place.record, settings.detection.qrsWidth);
  }
  Quor::ComPtr<Settings> trial;
  trial.Attach(settings.Clone());
  // Negative limit words: the whole recording, so that a place outside the analysed region is
  // looked at as well as one inside it.
  trial->analysis.region = AnalysisRegion{-1, -1, -1, -1};
  const ChildDataSetAside aside(DataDocument());
  PreviewDetector detector(m_detector.HostDocument());
  detector.UpdateChannels(kChangeEverything, trial.Get());
  const BeatPosition first = *places.begin(), last = *places.rbegin();
  const LONG before = found[first.record].tolerance, after = found[last.record].tolerance;
  const LONG end = LONG(std::min(LONGLONG(last.offset) + after + 1, LONGLONG(kRecordEndOffset)));
  ForEachEventInRange(DataSource(), detector.GetFiducialChannel(),
                      {std::max(first.offset - before, 0), first.record}, {end, last.record},
                      [&found](LONG record, LONG tick) { found[record].ticks.push_back(tick); });
  detector.DeleteChannels();
  return found;
}

KeptEdits Document::EditsKeptBy(const Settings& next) {
  const UserEventData& events = *m_data->UserEvents();
  KeptEdits kept;
  UserEventData::Positions added;
  for (const BeatPosition& place : events.Added()) {
    // A place the host cannot tell about is kept: nothing says it went.
    IPendrelDataSource* source = DataSource();
    if (source &&
        source->IsValidRange(place.offset, place.record, place.offset, place.record) != S_OK) {
      ++kept.addedDiscarded;
    } else {
      added.insert(place);
    }
  }
  UserEventData::Positions places = added;
  places.insert(events.Removed().begin(), events.Removed().end());
  const FoundBeats found = BeatsFoundWithoutEdits(next, places);
  KeepAddedBeats(added, found, kept);
  KeepRemovedBeats(events.Removed(), found, kept);
  return kept;
}

bool Document::ConfirmDiscardingEdits(const KeptEdits& kept, UINT questionId) {
  if (!kept.DiscardsAny()) return true;
  const Quor::String counts =
      Quor::Format(ModuleString(kKeptEditsText), Count(kept.added.size()),
                   Count(kept.addedNowFound), Count(kept.addedDiscarded),
                   Count(kept.removed.size()), Count(kept.removedDiscarded));
  return TarnMessageBox(Quor::Format(ModuleString(questionId), counts),
                        ModuleString(kModuleNameString), MB_OKCANCEL | MB_ICONQUESTION, 0) == IDOK;
}

void Document::TakeKeptEdits(const KeptEdits& kept) {
  UserEventData& events = *m_data->UserEvents();
  if (kept.added != events.Added() || kept.removed != events.Removed()) {
    events.Assign(kept.added, kept.removed);
    OnDataEdited();
  }
  if (!HasHandEdits() && kept.addedNowFound == 0) return;
  ShowStatusText(Quor::Format(ModuleString(kKeptEditsStatusText), Count(kept.added.size()),
                              Count(kept.removed.size()), Count(kept.addedNowFound)));
}

}  // namespace Rhyth
