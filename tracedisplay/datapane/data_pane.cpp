/*
 * Implements a DataPane's lifetime, its COM interface, source binding, lanes, layout, hit testing,
 * notices to the owner, display-state persistence and drawer attachment. The constructor makes the
 * time scale, and SetSource creates or rebinds the data view and subscribes the pane to online
 * data. AttachWindow makes the controls and announces the lanes. SetLaneCount grows or shrinks
 * `m_channelPanes` and `m_drawerSources` together, so both always have one entry per lane.
 * LayoutPanes splits the height evenly, unless the lane rectangles stored by OnRectsDragged still
 * match the lane count, in which case it applies those again.
 */
#include "tracedisplay/datapane/data_pane.h"

#include <algorithm>

#include "core/com_ptr.h"
#include "core/xquor.h"
#include "platform/win32/clock.h"
#include "platform/win32/window.h"
#include "tracedisplay/panes/notice_ids.h"

namespace PendrelDraw {

namespace {

// LoadDisplayState throws for a stream of a newer version and skips the rest of an older one.
constexpr DWORD kDisplayStateVersion = 2;
// ORed into the layout id of one lane to mark it as the top band.
constexpr DWORD kTopPane = 0x80000000;

// Replaces a held interface, keeping one reference on the new one.
template <typename Face>
void Hold(Face*& slot, Face* value) {
  // The new interface is AddRef'd before the old one is released, so passing the interface already
  // held never drops its count to zero on the way.
  if (value) value->AddRef();
  if (slot) slot->Release();
  slot = value;
}

}  // namespace

DataPane::DataPane(IPendrelTraceDataSource* source)
    : m_refreshSets{Quor::BitsetRep::CreateEmpty(), Quor::BitsetRep::CreateEmpty()},
      m_lastWheelTick(GetTickCount()) {
  // With the default channel flags 0xC0000000, the bit in kDontFollowNewData (0x08000000) is
  // clear, so a new pane follows the data.
  m_follow = !(m_channelFlags & kDontFollowNewData);
  m_channelPanes.reserve(8);
  m_timeScale = new TimeScale(*this);
  // Balanced by the Release in the destructor.
  m_timeScale->AddRef();
  if (source) SetSource(0, source, nullptr);
}

DataPane::~DataPane() {
  // Unsubscribes before releasing the source, so the source holds no sink pointer to a pane being
  // destroyed.
  if (m_source) m_source->UnsubscribeOnline(this);
  ReleaseChannelPanes(0);
  m_timeScale->Release();
  for (DrawerSources& sources : m_drawerSources) ReleaseDrawerSources(sources);
  for (Quor::BitsetRep* set : m_refreshSets) set->Release();
  if (m_dataView) m_dataView->Release();
  if (m_source) m_source->Release();
}

HRESULT DataPane::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // Gives out `this` without AddRef, because AddRef and Release do nothing for this class.
  if (iid == IUnknown::iid || iid == IOnlineDataSink::iid) {
    *object = static_cast<IOnlineDataSink*>(this);
  } else if (iid == ISubject::iid) {
    *object = static_cast<ISubject*>(this);
  } else if (iid == IDrawerDataPane::iid) {
    *object = static_cast<IDrawerDataPane*>(this);
  } else {
    return E_NOINTERFACE;
  }
  return S_OK;
}

HRESULT DataPane::OnSamplingStarting(DWORD, VARIANT_BOOL* proceed) {
  if (proceed) *proceed = VARIANT_TRUE;
  return S_OK;
}

HRESULT DataPane::GetUpdateInterval(DWORD* interval) {
  if (!interval) return E_POINTER;
  *interval = 100;
  return S_OK;
}

HRESULT DataPane::GetDataInterest(DWORD* interest) {
  if (!interest) return E_POINTER;
  *interest = 100;
  return S_OK;
}

void DataPane::AttachWindow(void* owner, HWND window) {
  if (m_channelPanes.empty()) AppendChannelPane(0);
  m_owner = owner;
  m_window = window;
  // Scroll bar and zoom control exist only when neither the monochrome nor the no-controls flag is
  // set.
  if (!(m_styleFlags & (kPaneMonochrome | kPaneNoControls))) {
    m_scrollBar = CreateScrollBar();
    m_zoomControl = CreateZoomControl(m_zoomArgument);
  }
  SetFollowByUser(m_follow, false);
  if (m_styleFlags & kPaneNoControls) m_timeScale->Hide();
  for (LONG i = 0; i < GetLaneCount(); ++i) OnChannelPaneAdded(i);
  if (m_zoomControl) m_zoomControl->SetCompression(m_compression);
  BroadcastEvent(PaneEvent::DataView, reinterpret_cast<LONG_PTR>(m_dataView));
  BroadcastEvent(PaneEvent::WindowAttached);
}

void DataPane::DetachWindow() {
  m_owner = nullptr;
  m_window = nullptr;
}

// The old source is unsubscribed before it is released. The new one is AddRef'd before the old is
// released, so setting the same source again keeps it alive.
void DataPane::SetSource(DWORD flags, IPendrelTraceDataSource* source, const LONGLONG* start) {
  if (m_source) m_source->UnsubscribeOnline(this);
  if (source) source->AddRef();
  if (m_source) m_source->Release();
  m_source = source;
  if (!source) m_scrollPosition = 0;
  // Rebinding keeps the view, its compression and the scroll position; a pane without a view
  // yet makes one.
  const bool rebind = (flags & kPaneReuseDataView) && m_dataView;
  // `rebind` is true only when the flag asks for it and a view already exists. Otherwise the old
  // view is replaced and the scroll position starts at `*start` or 0. With a null source, neither
  // branch runs and the existing view stays as it is.
  if (source && rebind) {
    m_dataView->Rebind(kTraceRebindKeepingCompression, source);
  } else if (source) {
    if (m_dataView) m_dataView->Release();
    m_dataView = nullptr;
    source->CreateDataView(&m_dataView);
    if (m_dataView) m_dataView->SetCompression(m_compression.Numerator(), m_compression.Denominator());
    m_scrollPosition = start ? *start : 0;
  }
  // A rebound pane still follows the sampling of its new source.
  if (source) source->SubscribeOnline(this, 0x80000000);
  m_timeScale->OnSourceChanged(LONG(flags), m_dataView);
  for (ChannelPane* pane : m_channelPanes) pane->OnSourceChanged(flags, m_dataView);
  BroadcastEvent(PaneEvent::DataView, reinterpret_cast<LONG_PTR>(m_dataView));
  // Only a new view invalidates everything; a rebound view does not.
  if (!rebind) Invalidate(kRedrawEverything | 0x3);
}

// Each pane takes the channel flags, style and pane value current when it is made, so later
// changes to these reach only panes made afterwards.
ChannelPane* DataPane::CreateChannelPane(LONG index) {
  auto* pane = new ChannelPane(index, *this, m_channelFlags, m_channelPaneStyle);
  pane->paneValue = m_paneValue;
  return pane;
}

// The AddRef is balanced in ReleaseChannelPanes. The empty DrawerSources entry keeps
// `m_drawerSources` index-aligned with the lanes.
void DataPane::AppendChannelPane(LONG index) {
  ChannelPane* pane = CreateChannelPane(index);
  pane->AddRef();
  m_channelPanes.push_back(pane);
  m_drawerSources.emplace_back();
}

// Any index outside the lanes gives null, including HitTestPane's -1 (time scale) and 0x80000000
// (outside).
ChannelPane* DataPane::ChannelPaneAt(LONG index) const {
  return index >= 0 && index < GetLaneCount() ? m_channelPanes[std::size_t(index)] : nullptr;
}

void DataPane::OnChannelPaneAdded(LONG index) {
  BroadcastEvent(PaneEvent::LaneAdded, index);
  for (LONG kind = 1; kind <= 2; ++kind) {
    IUnknown* source = nullptr;
    GetPaneSource(index, kind, &source);
    if (const auto adjuster = Quor::QueryFace<IPendrelAxisAdjuster>(source)) {
      adjuster->SetObserver(m_channelPanes[std::size_t(index)]);
    }
    if (source) source->Release();
  }
}

void DataPane::OnChannelPaneRemoved(LONG index) { BroadcastEvent(PaneEvent::LaneRemoved, index); }

void DataPane::ReleaseChannelPanes(LONG from) {
  // Removes from the last lane down to `from`, so the pane at `i` is always at the back when it is
  // announced and popped.
  for (LONG i = GetLaneCount() - 1; i >= from; --i) {
    OnChannelPaneRemoved(i);
    m_channelPanes.back()->Release();
    m_channelPanes.pop_back();
    ReleaseDrawerSources(m_drawerSources.back());
    m_drawerSources.pop_back();
  }
}

void DataPane::ReleaseDrawerSources(DrawerSources& sources) {
  for (int kind = 0; kind < 2; ++kind) {
    Hold<IUnknown>(sources.kind[kind], nullptr);
    Hold<IPendrelRecordDrawer>(sources.drawer[kind], nullptr);
  }
}

// A negative count is treated as 0. Growing from 2 to 4 appends lanes 2 and 3, and announces them
// only once a window or owner is attached.
void DataPane::SetLaneCount(LONG count) {
  count = std::max<LONG>(count, 0);
  if (count == GetLaneCount()) return;
  if (count < GetLaneCount()) {
    ReleaseChannelPanes(count);
  } else {
    for (LONG index = GetLaneCount(); index < count; ++index) {
      AppendChannelPane(index);
      if (m_window || m_owner) OnChannelPaneAdded(index);
    }
  }
  LayoutPanes();
  BroadcastEvent(PaneEvent::LaneCount, count);
  m_invalidationMask |= kRedrawEverything;
}

void DataPane::SetPaneDrawerSource(LONG pane, LONG kind, IUnknown* source,
                                   IPendrelRecordDrawer* drawer) {
  // Kinds 1 and 2 map to slots 0 and 1. A bad lane or kind is silently ignored.
  if (pane < 0 || pane >= GetLaneCount() || (kind != 1 && kind != 2)) return;
  DrawerSources& sources = m_drawerSources[std::size_t(pane)];
  Hold(sources.kind[kind - 1], source);
  Hold(sources.drawer[kind - 1], drawer);
}

void DataPane::SetMinimumLabelWidths(LONG left, LONG right) {
  m_minimumLeftWidth = left;
  m_minimumRightWidth = right;
}

void DataPane::SetPaneRect(const RECT& rect) {
  m_paneRect = rect;
  const int zoomHeight = m_zoomControl ? m_zoomControl->PreferredHeight() : 0;
  if (m_channelPanes.empty()) return;
  LONG left = 0, right = 0;
  for (ChannelPane* pane : m_channelPanes) {
    pane->MeasureMargins(false);
    // The left label width includes `m_labelMargin` only for a pane that has a left margin. For
    // example, a margin of 40 gives 50, and a margin of 0 gives 0.
    left = std::max(left, pane->leftMargin ? pane->leftMargin + m_labelMargin : 0);
    right = std::max(right, pane->rightMargin);
  }
  m_leftLabelWidth = left;
  m_rightLabelWidth = right;
  // Each side takes the larger of its measured and minimum width. With a rect 500 wide, left 50,
  // right 30 and no minimums, the data width is 420. A negative width is clamped to 0.
  const LONG width = (rect.right - rect.left) - std::max(right, m_minimumRightWidth) -
                     std::max(left, m_minimumLeftWidth);
  PlaceControls(rect.left + left, rect.top, std::max<LONG>(width, 0),
                (rect.bottom - rect.top) - zoomHeight, true);
}

void DataPane::LayoutPanes() {
  const LONG count = GetLaneCount();
  if (count == 0) return;
  // Applies the rectangles stored by OnRectsDragged again when they still cover every lane.
  if (LONG(m_laneTops.size()) == count && LONG(m_laneHeights.size()) == count) {
    OnRectsDragged(std::vector<LONG>(m_laneTops), std::vector<LONG>(m_laneHeights));
    return;
  }
  const LONG b = BorderWidth();
  const LONG g = LaneGap();
  const LONG s = m_timeScale->ScaleHeight() + 2 * g;
  // Shares out the height left after one gap above and below each lane and the scale. For example,
  // height 400, 3 lanes, gap 1 and scale 30 give s = 32 and h = (400 − 6 − 32) / 3 ≈ 120.67.
  const double h = double(m_paneHeight - 2 * g * count - s) / count;
  const LONG pair[2] = {0, 0};
  double y = g;
  LONG lastBottom = g;
  for (LONG i = 0; i < count; ++i) {
    const LONG top = LONG(y);
    // The last lane ends one gap above the scale. In the example above, the lanes run 1–122 and
    // 123–244, and the last runs 245–367.
    const LONG bottom = i == count - 1 ? m_paneHeight - s - g : LONG(y + h + 0.5);
    const RECT rect = {b, top, b + DataWidth(), bottom};
    m_channelPanes[std::size_t(i)]->SetLayout(DWORD(i) | (i == 0 ? kTopPane : 0), pair, rect,
                                              m_leftLabelWidth, m_rightLabelWidth, b);
    lastBottom = bottom;
    // Each step advances by the truncated height, so the rounding loss collects in the last lane.
    y += LONG(h) + 2 * g;
  }
  // Below the last lane, one gap away, whatever the rounding of the lanes above.
  const RECT scale = {b, lastBottom + g, b + DataWidth(), m_paneHeight - g};
  m_timeScale->SetLayout(DWORD(-1), pair, scale, 0, 0, b);
}

void DataPane::OnRectsDragged(const std::vector<LONG>& tops, const std::vector<LONG>& heights) {
  // Holds the pane lock for the whole relayout, because the stored vectors and the band layouts
  // change here.
  std::lock_guard lock(m_lock);
  m_laneTops = tops;
  m_laneHeights = heights;
  const LONG count = GetLaneCount();
  const LONG g = LaneGap();
  const LONG dataRight = m_paneWidth - BorderWidth();
  const LONG pair[2] = {0, 0};
  bool topMarked = false;
  LONG lastBottom = g;
  // Stops at whichever runs out first: the lanes, the tops or the heights.
  for (LONG i = 0; i < count && std::size_t(i) < tops.size() && std::size_t(i) < heights.size(); ++i) {
    const LONG top = tops[std::size_t(i)];
    LONG bottom = LONG(top + heights[std::size_t(i)] + 0.5);
    if (i == count - 1) {
      // A last lane with height 0 stays collapsed. Otherwise it stretches down to just above the
      // scale area.
      bottom = heights[std::size_t(i)] == 0 ? top
                                            : m_paneHeight - (m_timeScale->ScaleHeight() + 2 * g) - 1;
    }
    const RECT rect = {1, top, dataRight, bottom};
    DWORD id = DWORD(i);
    // The top-pane mark goes to the first lane that has height and data width. A collapsed lane
    // cannot take it.
    if (!topMarked && bottom > top && dataRight > 1) {
      id |= kTopPane;
      topMarked = true;
    }
    m_channelPanes[std::size_t(i)]->SetLayout(id, pair, rect, m_leftLabelWidth, m_rightLabelWidth,
                                              BorderWidth());
    BroadcastEvent(PaneEvent::LaneRect, i, reinterpret_cast<LONG_PTR>(&rect));
    lastBottom = bottom;
  }
  // In monochrome mode, the gap between the last lane and the scale is halved.
  const LONG scaleTop = lastBottom + (IsMonochromeMode() ? g / 2 : g);
  const RECT scale = {BorderWidth(), scaleTop, BorderWidth() + DataWidth(), m_paneHeight - g};
  m_timeScale->SetLayout(DWORD(-1), pair, scale, 0, 0, BorderWidth());
  m_invalidationMask |= kRedrawLayout;
  RequestRedraw(false);
}

LONG DataPane::HitTestPane(POINT point) const {
  const LONG b = BorderWidth();
  // Points outside the data area between the borders give 0x80000000. The time scale is tested
  // before the lanes, and the first lane hit wins.
  if (point.x < b || point.x >= m_paneWidth - b || point.y < 0 || point.y > m_paneHeight - 1) {
    return LONG(0x80000000);
  }
  if (m_timeScale->HitTest(point)) return -1;
  for (LONG i = 0; i < GetLaneCount(); ++i) {
    if (m_channelPanes[std::size_t(i)]->HitTest(point)) return i;
  }
  return LONG(0x80000000);
}

HRESULT DataPane::NotifyPaneAction(LONG pane, LONG a, LONG b, IUnknown* c2) {
  const LONG channel = ChannelOfLane(pane);
  // A set callback replaces the notice, and the call then returns S_OK whatever the callback does.
  if (m_callbacks.paneAction) {
    m_callbacks.paneAction(channel, a, b, c2);
    return S_OK;
  }
  const LONG_PTR parameters[2] = {a, b};
  return Notify(PaneActionNotice::Id(), channel, parameters);
}

void DataPane::RequestAutoScale(LONG channel, LONG argument) {
  if (m_callbacks.autoScale) {
    m_callbacks.autoScale(channel, argument);
    return;
  }
  const LONG_PTR parameters[2] = {channel, argument};
  Notify(AutoScaleRequestNotice::Id(), channel, parameters);
}

void DataPane::OnLaneScaleChanged(LONG lane, LONG axis) {
  Broadcast([&](IPendrelInteractiveObject* object) { object->OnScaleChanged(lane, axis); });
}

// An older version returns right after the version number and leaves the rest of the stream
// unread. Otherwise the objects are read first, then one state for each current lane, in the order
// SaveDisplayState writes them.
void DataPane::LoadDisplayState(Quor::BinIStream& stream) {
  const DWORD version = stream.ReadUInt32();
  if (version > kDisplayStateVersion) throw XQuor(kXQuorNewerVersion);
  if (version < kDisplayStateVersion) return;
  LoadObjects(stream, version);
  for (ChannelPane* pane : m_channelPanes) pane->LoadState(stream);
}

void DataPane::SaveDisplayState(Quor::BinOStream& stream) {
  stream.WriteInt32(LONG(kDisplayStateVersion));
  SaveObjects(stream);
  for (ChannelPane* pane : m_channelPanes) pane->SaveState(stream);
}

HRESULT DataPane::AddDrawerToPane(DWORD a, IPendrelRecordDrawer* drawer, LONG pane) {
  if (!drawer) return E_POINTER;
  // Pane -1 means the time scale. Any other pane must be an existing lane.
  if (pane != -1 && (pane < 0 || pane >= GetLaneCount())) return E_INVALIDARG;
  // The drawer is attached to the current data view before it is handed to the band.
  drawer->Attach(a, m_dataView);
  ChildPaneBase* target = pane == -1 ? static_cast<ChildPaneBase*>(m_timeScale)
                                     : m_channelPanes[std::size_t(pane)];
  const HRESULT result = target->AddDrawer(0x80000000, drawer, 255);
  if (FAILED(result)) return result;
  // Only a drawer added to a channel pane invalidates the whole pane.
  if (pane != -1) m_invalidationMask |= kRedrawEverything;
  // A drawer added while sampling learns where the data grows.
  if (m_dataPending) drawer->SetChannel(DWORD(m_currentOnlineRecord), m_moreData ? VARIANT_TRUE : VARIANT_FALSE);
  LONGLONG first = 0, end = 0;
  VisiblePixels(&first, &end);
  // Marks the band's visible pixels for redraw, so the new drawer appears at the next paint.
  target->MarkLanesForRedraw(first, end);
  return S_OK;
}

void DataPane::OnLaneInvalidated(const RECT& rect, bool erase) {
  // Does nothing while no window is attached.
  if (m_window) InvalidateRect(m_window, &rect, erase);
}

void DataPane::ScrollWindowContents(int, const RECT&, const RECT&) {}

LONGLONG DataPane::DataViewEnd() {
  LONGLONG end = 0;
  // The end stays 0 when there is no view, or when GetEndPosition leaves it unset.
  if (m_dataView) m_dataView->GetEndPosition(&end);
  return end;
}

double DataPane::ResolutionX(HDC dc) {
  // GetResolutionX keeps this default when it does not overwrite it. ContrastColour below falls
  // back to the colour itself in the same way.
  double resolution = kScreenPixelsPerMillimetre;
  GetResolutionX(0, dc, &resolution);
  return resolution;
}

COLORREF DataPane::ContrastColour(COLORREF colour) {
  COLORREF contrast = colour;
  GetContrastColour(colour, &contrast);
  return contrast;
}

}  // namespace PendrelDraw
