/*
 * Keeps a horizontal band's record drawers sorted by id and split into up to eight layers, where
 * layer = id / 256, and draws them into the window or into per-layer off-screen images. AddDrawer
 * and RemoveDrawers keep the drawer list and each layer's index range in step through SortDrawers.
 * SetLayout places the images, and InvalidateSpan, ShiftLayers and OnDataAdded widen each layer's
 * dirty columns. DrawLayers then redraws only those columns and composes buffered layers into
 * layer 0, the composite. Paint copies the composite to the window, and it skips that copy while
 * the composite is still dirty.
 */
#include "tracedisplay/panes/child_pane_base.h"

#include <algorithm>
#include <bit>
#include <string>
#include <tuple>
#include <vector>

#include "controls/drawing/frame_lines.h"
#include "core/com_ptr.h"
#include "core/xquor.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/last_error.h"
#include "tracedisplay/drawers/colour_conversion.h"

namespace PendrelDraw {

namespace {

// Draw flag: a white-transparent layer's areas are not filled with white before its drawers draw.
constexpr DWORD kDrawSkipWhiteFill = 0x10000000;
// Draw flag: the drawing goes into the bands' images.
constexpr DWORD kDrawIntoImages = 0x04000000;

// A drawer that leaves the id unset reads as 0, so it sorts first and lands in layer 0.
DWORD IdOf(IPendrelRecordDrawer* drawer) {
  DWORD id = 0;
  drawer->GetId(&id);
  return id;
}

// The id's high part picks the layer: for example, id 0x205 (517) gives layer 2.
int LayerOf(DWORD id) { return int(id / 256); }

// False when the clip box cannot be read or does not meet `rect`, so callers skip drawing that
// would be clipped away entirely.
bool VisibleIn(HDC dc, const RECT& rect) {
  RECT clip = {};
  if (GetClipBox(dc, &clip) == ERROR) return false;
  RECT common = {};
  return IntersectRect(&common, &clip, &rect);
}

}  // namespace

// colourSlot belongs to the ChildPaneBaseInit base, so it is assigned in the body rather than in
// the initializer list.
ChildPaneBase::ChildPaneBase(LONG colourSlot_, ChildPaneOwner& owner) : m_owner(&owner) {
  colourSlot = colourSlot_;
}

// The copy shares the owner and the copyable fields but not the drawers: each is cloned and added
// with flags 0 and alpha 255, so the copy's layers are not made buffered by AddDrawer. A clone
// that fails or comes back null is skipped without error.
ChildPaneBase::ChildPaneBase(const ChildPaneBase& other)
    : SimpleUnknownImp1<IDragScaleObserver, 0>(), ChildPaneBaseInit(other), m_owner(other.m_owner) {
  for (IPendrelRecordDrawer* drawer : other.m_drawers) {
    IPendrelRecordDrawer* clone = nullptr;
    if (SUCCEEDED(drawer->Clone(0x40000000, &clone)) && clone) {
      AddDrawer(0, clone, 255);
      // AddDrawer took its own reference, so the reference from Clone is dropped here.
      clone->Release();
    }
  }
}

ChildPaneBase::~ChildPaneBase() {
  // Releases the reference each drawer got in AddDrawer.
  for (IPendrelRecordDrawer* drawer : m_drawers) drawer->Release();
}

HRESULT ChildPaneBase::OnDragStart(LONG, LONG) { return E_NOTIMPL; }
HRESULT ChildPaneBase::OnDragEnd(LONG, LONG) { return E_NOTIMPL; }
HRESULT ChildPaneBase::OnScaleChanged(LONG, double, double) { return E_NOTIMPL; }
HRESULT ChildPaneBase::OnAutoScaleRequest(LONG, LONG) { return E_NOTIMPL; }
HRESULT ChildPaneBase::GetAxisDataRange(LONG, double*, VARIANT_BOOL*) { return E_NOTIMPL; }

// The drawers' results are ignored; the call always reports S_OK.
HRESULT ChildPaneBase::UpdateFromChannel(IUnknown* settings, IUnknown* labels, LONG channel) {
  for (IPendrelRecordDrawer* drawer : m_drawers) drawer->UpdateFromChannel(settings, labels, channel);
  return S_OK;
}

// Order matters: the drawer gets units, colour slot and extent before it joins the list.
// SortDrawers then recomputes every layer's drawer range, which the buffering step needs.
HRESULT ChildPaneBase::AddDrawer(DWORD flags, IPendrelRecordDrawer* drawer, LONG alpha) {
  if (!drawer) return E_POINTER;
  // A ninth layer has no record: such an id would address past the layers.
  if (IdOf(drawer) > kLastDrawerId) return E_INVALIDARG;
  drawer->SetUnits(m_owner->DrawerServices());
  drawer->SetColour(0, colourSlot);
  drawer->SetExtent(paneId, &rect);
  drawer->AddRef();
  m_drawers.push_back(drawer);
  SortDrawers();
  // Buffering is asked for with the top flag bit, and it happens only when the owner allows it.
  // The layer loses its drawn state and becomes buffered and dirty.
  if ((flags & 0x80000000) && m_owner->AllowsBuffering()) {
    Layer& layer = m_layers[std::size_t(LayerOf(IdOf(drawer)))];
    layer.flags = (layer.flags & ~kLayerDrawn) | kLayerBuffered | kLayerDirty;
    layer.alpha = alpha;
    // ComposeLayer copies a layer either through a white colour key or, at alpha 255, opaquely. A
    // translucent layer therefore cannot keep the white key.
    if (alpha != 255) layer.flags &= ~kLayerWhiteTransparent;
    if (flags & kLayerBlended) layer.flags |= kLayerBlended;
    // A band already placed gives the layer its image now, not at the next layout.
    PlaceLayers();
  }
  // A new drawer may have wider labels, so the next VisibleSpan measures the margins again.
  marginsStale = true;
  OnDrawerAdded(*drawer);
  return S_OK;
}

// stable_sort keeps insertion order among equal ids. Because the layer grows with the id, each
// layer's drawers end up contiguous. For example, ids 0x010, 0x105 and 0x120 give layer 0 the
// range [0, 1) and layer 1 the range [1, 3); layers without drawers keep -1, -1.
void ChildPaneBase::SortDrawers() {
  std::stable_sort(m_drawers.begin(), m_drawers.end(),
                   [](IPendrelRecordDrawer* a, IPendrelRecordDrawer* b) { return IdOf(a) < IdOf(b); });
  for (Layer& layer : m_layers) layer.firstDrawer = layer.endDrawer = -1;
  for (std::size_t i = 0; i < m_drawers.size(); ++i) {
    Layer& layer = m_layers[std::size_t(LayerOf(IdOf(m_drawers[i])))];
    if (layer.firstDrawer == -1) layer.firstDrawer = LONG(i);
    layer.endDrawer = LONG(i + 1);
  }
}

// Walks from the back so that erasing index i leaves the indices still to visit unchanged. A mask
// of 0 matches every drawer. Only that exact pair of channelIndex and dataKind values matches
// every channel; otherwise the drawer's scale pair must equal both.
HRESULT ChildPaneBase::RemoveDrawers(DWORD mask, LONG channelIndex, LONG dataKind) {
  const bool anyChannel = channelIndex == LONG(0x80000000) && dataKind == LONG(0xC0000000);
  for (std::size_t i = m_drawers.size(); i-- > 0;) {
    IPendrelRecordDrawer* drawer = m_drawers[i];
    bool capable = mask == 0;
    if (!capable) {
      DWORD capabilities = 0;
      LONG left = 0, right = 0;
      drawer->GetCapabilities(0, &capabilities, &left, &right, 0);
      capable = (capabilities & mask) != 0;
    }
    LONG pair[2] = {};
    const bool channelMatches =
        anyChannel || (drawer->GetScale(pair), pair[0] == channelIndex && pair[1] == dataKind);
    if (capable && channelMatches) {
      m_drawers.erase(m_drawers.begin() + std::ptrdiff_t(i));
      drawer->Release();
    }
  }
  // Recomputes the layer ranges, which the erasures made stale.
  SortDrawers();
  return S_OK;
}

// The last three arguments are not used here. Composite layer 0 is never white-transparent, and it
// is buffered exactly when the owner allows buffering.
void ChildPaneBase::SetLayout(DWORD id, const LONG* pair, const RECT& band, LONG, LONG, LONG) {
  paneId = id;
  if (pair) {
    layoutPair[0] = pair[0];
    layoutPair[1] = pair[1];
  }
  Layer& composite = m_layers[0];
  composite.flags &= ~kLayerWhiteTransparent;
  if (m_owner->AllowsBuffering()) {
    composite.flags |= kLayerBuffered | kLayerDirty;
  } else {
    composite.flags &= ~kLayerBuffered;
  }
  rect = band;
  // Images are fitted to the new band first, then made wholly dirty, and then the owner flushes
  // pending updates and invalidates the band.
  PlaceLayers();
  MarkAllLayersDirty();
  m_owner->FlushPendingUpdates();
  m_owner->OnLaneInvalidated(rect, false);
}

// A layer loses its image when it is unbuffered or the band is empty, and gets a new one when the
// size changed. At the same size only the window origin moves, so client coordinates still address
// the image.
void ChildPaneBase::PlaceLayers() {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  for (Layer& layer : m_layers) {
    if (!layer.IsBuffered() || width <= 0 || height <= 0) {
      layer.image.reset();
    } else if (!layer.image || layer.image->Width() != width || layer.image->Height() != height) {
      layer.image = std::make_shared<LayerImage>(rect);
    } else {
      SetWindowOrgEx(layer.image->Dc(), rect.left, rect.top, nullptr);
    }
  }
  m_composite = rect;
}

void ChildPaneBase::MarkAllLayersDirty() {
  for (Layer& layer : m_layers) {
    layer.dirty = rect;
    layer.MarkDirty();
  }
}

// Every lane drops any partial validity and is set to be redrawn whole over [from, to).
void ChildPaneBase::MarkLanesForRedraw(LONGLONG from, LONGLONG to) {
  for (LaneRecord& lane : m_lanes) {
    lane.spanFrom = from;
    lane.spanTo = to;
    lane.flags = (lane.flags & ~kLanePartialValid) | kLaneWholeRedraw;
  }
  MarkAllLayersDirty();
}

// When `whole` is set or firstLayer is out of range, the composite is marked dirty and the loop
// starts at layer 1. Every later layer widens its dirty span, but only layers in [firstLayer,
// endLayer) are marked dirty. For example, OnDataAdded's (x, right, 2, 4, true) marks layers 0, 2
// and 3.
void ChildPaneBase::InvalidateSpan(LONG from, LONG to, int firstLayer, int endLayer, bool whole) {
  int first = firstLayer;
  if (whole || firstLayer < 0 || firstLayer >= kLayerCount) {
    m_layers[0].WidenDirty(from, to, rect);
    m_layers[0].MarkDirty();
    first = 1;
  }
  for (int i = first; i < kLayerCount; ++i) {
    Layer& layer = m_layers[std::size_t(i)];
    if (from < to) layer.WidenDirty(from, to, rect);
    if (i >= firstLayer && i < endLayer) layer.MarkDirty();
  }
}

// Takes the largest left and right widths that the drawers' GetCapabilities report, or 0 with no
// drawers. With clearStale false it measures but stays stale, so the next call measures again.
void ChildPaneBase::MeasureMargins(bool clearStale) {
  if (!marginsStale) return;
  LONG left = 0, right = 0;
  for (IPendrelRecordDrawer* drawer : m_drawers) {
    if (IdOf(drawer) > kLastDrawerId) continue;
    DWORD flags = 0;
    LONG l = 0, r = 0;
    drawer->GetCapabilities(0, &flags, &l, &r, 0);
    left = std::max(left, l);
    right = std::max(right, r);
  }
  leftMargin = left;
  rightMargin = right;
  if (clearStale) marginsStale = false;
}

// With rect.left 100, rect.right 500 and margins 30 and 20, the span runs from 70 to 520.
RECT ChildPaneBase::VisibleSpan() {
  MeasureMargins(true);
  return {rect.left - leftMargin, rect.top, rect.right + rightMargin, rect.bottom};
}

// In colour mode the frame lies one pixel outside the band. A band of zero height then inflates to
// a two-pixel rectangle, which ExtTextOutW with ETO_OPAQUE and no text fills with the background
// colour.
void ChildPaneBase::DrawFrame(HDC dc) {
  if (!m_owner->IsMonochromeMode()) {
    RECT frame = rect;
    InflateRect(&frame, 1, 1);
    if (!VisibleIn(dc, frame)) return;
    if (Height() > 0) {
      DrawFrameLines(dc, frame);
    } else {
      // A band without height still shows where it is: a black bar two pixels high.
      const COLORREF background = SetBkColor(dc, RGB(0, 0, 0));
      ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &frame, u"", 0, nullptr);
      SetBkColor(dc, background);
    }
    return;
  }
  // In monochrome mode a band with a negative colour slot or no height gets no frame. Otherwise
  // only the left and bottom edges are drawn, with a pen 0.3 × ResolutionX wide, rounded, and at
  // least 1 pixel.
  if (colourSlot < 0 || Height() <= 0) return;
  RECT frame = rect;
  InflateRect(&frame, m_owner->BorderWidth(), m_owner->LaneGap());
  if (!VisibleIn(dc, frame)) return;
  const int width = int(0.3 * m_owner->ResolutionX(dc) + 0.5);
  const HPEN pen = CreatePen(PS_SOLID, std::max(width, 1), RGB(0, 0, 0));
  const HGDIOBJ previous = SelectObject(dc, pen);
  MoveToEx(dc, frame.left, frame.top, nullptr);
  LineTo(dc, frame.left, frame.bottom);
  LineTo(dc, frame.right, frame.bottom);
  SelectObject(dc, previous);
  DeleteObject(pen);
}

void ChildPaneBase::Refresh(DWORD what) {
  for (IPendrelRecordDrawer* drawer : m_drawers) drawer->Refresh(what);
}

void ChildPaneBase::PrepareBackground(DWORD) {
  // While running online the band is invalidated before the drawers prepare their backgrounds.
  if (m_owner->IsRunningOnline()) m_owner->OnLaneInvalidated(rect, false);
  for (IPendrelRecordDrawer* drawer : m_drawers) drawer->PrepareBackground(m_owner->DrawerServices());
}

void ChildPaneBase::SetChannel(DWORD record, bool moreData) {
  for (IPendrelRecordDrawer* drawer : m_drawers)
    drawer->SetChannel(record, moreData ? VARIANT_TRUE : VARIANT_FALSE);
}

void ChildPaneBase::Invalidate(DWORD a, DWORD b) {
  for (IPendrelRecordDrawer* drawer : m_drawers) drawer->Invalidate(a, b);
}

// A plain band has no items: `*item` is cleared and S_FALSE returned.
HRESULT ChildPaneBase::GetItem(DWORD, DWORD, IUnknown** item) {
  if (item) *item = nullptr;
  return S_FALSE;
}

HRESULT ChildPaneBase::GetSecondItem(DWORD a, DWORD b, IUnknown** item) {
  // The qualified call bypasses any override of GetItem.
  return ChildPaneBase::GetItem(a, b, item);
}

// Half-open: the right and bottom edges lie outside the band.
bool ChildPaneBase::HitTest(const POINT& point) const {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

void ChildPaneBase::DrawLayers(HDC dc, const DrawSpan& span, DWORD layerSet, DWORD flags) {
  const LONG from = span.leftColumn;
  // A span covers end − first columns from leftColumn: leftColumn 40 with first 1000 and end 1100
  // gives columns [40, 140).
  DrawLayers(dc, {{span, flags}}, layerSet, from, LONG(from + (span.end - span.first)));
}

void ChildPaneBase::DrawLayers(HDC dc, const std::vector<RecordSpan>& spans, DWORD layerSet,
                               LONG from, LONG to) {
  if (Height() <= 0 || !VisibleIn(dc, rect) || spans.empty()) return;
  // Only eight layers exist, so only the low eight bits count. Every layer from the lowest set bit
  // to the highest is passed to DrawLayer; for example, 0b100100 reaches layers 2 through 5.
  layerSet &= 0xFF;
  if (!layerSet) return;
  const int lowest = std::countr_zero(layerSet);
  const int highest = 31 - std::countl_zero(layerSet);
  for (int index = lowest; index <= highest; ++index) DrawLayer(dc, index, spans, from, to);
}

// Drawers without the start-mark interface, or whose query fails, add nothing; with none the width
// is 0.
LONG ChildPaneBase::StartMarkWidth() const {
  LONG widest = 0;
  for (IPendrelRecordDrawer* drawer : m_drawers) {
    const auto marks = Quor::QueryFace<IPendrelRecordStartMarks>(drawer);
    LONG width = 0;
    if (marks && SUCCEEDED(marks->GetStartMarkWidth(&width))) widest = std::max(widest, width);
  }
  return widest;
}

// Example: a band from 0 to 400 with sweep 100 has its seam at 300. Span columns 250..350 split
// into 250..300, moved right to 350..400, and 300..350, moved by −300 to 0..50. Each part's first
// and origin advance by its offset into the span, and empty parts are dropped.
std::vector<DrawSpan> ChildPaneBase::RingParts(const DrawSpan& span, LONG sweep) const {
  const LONG width = rect.right - rect.left;
  const LONG seam = rect.right - sweep;
  const LONG from = LONG(span.leftColumn);
  const LONG to = LONG(span.leftColumn + (span.end - span.first));
  std::vector<DrawSpan> parts;
  // Columns before the seam move right by the sweep; those after it wrap to the band's left.
  for (const auto& [left, right, shift] : {std::tuple{from, std::min(to, seam), sweep},
                                           std::tuple{std::max(from, seam), to, sweep - width}}) {
    if (left >= right) continue;
    DrawSpan part = span;
    part.first = span.first + (left - from);
    part.end = part.first + (right - left);
    part.origin = span.origin + (left - from);
    part.leftColumn = left + shift;
    parts.push_back(part);
  }
  return parts;
}

bool ChildPaneBase::DrawsRing(DWORD flags, LONG* sweep) const {
  // Short-circuit: `sweep` is written only when drawing goes into images and the composite has a
  // buffered image.
  return (flags & kDrawIntoImages) && m_layers[0].IsBuffered() && m_layers[0].image &&
         m_owner->SweepRing(sweep);
}

// Clamps to the band, so columns outside it yield no areas. Outside a ring this gives one
// full-height rectangle; in a ring the columns go through RingParts and yield one or two
// rectangles.
std::vector<RECT> ChildPaneBase::ImageAreas(LONG from, LONG to, DWORD flags) const {
  from = std::max(from, rect.left);
  to = std::min(to, rect.right);
  if (from >= to) return {};
  LONG sweep = 0;
  if (!DrawsRing(flags, &sweep)) return {{from, rect.top, to, rect.bottom}};
  std::vector<RECT> areas;
  for (const DrawSpan& part : RingParts({from, to, 0, 0, from}, sweep)) {
    areas.push_back({part.leftColumn, rect.top, LONG(part.leftColumn + (part.end - part.first)),
                     rect.bottom});
  }
  return areas;
}

void ChildPaneBase::FillColumns(HDC dc, LONG from, LONG to, COLORREF colour, DWORD flags) {
  const Layer& composite = m_layers[0];
  // Drawing into images targets the composite. Without a composite image nothing is filled.
  const HDC target = !(flags & kDrawIntoImages) ? dc : composite.image ? composite.image->Dc() : nullptr;
  if (!target) return;
  const HBRUSH brush = CreateSolidBrush(colour);
  for (const RECT& area : ImageAreas(from, to, flags)) FillRect(target, &area, brush);
  DeleteObject(brush);
}

void ChildPaneBase::DrawLayer(HDC dc, int index, const std::vector<RecordSpan>& spans, LONG from,
                              LONG to) {
  Layer& layer = m_layers[std::size_t(index)];
  // A layer without drawers has nothing to draw, so it is only marked clean.
  if (!layer.HasDrawers() || layer.firstDrawer < 0) {
    layer.MarkClean();
    return;
  }
  if (layer.IsBuffered() && (!(layer.flags & kLayerDirty) || IsRectEmpty(&layer.dirty))) return;
  // A buffered layer draws its dirty columns only.
  if (layer.IsBuffered()) {
    from = std::max(from, layer.dirty.left);
    to = std::min(to, layer.dirty.right);
  }
  // DrawLayers returns on an empty list, so front() exists. The first record's flags decide ring
  // drawing and the image areas.
  const DWORD flags = spans.front().flags;
  LONG sweep = 0;
  const bool buffered = layer.IsBuffered() && layer.image;
  const bool ring = buffered && DrawsRing(flags, &sweep);
  const HDC target = buffered ? layer.image->Dc() : dc;
  // An unbuffered layer passes flags 0, so its areas are plain client columns on the window DC and
  // never ring parts.
  const std::vector<RECT> areas = ImageAreas(from, to, buffered ? flags : 0);
  // A layer composed from its own image reaches the composite over the areas alone, however far
  // its drawers reach; every other drawing is clipped to them (a clip would round a circle's
  // edge as no composition does).
  if (buffered && index != 0 && ((layer.flags & kLayerWhiteTransparent) || layer.alpha == 255)) {
    if ((layer.flags & kLayerWhiteTransparent) && !(flags & kDrawSkipWhiteFill)) {
      const HBRUSH white = CreateSolidBrush(kWhite);
      for (const RECT& area : areas) FillRect(target, &area, white);
      DeleteObject(white);
    }
    // The drawers draw once, unclipped, over all areas. Composition then copies only the areas.
    if (!areas.empty()) DrawDrawers(layer, target, spans, ring ? &sweep : nullptr);
    for (const RECT& area : areas) {
      // A failed composition returns before the drawn and clean marks, so the layer stays dirty.
      if (!TryComposeLayer(index, area)) return;
    }
  } else {
    for (const RECT& area : areas) {
      // Each area is drawn under its own clip, and SaveDC/RestoreDC drops that clip before the
      // next area.
      const int saved = SaveDC(target);
      IntersectClipRect(target, area.left, area.top, area.right, area.bottom);
      DrawDrawers(layer, target, spans, ring ? &sweep : nullptr);
      RestoreDC(target, saved);
    }
  }
  layer.flags |= kLayerDrawn;
  // Only a buffered layer keeps a clean state; an unbuffered one is drawn on every call.
  if (layer.IsBuffered()) layer.MarkClean();
}

// The order is record, then ring part, then the layer's drawers in id order, so within a layer
// later ids draw over earlier ones.
void ChildPaneBase::DrawDrawers(const Layer& layer, HDC target, const std::vector<RecordSpan>& spans,
                                const LONG* sweep) {
  for (const RecordSpan& record : spans) {
    const std::vector<DrawSpan> parts =
        sweep ? RingParts(record.span, *sweep) : std::vector<DrawSpan>{record.span};
    for (const DrawSpan& part : parts) {
      for (LONG i = layer.firstDrawer; i < layer.endDrawer; ++i) {
        m_drawers[std::size_t(i)]->Draw(target, &part, record.flags);
      }
    }
  }
}

bool ChildPaneBase::TryComposeLayer(int index, const RECT& span) {
  try {
    ComposeLayer(index, span);
    return true;
  } catch (const XQuor& failure) {
    // The window must still paint: the layer stays dirty and is composed at the next paint.
    const std::u16string text = u"Layer composition failed: " +
                                std::u16string(failure.GetMessage().c_str()) + u"\n";
    OutputDebugStringW(text.c_str());
    return false;
  }
}

// A white-transparent layer is copied with white as the transparent colour. An opaque layer is
// copied with BitBlt, whose result is not checked. Any other layer is not copied here.
void ChildPaneBase::ComposeLayer(int index, RECT span) {
  Layer& layer = m_layers[std::size_t(index)];
  const Layer& composite = m_layers[0];
  if (IsRectEmpty(&span)) return;
  const HDC to = composite.image ? composite.image->Dc() : nullptr;
  const HDC from = layer.image ? layer.image->Dc() : nullptr;
  const int width = span.right - span.left;
  const int height = span.bottom - span.top;
  if (layer.flags & kLayerWhiteTransparent) {
    if (!TransparentBlt(to, span.left, span.top, width, height, from, span.left, span.top, width,
                        height, kWhite)) {
      const DWORD error = GetLastError();
      // When GetLastError reports 0, ERROR_INVALID_HANDLE stands in so that the thrown HRESULT is
      // still a failure.
      throw XQuor(HRESULT_FROM_WIN32(error ? error : ERROR_INVALID_HANDLE));
    }
  } else if (layer.alpha == 255) {
    BitBlt(to, span.left, span.top, width, height, from, span.left, span.top, SRCCOPY);
  }
}

void ChildPaneBase::Paint(HDC dc, LONG markerX, bool marker) {
  const Layer& composite = m_layers[0];
  // While the composite is still dirty over a non-empty span, nothing is copied and the window
  // keeps what it shows.
  if ((composite.flags & kLayerDirty) && !IsRectEmpty(&composite.dirty)) return;
  if (!composite.image || Height() <= 0 || rect.right <= rect.left || !VisibleIn(dc, rect)) return;
  const int width = rect.right - rect.left;
  const int height = Height();
  const Layer& top = m_layers[kLayerCount - 1];
  bool blend = false;
  // Blending is needed when any layer with an image is flagged blended and has alpha below 255.
  for (const Layer& layer : m_layers) {
    if ((layer.flags & kLayerBlended) && layer.alpha != 255 && layer.image) blend = true;
  }
  const HDC source = composite.image->Dc();
  // The marker is drawn into the composite image itself, so it stays there until those columns are
  // redrawn.
  if (marker) {
    const HPEN pen = CreatePen(PS_SOLID, 1, m_owner->ContrastColour(RGB(0, 0, 0)));
    const HGDIOBJ previous = SelectObject(source, pen);
    MoveToEx(source, markerX, rect.top, nullptr);
    LineTo(source, markerX, rect.top + height);
    SelectObject(source, previous);
    DeleteObject(pen);
  }
  if (!blend) {
    BitBlt(dc, rect.left, rect.top, width, height, source, rect.left, rect.top, SRCCOPY);
    return;
  }
  // The blend happens in a scratch image, so the composite keeps the unblended picture. Only the
  // top layer is alpha-blended, with its constant alpha.
  LayerImage working(rect);
  BitBlt(working.Dc(), rect.left, rect.top, width, height, source, rect.left, rect.top, SRCCOPY);
  if (top.image && top.image->Width() > 0 && top.image->Height() > 0 && top.alpha < 255) {
    const BLENDFUNCTION blendFunction = {AC_SRC_OVER, 0, BYTE(top.alpha), 0};
    AlphaBlend(working.Dc(), rect.left, rect.top, width, height, top.image->Dc(), rect.left,
               rect.top, width, height, blendFunction);
  }
  BitBlt(dc, rect.left, rect.top, width, height, working.Dc(), rect.left, rect.top, SRCCOPY);
}

// Only opaque layers with images have their pixels moved. The window origin is set to 0 during the
// copy because PlaceLayers moved it to the band's corner; a negative dx moves content left.
void ChildPaneBase::ShiftLayers(LONG dx, bool allowCopy) {
  const int width = rect.right - rect.left;
  const int height = Height();
  const auto move = [&](RECT& r) {
    r.left += dx;
    r.right += dx;
    if (dx < 0) {
      r.left = std::max(r.left, rect.left);
      r.right = std::max(r.right, rect.left);
    } else {
      r.left = std::min(r.left, rect.right);
      r.right = std::min(r.right, rect.right);
    }
  };
  for (Layer& layer : m_layers) {
    if (!layer.HasDrawers()) continue;
    if (allowCopy && layer.alpha == 255 && layer.image) {
      const HDC dc = layer.image->Dc();
      POINT origin = {};
      SetWindowOrgEx(dc, 0, 0, &origin);
      if (dx < 0) {
        BitBlt(dc, 0, 0, width + dx, height, dc, -dx, 0, SRCCOPY);
      } else if (dx > 0) {
        BitBlt(dc, dx, 0, width - dx, height, dc, 0, 0, SRCCOPY);
      }
      SetWindowOrgEx(dc, origin.x, origin.y, nullptr);
    }
    // The dirty and moving spans move with the content and are clamped to the band.
    if (!IsRectEmpty(&layer.dirty)) move(layer.dirty);
    if (layer.alpha != 255 && layer.movingRect) move(*layer.movingRect);
    // A shift wider than the band uncovers the whole band, no more.
    const RECT uncovered = dx < 0
                               ? RECT{std::max(rect.right + dx, rect.left), rect.top, rect.right, rect.bottom}
                               : RECT{rect.left, rect.top, std::min(rect.left + dx, rect.right), rect.bottom};
    if (uncovered.left < uncovered.right) layer.WidenDirty(uncovered.left, uncovered.right, rect);
    if (dx != 0 && RedrawsWholeOnShift()) layer.WidenDirty(rect.left, rect.right, rect);
    // Unbuffered layers keep their widened span but are not marked dirty.
    if (layer.IsBuffered()) layer.MarkDirty();
  }
}

// Each drawer that answers S_OK reports how far the new data reaches. `*end` rises to the largest
// reach, and `first` falls to the smallest.
void ChildPaneBase::OnDataAdded(LONGLONG start, LONGLONG count, LONGLONG* end) {
  LONGLONG first = start + count;
  const LONGLONG viewEnd = m_owner->DataViewEnd();
  for (IPendrelRecordDrawer* drawer : m_drawers) {
    LONGLONG reach = 0;
    if (drawer->GetDataRange(start, count, &reach) != S_OK) continue;
    if (end && reach > *end) *end = reach;
    if (reach < first) {
      first = reach;
      // A reach before the end of the viewed data is held back to no more than the drawer's
      // left-label width before that end.
      if (reach < viewEnd) {
        DWORD flags = 0;
        LONG left = 0, right = 0;
        drawer->GetCapabilities(0, &flags, &left, &right, 0);
        first = std::max(first, viewEnd - left);
      }
    }
  }
  // The data pixel `first` becomes a client column here: pane width minus the scroll position plus
  // `first`, less the border.
  const LONG x = LONG(m_owner->PaneWidth() - m_owner->ScrollPosition() + first - m_owner->BorderWidth());
  // The composite and layers 2 and 3 are marked dirty from x to the band's right; the other layers
  // only widen their spans.
  if (x < rect.right) InvalidateSpan(x, rect.right, 2, 4, true);
  if (m_owner->FollowsNewData() && count != 0) {
    ScrollBand(LONG(count), x);
  } else if (m_owner->AllowsBuffering()) {
    m_owner->OnLaneInvalidated(rect, false);
  }
}

// Buffered bands shift their images when the new data starts inside the band. When it starts at or
// left of the band's left edge, the whole band is marked dirty. Either way the owner then
// invalidates the band.
void ChildPaneBase::ScrollBand(LONG count, LONG x) {
  if (m_owner->AllowsBuffering()) {
    if (x > rect.left) {
      // A ring keeps what it shows where it is; the new columns are drawn at their place in it.
      ShiftLayers(-count, !m_owner->SweepRing(nullptr));
      m_owner->FlushPendingUpdates();
    } else {
      MarkAllLayersDirty();
    }
    m_owner->OnLaneInvalidated(rect, false);
    return;
  }
  // Without buffering the window scrolls its own pixels left by `count`, and only the strip from x
  // to the right edge is invalidated.
  if (x <= rect.left) {
    m_owner->OnLaneInvalidated(rect, false);
  } else if (count != 0) {
    m_owner->ScrollWindowContents(-count, rect, rect);
    const RECT strip = {x, rect.top, rect.right, rect.bottom};
    m_owner->OnLaneInvalidated(strip, false);
  }
}

}  // namespace PendrelDraw
