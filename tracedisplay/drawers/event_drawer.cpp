#include "tracedisplay/drawers/event_drawer.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "core/com_ptr.h"
#include "hostframework/host_services.h"
#include "platform/pendrel/event_record.h"
#include "tracedisplay/drawers/tick_mapping.h"

namespace PendrelDraw {

namespace {

constexpr DWORD kDrawReleaseFirst = 0x08000000;
constexpr DWORD kDrawKeepSource = 0x80000000;
constexpr DWORD kEventAddressBit = 0x80000000;

// The generic fields of an event record of `size` bytes; a record too short for a value has
// nothing to skip it for.
PendrelEventRecord GenericFields(const std::byte* event, std::size_t size) {
  PendrelEventRecord fields = {0, 0.0f, 0.0};
  std::memcpy(&fields, event, std::min(size, sizeof fields));
  return fields;
}

}  // namespace

EventDrawer::EventDrawer(DWORD, LONG channelIndex, LONG dataKind, LONG secondIndex,
                         LONG secondKind)
    : DrawerBase(DrawerBaseInit(0x1000, channelIndex, dataKind, kEventDrawerId, secondIndex,
                                secondKind)) {}

EventDrawer::EventDrawer(const EventDrawer& other)
    : DrawerBase(static_cast<const DrawerBaseInit&>(other)),
      m_currentPosition(other.m_currentPosition),
      m_lastMark(other.m_lastMark),
      m_overlay(other.m_overlay),
      m_events(other.m_events),
      m_colours(other.m_colours),
      m_coloursType(other.m_coloursType) {
  if (m_overlay) m_overlay->AddRef();
  if (m_colours) m_colours->AddRef();
}

EventDrawer::~EventDrawer() {
  if (m_colours) m_colours->Release();
  m_events.ReleaseEnumerator();
  if (m_overlay) m_overlay->Release();
}

DrawerBase* EventDrawer::MakeCopy() const { return new EventDrawer(*this); }

HRESULT EventDrawer::Attach(DWORD ignored, IUnknown* source) {
  DrawerBase::Attach(ignored, source);
  if (m_overlay) m_overlay->Release();
  m_overlay = nullptr;
  if (source) source->QueryInterface(IPendrelSweepOverlay::iid, reinterpret_cast<void**>(&m_overlay));
  m_events.ReleaseEnumerator();
  return S_OK;
}

HRESULT EventDrawer::GetCapabilities(DWORD, DWORD* flags, LONG* leftWidth, LONG* rightWidth,
                                     DWORD) {
  if (flags) *flags = 0x40000000;
  if (leftWidth) *leftWidth = 10;
  if (rightWidth) *rightWidth = 10;
  return S_OK;
}

HRESULT EventDrawer::SetTimeRange(LONG, DWORD, const double*, IUnknown*) { return S_OK; }

HRESULT EventDrawer::Refresh(DWORD) {
  m_currentPosition = -1.0;
  return S_OK;
}

HRESULT EventDrawer::SetChannel(DWORD onlineRecord_, VARIANT_BOOL moreData_) {
  const HRESULT result = DrawerBase::SetChannel(onlineRecord_, moreData_);
  m_lastMark = -1;
  return result;
}

HRESULT EventDrawer::GetDataRange(LONGLONG, LONGLONG, LONGLONG* end) {
  if (!m_events.Enumerator()) return S_FALSE;
  if (!end) return E_POINTER;
  *end = m_lastMark;
  return S_OK;
}

HRESULT EventDrawer::Invalidate(DWORD a, DWORD b) {
  DrawerBase::Invalidate(a, b);
  m_events.ReleaseEnumerator();
  return S_OK;
}

HRESULT EventDrawer::ReleaseSource(DWORD) {
  m_events.ReleaseEnumerator();
  return S_OK;
}

HRESULT EventDrawer::Draw(HDC dc, const DrawSpan* span, DWORD flags) {
  if (!span) return E_POINTER;
  if (flags & kDrawReleaseFirst) m_events.ReleaseEnumerator();
  const MarkGlyph glyph = GlyphFor(dc);
  LONG start = 0;
  // From where a mark could crowd the first mark that reaches into the span.
  if (StartTick(*span, glyph.reach + glyph.size, &start) && EnsureEnumerator(span->record, start)) {
    FollowEventType();
    if (m_events.Start(start)) DrawMarks(dc, *span, glyph);
  }
  if (!(flags & kDrawKeepSource)) m_events.ReleaseEnumerator();
  return S_OK;
}

EventDrawer::MarkGlyph EventDrawer::GlyphFor(HDC dc) const {
  MarkGlyph glyph;
  const double scale = std::max(1.0, GetDeviceCaps(dc, LOGPIXELSX) / 96.0);
  glyph.h = int(3.0 * scale);
  const double ratio = ResolutionRatio(dc);
  // The circle's box; on a device finer than the pane's, enlarged about the circle's centre.
  const LONG small = 2 * glyph.h + 1;
  glyph.size = std::isfinite(ratio) && ratio > 1.0 ? LONG(small * ratio + 0.5) : small;
  // The circle's outline reaches one pixel beyond its box; a position is rounded to a column.
  glyph.reach = glyph.size / 2 + 2;
  return glyph;
}

bool EventDrawer::StartTick(const DrawSpan& span, LONG before, LONG* tick) {
  const LONGLONG first = span.first - before;
  if (m_overlay) {
    LONG firstTick = 0, endTick = 0;
    if (FAILED(m_overlay->GetTickRange(span.record, first, span.end + before, &firstTick, &endTick)))
      return false;
    *tick = std::max<LONG>(firstTick, 0);
    return true;
  }
  const auto view = Quor::QueryFace<IPendrelTraceDataView>(Source());
  PendrelTraceRecordInfo info = {};
  if (!view || FAILED(view->GetRecordInformation(span.record, &info))) return false;
  // A span that begins after the record or ends before it shows none of it.
  if (span.first >= info.endPixel || span.end <= info.firstPixel) return false;
  *tick = 0;
  if (first <= info.firstPixel) return true;
  LONG record = 0;
  return view->PixelToPosition(first, &record, tick) == S_OK && record == span.record;
}

bool EventDrawer::EnsureEnumerator(LONG record, LONG tick) {
  // A kept enumerator serves only its own record, and only from where it was opened on.
  if (m_events.Enumerator() && m_events.Record() == record && tick >= m_openedFrom) return true;
  m_events.ReleaseEnumerator();
  if (!RecordData() || channel[0] < 0) return false;
  const PendrelChannelRef ref = {DWORD(channel[0]), AddressWord(true) | kEventAddressBit};
  Quor::ComPtr<IUnknown> opened;
  RecordData()->OpenEventEnumerator(ref, record, tick, kRecordEndOffset, kEventKindMarks,
                                    Quor::ComPtrOut<IUnknown>::Bind(opened));
  const auto events = Quor::QueryFace<IEnumEventEx>(opened.Get());
  if (!events) return false;
  m_events.SetEnumerator(events.Get(), record);
  m_openedFrom = tick;
  return true;
}

void EventDrawer::FollowEventType() {
  DWORD type = 0;
  m_events.Enumerator()->GetEventTypeId(&type);
  if (type == m_coloursType) return;
  if (m_colours) m_colours->Release();
  m_colours = nullptr;
  m_coloursType = type;
  ITarnClassRegistry* registry = type != 0 ? GetTarnClassRegistry() : nullptr;
  if (!registry) return;
  IPendrelEventColours* made = nullptr;
  if (FAILED(registry->CreateObject(kTarnTypeEventColourService, IPendrelEventColours::iid,
                                    reinterpret_cast<void**>(&made))) ||
      !made)
    return;
  if (made->SetEventType(type) == S_OK) {
    m_colours = made;
  } else {
    made->Release();
  }
}

COLORREF EventDrawer::Contrast(COLORREF colour) {
  COLORREF contrast = colour;
  if (Pane()) Pane()->GetContrastColour(colour, &contrast);
  return contrast;
}

COLORREF EventDrawer::FillColour(const void* event) {
  COLORREF colour = RGB(255, 255, 255);
  if (m_colours && m_colours->GetEventColour(event, &colour) != S_OK) colour = RGB(255, 255, 255);
  return Contrast(colour);
}

void EventDrawer::DrawMarks(HDC dc, const DrawSpan& span, const MarkGlyph& glyph) {
  const auto view = Quor::QueryFace<IPendrelTraceDataView>(Source());
  TickMapping mapping = {};
  PendrelTraceRecordInfo info = {};
  if (!MappingOf(view.Get(), span.record, &mapping, &info)) return;
  MarkPens pens(dc, Contrast(RGB(0, 0, 0)));
  // Each mark is drawn once the mark after it is known, so that it knows its neighbours. The
  // marks read before the span only say whether the first ones in it crowd.
  std::optional<PendingMark> pending;
  double before = -std::numeric_limits<double>::infinity();
  // Marks at one place cover no more than one mark does.
  const auto crowd = [&](double left, double right) {
    return right - left > 0.0 && right - left < double(glyph.size);
  };
  do {
    const PendrelEventRecord event = GenericFields(m_events.Current(), m_events.EventSize());
    if (!std::isfinite(event.value)) continue;
    const double position = mapping.PixelOf(double(event.tick) + double(event.fraction));
    m_currentPosition = position;
    if (span.record == latestRecord) m_lastMark = LONGLONG(position + 1.0);
    if (pending) {
      const bool crowded = crowd(before, pending->position) || crowd(pending->position, position);
      DrawMark(dc, span, glyph, pens, *pending, crowded);
      before = pending->position;
      pending.reset();
    }
    if (position - glyph.reach >= double(span.end)) break;
    pending = PendingMark{position, FillColour(m_events.Current())};
  } while (m_events.Advance());
  if (pending) DrawMark(dc, span, glyph, pens, *pending, crowd(before, pending->position));
}

EventDrawer::MarkPens::MarkPens(HDC dc_, COLORREF outline) : dc(dc_) {
  const double scale = std::max(1.0, GetDeviceCaps(dc, LOGPIXELSX) / 96.0);
  const LOGBRUSH grey = {BS_SOLID, kEventLineColour, 0};
  line = GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY
             ? ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &grey, 0, nullptr)
             : ExtCreatePen(PS_GEOMETRIC | PS_DOT, DWORD(scale), &grey, 0, nullptr);
  this->outline = CreatePen(PS_SOLID, 1, outline);
  previousPen = GetCurrentObject(dc, OBJ_PEN);
  previousBrush = GetCurrentObject(dc, OBJ_BRUSH);
}

EventDrawer::MarkPens::~MarkPens() {
  SelectObject(dc, previousPen);
  SelectObject(dc, previousBrush);
  DeleteObject(line);
  DeleteObject(outline);
}

void EventDrawer::DrawMark(HDC dc, const DrawSpan& span, const MarkGlyph& glyph,
                           const MarkPens& pens, const PendingMark& mark, bool crowded) {
  // Read only to know its neighbours: its drawing does not reach into the span.
  if (mark.position + glyph.reach < double(span.first)) return;
  const LONG x = LONG(std::floor(mark.position + 0.5) - double(span.first)) + span.leftColumn;
  const LONG size = glyph.size;
  const LONG top = rect.top + glyph.h - size / 2;
  // A mark that reaches into the span from beside it is drawn whole, not clipped: the columns
  // beside the span show that very mark already (marks lie over everything else in the lane),
  // and a clip would round the circle's outline differently from a paint of a wider span.
  if (crowded) {
    // Marks closer together than a circle is wide would cover the lane and the trace in it:
    // each is a short stroke at the lane's top instead, which a run of them turns into a band.
    SelectObject(dc, pens.outline);
    MoveToEx(dc, x, top, nullptr);
    LineTo(dc, x, top + size);
    return;
  }
  SelectObject(dc, pens.line);
  MoveToEx(dc, x, rect.top, nullptr);
  LineTo(dc, x, rect.bottom);
  const HBRUSH fill = CreateSolidBrush(mark.fill);
  SelectObject(dc, pens.outline);
  const HGDIOBJ previous = SelectObject(dc, fill);
  Ellipse(dc, x - size / 2, top, x - size / 2 + size, top + size);
  SelectObject(dc, previous);
  DeleteObject(fill);
}

}  // namespace PendrelDraw
