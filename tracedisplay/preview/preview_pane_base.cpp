/*
 * Builds a trace preview over a host document's channels and forwards a dialog's requests to it.
 * The constructor's order matters: the channel source comes from the source's document provider
 * before the window is made over it. Only then are the lane count, the host display preferences
 * and the first sampling device of a non-busy device list applied to the window's data pane.
 * Afterwards, time position, unit prefix and axis ranges pass to the data pane and its first
 * channel pane.
 */
#include "tracedisplay/preview/preview_pane_base.h"

#include <algorithm>

#include "controls/placement/dialog_placement.h"
#include "core/quor_rational.h"
#include "hostframework/extlib/host_queries.h"
#include "hostframework/host_palette.h"
#include "hostframework/host_services.h"
#include "platform/pendrel/document_provider.h"
#include "platform/pendrel/preview_document.h"
#include "tracedisplay/preview/preview_data_win.h"

namespace ExtLib {

namespace {

constexpr LONG kDefaultDisplayChannels = 2;
// The channel word a preview hands the device it takes: every channel.
constexpr DWORD kAllChannels = 0x80000000;

// The stored preference of a host preference id, read by `read` from the store.
template <typename Value, typename Read>
bool ReadPreference(DWORD id, Value* value, Read read) {
  // False when the shared service is missing, the key message is not made, or the read fails.
  ITarnSharedService* shared = GetTarnSharedService();
  if (!shared) return false;
  Quor::ComPtr<IMessage> key;
  shared->CreateKeyMessage(id, 0, 0, Quor::ComPtrOut<IMessage>::Bind(key));
  return key && SUCCEEDED(read(key.Get(), value));
}

}  // namespace

PreviewPaneBase::PreviewPaneBase(IUnknown* document, IUnknown* source, OWL::TWindow* parent)
    : m_parent(parent), m_document(document), m_source(source) {
  TakeChannelSource();
  m_window = std::make_unique<PendrelDraw::PreviewDataWinWButtons>(m_parent, m_channelSource.Get());
  // Without a document the pane keeps whatever lane count it already has.
  if (m_document) ApplyDisplayChannelCount();
  ReadDisplayPreferences();
  FindSamplingController();
  // Never below kMinimumPreviewMetric, whatever the host reports.
  m_minimumMetric = std::max(GetMinHostMetric(m_document), kMinimumPreviewMetric);
  m_constructed = true;
}

PreviewPaneBase::~PreviewPaneBase() {
  m_samplingController.Clear();
  m_channelSource.Clear();
  m_source.Clear();
  m_window.reset();
}

PendrelDraw::PreviewDataPane& PreviewPaneBase::Pane() const { return m_window->Pane(); }

void PreviewPaneBase::TakeChannelSource() {
  const auto provider = Quor::QueryFace<IPendrelDocumentProvider>(m_source.Get());
  if (!provider) return;
  // The old source is cleared only once a provider is found; without one the current source stays.
  m_channelSource.Clear();
  provider->GetDocument(kProvideShownDocument, Quor::ComPtrOut<IUnknown>::Bind(m_channelSource));
}

void PreviewPaneBase::ApplyDisplayChannelCount() {
  LONG count = kDefaultDisplayChannels;
  if (const auto preview = Quor::QueryFace<IPendrelPreviewDocument>(m_document)) {
    // Any answer but S_OK, S_FALSE included, falls back to two lanes.
    if (preview->GetDisplayChannelCount(&count) != S_OK) count = kDefaultDisplayChannels;
  }
  ShowLanes(count);
}

void PreviewPaneBase::ShowLanes(LONG count) {
  PendrelDraw::PreviewDataPane& pane = Pane();
  // The new lane count reaches the interactive objects and the layout with it.
  pane.SetLaneCount(count);
  pane.RefreshViewControls();
  pane.LayoutPanes();
}

void PreviewPaneBase::ReadDisplayPreferences() {
  Quor::ComPtr<ITarnColourSource> palette;
  if (ITarnHostApp* application = GetTarnHostApp()) {
    application->GetColourSource(Quor::ComPtrOut<ITarnColourSource>::Bind(palette));
  }
  const auto preview = Quor::QueryFace<IPendrelPreviewDocument>(m_document);
  Quor::ComPtr<IPendrelPreferenceStore> store;
  if (preview) preview->GetPreferenceStore(Quor::ComPtrOut<IPendrelPreferenceStore>::Bind(store));
  if (!store) return;
  const auto readInteger = [&](IMessage* key, LONG* value) {
    return store->ReadInteger(key, value);
  };
  LONG colourIndex = 0;
  // The stored colour is an index into the host palette; it replaces the subclass's colour only
  // when the read succeeds.
  if (ReadPreference(kPreviewGridColourPreference, &colourIndex, readInteger)) {
    m_preferenceColour = GetDefaultTraceColour(palette.Get(), colourIndex);
  }
  ReadPreference(kPreviewDisplayValuePreference, &m_preferenceValue,
                 [&](IMessage* key, DWORD* value) { return store->ReadValue(key, value); });
  // The flag stays on unless the host stores zero for it.
  LONG flag = 1;
  if (ReadPreference(kPreviewGridFlagPreference, &flag, readInteger)) m_preferenceFlag = flag != 0;
}

void PreviewPaneBase::FindSamplingController() {
  const auto preview = Quor::QueryFace<IPendrelPreviewDocument>(m_document);
  Quor::ComPtr<IPendrelSamplingDeviceList> devices;
  if (preview)
    preview->GetSamplingDevices(Quor::ComPtrOut<IPendrelSamplingDeviceList>::Bind(devices));
  if (!devices) return;
  WORD busy = 1;
  LONG count = 0;
  // A failed query, a nonzero busy word or an empty list leaves no controller, and the preview
  // then cannot sample.
  if (FAILED(devices->GetBusyWord(&busy)) || busy != 0) return;
  if (FAILED(devices->GetCount(&count)) || count <= 0) return;
  devices->GetDevice(0, Quor::ComPtrOut<IPendrelSamplingDevice>::Bind(m_samplingController));
  if (!m_samplingController) return;
  // The device is told to take every channel before the pane attaches it.
  m_samplingController->SelectChannels(0, kAllChannels);
  Pane().AttachSamplingController(m_samplingController.Get());
}

void PreviewPaneBase::PlaceInDialog(HWND dialog) {
  m_ownerDialog = dialog;
  const PlaceholderRect placeholder(dialog);
  Pane().SetPaneRect(placeholder.rect);
  // The pane keeps its right edge when it is sized: the asked position goes to its left edge
  // again, as wide as the pane now is.
  ShowAskedPosition();
}

void PreviewPaneBase::SetTimeScale(LONG tick, LONG record, double compression) {
  // The compression is set before the position is shown, so the scroll maps the record with the
  // new scale.
  Pane().SetCompression(QuorRational::FromDouble(compression), nullptr, false);
  m_askedRecord = record;
  m_askedTick = tick;
  ShowAskedPosition();
}

void PreviewPaneBase::ShowAskedPosition() {
  // Record -1 means nothing was asked, so placing the preview before SetTimeScale does not scroll.
  if (m_askedRecord >= 0) Pane().ScrollToPosition(m_askedTick, m_askedRecord);
}

void PreviewPaneBase::Refresh(LONG unitPrefix) {
  PendrelDraw::PreviewDataPane& pane = Pane();
  Quor::ComPtr<IPendrelRecordDrawer> drawer;
  pane.GetPaneDrawer(0, 0, 1, Quor::ComPtrOut<IPendrelRecordDrawer>::Bind(drawer));
  // Without a drawer at that slot, or without a lane, nothing changes.
  if (!drawer || pane.GetLaneCount() < 1) return;
  pane.ChannelPaneAt(0)->SetAxisUnitPrefix(1, unitPrefix);
  pane.SetPaneRect(pane.GetPaneRect());
  pane.MarkAllForRedraw();
}

IUnknown* PreviewPaneBase::GetSourceInterface() const {
  // The caller gets its own reference and must release it; a null source comes back without one.
  if (m_channelSource) m_channelSource->AddRef();
  return m_channelSource.Get();
}

void PreviewPaneBase::EnableSampling(bool on) {
  // Turning sampling on attaches the device found at construction, which may be none.
  if (m_window) Pane().AttachSamplingController(on ? m_samplingController.Get() : nullptr);
}

bool PreviewPaneBase::AnyPaneAutoScales(LONG axis) const {
  PendrelDraw::PreviewDataPane& pane = Pane();
  IPendrelTraceDataView* view = pane.DataView();
  LONGLONG extent = 0;
  // No view, a failed extent query or empty data counts as no auto-scaling, so AutoScale uses the
  // range instead.
  if (!view || FAILED(view->GetDataExtent(&extent)) || extent <= 0) return false;
  for (LONG i = 0; i < pane.GetLaneCount(); ++i) {
    // axis 1 or 2 indexes autoScale from zero.
    if (pane.ChannelPaneAt(i)->autoScale[axis - 1]) return true;
  }
  return false;
}

void PreviewPaneBase::AutoScale(bool secondary, const double* range) {
  const LONG axis = secondary ? 2 : 1;
  PendrelDraw::PreviewDataPane& pane = Pane();
  if (AnyPaneAutoScales(axis)) {
    // The first channel pane's adjuster does the auto-scaling, whichever pane asked for it.
    if (IPendrelAxisAdjuster* adjuster = pane.ChannelPaneAt(0)->Adjuster(axis))
      adjuster->AutoScale();
  } else if (range) {
    SetAxisRange(secondary, range[0], range[1]);
  }
  // A given range reaches the first channel pane after either branch.
  if (range && pane.GetLaneCount() > 0)
    pane.ChannelPaneAt(0)->ApplyAxisRange(axis, range, true, false);
}

void PreviewPaneBase::SetAxisRange(bool secondary, double minimum, double maximum) {
  PendrelDraw::PreviewDataPane& pane = Pane();
  if (pane.GetLaneCount() < 1) return;
  const LONG axis = secondary ? 2 : 1;
  const double range[2] = {minimum, maximum};
  PendrelDraw::ChannelPane* first = pane.ChannelPaneAt(0);
  // Both the scale range and the applied range go to the first channel pane only.
  first->SetScaleRange(axis, range);
  first->ApplyAxisRange(axis, range, true, false);
}

}  // namespace ExtLib
