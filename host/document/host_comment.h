// The stand-in host's comment on a recording: a text at a tick of a record, standing alone or
// attached to an event, drawn on traces as a dotted line with a round marker at its top. The
// host makes one whenever a module asks for a comment; it holds its text, place and event and
// lives as long as its last reference.
#pragma once

#include <atomic>
#include <string>

#include "platform/pendrel/comments.h"

namespace PendrelHost {

// The event a comment belongs to: its tick and its record.
class CommentEvent final : public IPendrelCommentEvent {
 public:
  CommentEvent(LONG tick, LONG record) : m_tick(tick), m_record(record) {}
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override;
  HRESULT GetTickPosition(LONG* ticks) override;
  HRESULT GetRecord(LONG* record) override;

 private:
  ~CommentEvent() = default;
  LONG m_tick;
  LONG m_record;
  std::atomic<ULONG> m_references{0};
};

class HostComment final : public IPendrelCommentEx, public IQuorComment {
 public:
  // One reference for the caller. A comment of an event sits at the event: its offset is 0.
  static HostComment* Create(LONG record, LONG tick, const std::u16string& text, bool ofEvent);

  // The fill of a comment's marker: pale yellow, an event's comment pale blue.
  static constexpr COLORREF kRecordCommentColour = RGB(255, 244, 160);
  static constexpr COLORREF kEventCommentColour = RGB(176, 214, 255);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override;

  HRESULT GetLocation(CommentRecordOffset* position, DWORD* wordB, DWORD* tag,
                      IQuorString** text) override;
  HRESULT GetPosition(CommentOffsetRecord* position) override;
  HRESULT GetOffset(LONG* offset) override;
  HRESULT GetWordA(DWORD* word) override;
  HRESULT GetWordB(DWORD* word) override;
  // The line (with kCommentDrawLine or kCommentDrawLineToo) and the marker at (x, top).
  HRESULT Paint(HDC dc, const CommentDrawing* drawing) override;
  HRESULT HitTest(HDC dc, const CommentDrawing* drawing, POINT point, LONG* part) override;
  // A popup above the marker with the time and the text; the caller releases it to close it.
  HRESULT ShowPopup(HWND window, const CommentDrawing* drawing, IQuorString* timeText,
                    ICommentPopupWindow** popup) override;
  // Logged; the host draws no animation.
  HRESULT HighlightMarker(HWND window, const CommentDrawing* drawing, DWORD durationMs) override;
  HRESULT GetTag(DWORD* tag) override;
  HRESULT SetTag(DWORD tag) override;
  HRESULT SetWordB(DWORD unused, DWORD word) override;
  HRESULT GetRecordPosition(CommentRecordOffset* position) override;
  HRESULT SetEvent(IPendrelCommentEvent* event) override;
  HRESULT GetEvent(IPendrelCommentEvent** event) override;
  HRESULT GetEventTime(LONG* ticks) override;
  HRESULT SetText(IAutoQuorString* text) override;
  HRESULT GetFlags(DWORD* flags) override;
  HRESULT Reserved21() override { return E_FAIL; }
  HRESULT Reserved22() override { return E_FAIL; }
  HRESULT Reserved23() override { return E_FAIL; }

  // Ordered by record, tick and text.
  LONG SortsAtOrAfter(IPendrelCommentEx* other) override;
  LONG IsDifferent(IPendrelCommentEx* other) override;
  HRESULT GetAbsoluteOffset(LONG* offset) override;
  HRESULT SetOffset(LONG offset) override;
  HRESULT GetTypeWord(DWORD* type) override;
  HRESULT GetEventInfo(DWORD* type, COLORREF* colour, DWORD* reserved) override;
  HRESULT GetAbsolutePosition(CommentOffsetRecord* position) override;
  HRESULT OpenPopup(HWND window, const CommentDrawing* drawing, IQuorString* timeText,
                    ICommentPopupWindow** popup, const RECT* marker) override;
  HRESULT AnimateZoomRect(HWND, const RECT*, const RECT*, DWORD) override { return S_OK; }
  HRESULT AnimateZoomEllipse(HWND, const RECT*, const RECT*, DWORD) override { return S_OK; }
  HRESULT AnimateZoom(HWND, LONG, const RECT*, const RECT*, DWORD) override { return S_OK; }
  COLORREF GetColour(BOOL highlighted) override;
  HRESULT MarkerRect(HDC dc, POINT point, RECT* rect) override {
    return GetMarkerRect(dc, point, rect);
  }
  // Seven pixels square at 96 dots per inch, its top centre at the point.
  HRESULT GetMarkerRect(HDC dc, POINT point, RECT* rect) override;

  // IQuorComment
  HRESULT GetAbsoluteLocation(LONG* offset, DWORD* wordB, DWORD* tag, IQuorString** text) override;

 private:
  HostComment(LONG record, LONG tick, const std::u16string& text, bool ofEvent);
  ~HostComment();
  LONG AbsoluteTick() const;

  LONG m_record;
  LONG m_offset;  // from the event when there is one, else from the record's start
  std::u16string m_text;
  IPendrelCommentEvent* m_event = nullptr;
  COLORREF m_colour;
  DWORD m_tag = 0;
  DWORD m_wordB = 0;
  std::atomic<ULONG> m_references{0};
};

}  // namespace PendrelHost
