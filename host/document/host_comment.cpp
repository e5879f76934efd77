/*
 * Implements the reference-counted comment object and the small event object it can point at. A
 * comment keeps a record, an offset, a text and at most one event; its absolute tick is the offset
 * plus the event's tick, or the offset alone without an event. Paint, HitTest and ShowPopup all
 * measure the marker through GetMarkerRect, so what is drawn, what is hit and where a popup
 * anchors agree at any device resolution. SortsAtOrAfter orders comments by record, absolute tick
 * and text, and IsDifferent builds equality from it in both directions.
 */
#include "host/document/host_comment.h"

#include <algorithm>
#include <cmath>

#include "core/core_type_ids.h"
#include "core/quor_string.h"
#include "host/document/comment_popup_window.h"
#include "host/document/host_words.h"
#include "host/framework/call_log.h"
#include "host/framework/host_text.h"
#include "platform/win32/window.h"

namespace PendrelHost {

namespace {

// Service name under which popup openings and highlight requests are written to the call log.
constexpr std::string_view kHostCommentService = "HostComment";
constexpr COLORREF kCommentLineColour = RGB(192, 192, 192);
// Combined with the core types GUID by HostWord to form the word that GetTypeWord and GetEventInfo
// report.
constexpr DWORD kCommentTypeNumber = 18;

// Writes only through a non-null pointer and always returns S_OK, so the getters built on it treat
// a null out pointer as "not wanted" rather than as E_POINTER.
template <class T>
HRESULT SetOut(T* out, T value) {
  if (out) *out = value;
  return S_OK;
}

// Hands out the interface of a string object made from the text; SortsAtOrAfter releases the one
// it receives this way.
IQuorString* CommentTextObject(const std::u16string& text) {
  return Quor::String(text).GetInterface();
}

// max(1, dots per inch / 96): how much larger than on the screen a device draws a marker.
double CommentMarkerScale(HDC dc) { return std::max(1.0, GetDeviceCaps(dc, LOGPIXELSX) / 96.0); }

}  // namespace

// Clears the out pointer first so a refused interface leaves null, and adds a reference only on
// success.
HRESULT CommentEvent::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid != IUnknown::iid && iid != IPendrelCommentEvent::iid) return E_NOINTERFACE;
  *object = static_cast<IPendrelCommentEvent*>(this);
  AddRef();
  return S_OK;
}

ULONG CommentEvent::Release() {
  // The atomic decrement yields the new count in one step; the count starts at 0, so whoever
  // creates the object must AddRef it, as the HostComment constructor does.
  const ULONG count = --m_references;
  if (count == 0) delete this;
  return count;
}

HRESULT CommentEvent::GetTickPosition(LONG* ticks) { return SetOut(ticks, m_tick); }
HRESULT CommentEvent::GetRecord(LONG* record) { return SetOut(record, m_record); }

HostComment* HostComment::Create(LONG record, LONG tick, const std::u16string& text, bool ofEvent) {
  // The count starts at 0; this AddRef is the one reference the caller receives.
  auto* comment = new HostComment(record, tick, text, ofEvent);
  comment->AddRef();
  return comment;
}

// A comment of an event keeps the tick in the event and an offset of 0, while a record comment
// keeps the tick as its offset: record 2, tick 500 gives absolute tick 500 either way.
HostComment::HostComment(LONG record, LONG tick, const std::u16string& text, bool ofEvent)
    : m_record(record),
      m_offset(ofEvent ? 0 : tick),
      m_text(text),
      m_colour(ofEvent ? kEventCommentColour : kRecordCommentColour) {
  if (ofEvent) {
    m_event = new CommentEvent(tick, record);
    // The comment holds this one reference until SetEvent replaces the event or the destructor
    // releases it.
    m_event->AddRef();
  }
}

HostComment::~HostComment() {
  if (m_event) m_event->Release();
}

HRESULT HostComment::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // IUnknown and both comment interfaces all return the IPendrelCommentEx pointer, so every one of
  // them gives the same identity; IQuorComment uses its own base.
  if (iid == IUnknown::iid || iid == IPendrelComment::iid || iid == IPendrelCommentEx::iid) {
    *object = static_cast<IPendrelCommentEx*>(this);
  } else if (iid == IQuorComment::iid) {
    *object = static_cast<IQuorComment*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG HostComment::Release() {
  const ULONG count = --m_references;
  if (count == 0) delete this;
  return count;
}

// Offset 20 with an event at tick 500 gives 520; with no event the tick stays 0 and the result is
// the offset.
LONG HostComment::AbsoluteTick() const {
  LONG tick = 0;
  if (m_event) m_event->GetTickPosition(&tick);
  return m_offset + tick;
}

// Reports the stored, event-relative offset rather than the absolute tick; every out pointer is
// optional, and each call makes a fresh text object.
HRESULT HostComment::GetLocation(CommentRecordOffset* position, DWORD* wordB, DWORD* tag,
                                 IQuorString** text) {
  SetOut(position, CommentRecordOffset{m_record, m_offset});
  SetOut(wordB, m_wordB);
  SetOut(tag, m_tag);
  if (text) *text = CommentTextObject(m_text);
  return S_OK;
}

HRESULT HostComment::GetPosition(CommentOffsetRecord* position) {
  return SetOut(position, CommentOffsetRecord{m_offset, m_record});
}
HRESULT HostComment::GetOffset(LONG* offset) { return SetOut(offset, m_offset); }
// Word A, like the flags, is always reported as 0.
HRESULT HostComment::GetWordA(DWORD* word) { return SetOut(word, DWORD(0)); }
HRESULT HostComment::GetWordB(DWORD* word) { return SetOut(word, m_wordB); }
HRESULT HostComment::GetTag(DWORD* tag) { return SetOut(tag, m_tag); }
HRESULT HostComment::SetTag(DWORD tag) { return m_tag = tag, S_OK; }
// The first argument is ignored.
HRESULT HostComment::SetWordB(DWORD, DWORD word) { return m_wordB = word, S_OK; }
HRESULT HostComment::GetRecordPosition(CommentRecordOffset* position) {
  return SetOut(position, CommentRecordOffset{m_record, m_offset});
}
HRESULT HostComment::GetFlags(DWORD* flags) { return SetOut(flags, DWORD(0)); }
HRESULT HostComment::SetOffset(LONG offset) { return m_offset = offset, S_OK; }
HRESULT HostComment::GetEventTime(LONG* ticks) { return SetOut(ticks, AbsoluteTick()); }

// The new event is referenced before the old one is released, so setting the same event again
// never lets its count reach zero. A null event detaches the comment, after which the unchanged
// offset alone is its absolute tick.
HRESULT HostComment::SetEvent(IPendrelCommentEvent* event) {
  if (event) event->AddRef();
  if (m_event) m_event->Release();
  m_event = event;
  return S_OK;
}

// With no event it writes null and returns S_FALSE; otherwise the caller gets a reference of its
// own.
HRESULT HostComment::GetEvent(IPendrelCommentEvent** event) {
  if (!event) return E_POINTER;
  *event = m_event;
  if (!m_event) return S_FALSE;
  m_event->AddRef();
  return S_OK;
}

HRESULT HostComment::SetText(IAutoQuorString* text) {
  m_text = Tarn::TextOf(text);
  return S_OK;
}

// Returns 1 when this comment sorts at or after the other: by record first, then absolute tick,
// then text compared by code units. Record 1 tick 100 against record 1 tick 200 gives 0; equal
// record and tick with texts "b" and "a" gives 1. A null other counts as earlier.
LONG HostComment::SortsAtOrAfter(IPendrelCommentEx* other) {
  if (!other) return 1;
  // Starts zeroed, which is what gets compared if the other leaves it unwritten.
  CommentOffsetRecord theirs{};
  other->GetAbsolutePosition(&theirs);
  IQuorString* text = nullptr;
  other->GetLocation(nullptr, nullptr, nullptr, &text);
  const std::u16string theirText = Tarn::TextOf(text);
  // Releases the text object GetLocation handed out.
  if (text) text->Release();
  const LONG tick = AbsoluteTick();
  if (m_record != theirs.record) return m_record > theirs.record ? 1 : 0;
  if (tick != theirs.offset) return tick > theirs.offset ? 1 : 0;
  return m_text >= theirText ? 1 : 0;
}

// Returns 0 for the same object, or when each sorts at or after the other, meaning equal record,
// absolute tick and text; event, tag and colour play no part.
LONG HostComment::IsDifferent(IPendrelCommentEx* other) {
  if (!other) return 1;
  if (static_cast<IPendrelCommentEx*>(this) == other) return 0;
  return SortsAtOrAfter(other) && other->SortsAtOrAfter(this) ? 0 : 1;
}

HRESULT HostComment::GetAbsoluteOffset(LONG* offset) { return SetOut(offset, AbsoluteTick()); }

HRESULT HostComment::GetTypeWord(DWORD* type) {
  return SetOut(type, HostWord(Quor::GUID_QuorCoreTypes, kCommentTypeNumber));
}

// Reports the stored fill colour, never the highlighted black.
HRESULT HostComment::GetEventInfo(DWORD* type, COLORREF* colour, DWORD* reserved) {
  GetTypeWord(type);
  SetOut(colour, m_colour);
  return SetOut(reserved, DWORD(0));
}

HRESULT HostComment::GetAbsolutePosition(CommentOffsetRecord* position) {
  // Unlike the other getters, a null pointer here is E_INVALIDARG; the fields go offset first,
  // then record.
  if (!position) return E_INVALIDARG;
  return SetOut(position, CommentOffsetRecord{AbsoluteTick(), m_record});
}

HRESULT HostComment::GetAbsoluteLocation(LONG* offset, DWORD* wordB, DWORD* tag,
                                         IQuorString** text) {
  // The offset is absolute; word B, tag and text come from GetLocation with its position skipped.
  SetOut(offset, AbsoluteTick());
  return GetLocation(nullptr, wordB, tag, text);
}

COLORREF HostComment::GetColour(BOOL highlighted) { return highlighted ? RGB(0, 0, 0) : m_colour; }

// The half-width is floor(3 × scale); at 300 dots per inch the scale is 3.125, the half-width 9,
// and the rectangle 19 pixels square. Right and bottom are exclusive, as GDI uses them.
HRESULT HostComment::GetMarkerRect(HDC dc, POINT point, RECT* rect) {
  if (!rect) return E_POINTER;
  const LONG half = LONG(std::floor(3 * CommentMarkerScale(dc)));
  *rect = {point.x - half, point.y, point.x + 1 + half, point.y + 2 * half + 1};
  return S_OK;
}

// Saves the selected pen and brush, draws the optional line and then the marker, and restores both
// before deleting what it created.
HRESULT HostComment::Paint(HDC dc, const CommentDrawing* drawing) {
  if (!drawing) return E_POINTER;
  const double scale = CommentMarkerScale(dc);
  const HGDIOBJ previousPen = GetCurrentObject(dc, OBJ_PEN);
  const HGDIOBJ previousBrush = GetCurrentObject(dc, OBJ_BRUSH);
  if (drawing->flags & (kCommentDrawLine | kCommentDrawLineToo)) {
    const LOGBRUSH grey = {BS_SOLID, kCommentLineColour, 0};
    // A screen gets a one-pixel cosmetic pen that sets every other pixel; any other device gets a
    // geometric dotted pen as wide as the truncated scale, so 600 dots per inch gives width 6.
    const HPEN line = GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY
                          ? ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &grey, 0, nullptr)
                          : ExtCreatePen(PS_GEOMETRIC | PS_DOT, DWORD(scale), &grey, 0, nullptr);
    // The alternative bottom is used only when its flag is set and it is at least 1; otherwise the
    // line runs to the bottom.
    const bool alternative =
        (drawing->flags & kCommentUseAlternativeBottom) && drawing->alternativeBottom >= 1;
    SelectObject(dc, line);
    MoveToEx(dc, drawing->x, drawing->top, nullptr);
    LineTo(dc, drawing->x, alternative ? drawing->alternativeBottom : drawing->bottom);
    // The pen must be deselected before DeleteObject can free it.
    SelectObject(dc, previousPen);
    DeleteObject(line);
  }
  RECT marker{};
  GetMarkerRect(dc, {drawing->x, drawing->top}, &marker);
  const HBRUSH fill = CreateSolidBrush(GetColour((drawing->flags & kCommentHighlighted) != 0));
  // The stock black pen outlines the marker.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, fill);
  Ellipse(dc, marker.left, marker.top, marker.right, marker.bottom);
  // Restores the previous brush and pen before the fill brush is deleted.
  SelectObject(dc, previousBrush);
  SelectObject(dc, previousPen);
  DeleteObject(fill);
  return S_OK;
}

// Tests against the very rectangle Paint fills: S_OK with the marker part on a hit, otherwise
// S_FALSE with part 0; PtInRect excludes the right and bottom edges.
HRESULT HostComment::HitTest(HDC dc, const CommentDrawing* drawing, POINT point, LONG* part) {
  if (!drawing) return E_POINTER;
  RECT marker{};
  GetMarkerRect(dc, {drawing->x, drawing->top}, &marker);
  const bool hit = PtInRect(&marker, point);
  SetOut(part, hit ? kCommentPartMarker : LONG(0));
  return hit ? S_OK : S_FALSE;
}

HRESULT HostComment::ShowPopup(HWND window, const CommentDrawing* drawing, IQuorString* timeText,
                               ICommentPopupWindow** popup) {
  if (!drawing) return E_POINTER;
  // The marker is measured with the window's own device context, so its scale follows that window,
  // and the context is released before the popup opens.
  const HDC dc = GetDC(window);
  RECT marker{};
  GetMarkerRect(dc, {drawing->x, drawing->top}, &marker);
  ReleaseDC(window, dc);
  return OpenPopup(window, drawing, timeText, popup, &marker);
}

HRESULT HostComment::OpenPopup(HWND window, const CommentDrawing*, IQuorString* timeText,
                               ICommentPopupWindow** popup, const RECT* marker) {
  if (!popup || !marker) return E_POINTER;
  const std::u16string time = Tarn::TextOf(timeText);
  Tarn::RecordCall(kHostCommentService, "ShowPopup",
                   "time=\"" + Tarn::Utf8(time) + "\", text=\"" + Tarn::Utf8(m_text) + "\"");
  // The anchor is the top centre of the marker, by integer division: left 97 and right 104 give x
  // 100. It becomes a screen point only when a window is given.
  POINT anchor{(marker->left + marker->right) / 2, marker->top};
  if (window) ClientToScreen(window, &anchor);
  *popup = new CommentPopupWindow(window, anchor, this, time, m_text);
  return S_OK;
}

HRESULT HostComment::HighlightMarker(HWND, const CommentDrawing* drawing, DWORD durationMs) {
  // Only logs the x position, 0 when there is no drawing, and the duration.
  Tarn::RecordCall(
      kHostCommentService, "HighlightMarker",
      "x=" + std::to_string(drawing ? drawing->x : 0) + ", duration=" + std::to_string(durationMs));
  return S_OK;
}

}  // namespace PendrelHost
