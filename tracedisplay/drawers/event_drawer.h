// EventDrawer: the marks of one event channel in its lane. For each event whose mark reaches
// into the span it draws a dotted grey line over the lane's height and a small circle at the
// top, filled in the event's colour, which the host's colour service for the event type
// answers; marks closer together than a circle is wide (a long stretch in few pixels) are short
// strokes at the top instead, which leave the lane's traces readable. Events are read from the host's event enumerator through an event
// cache; the drawer remembers how far the marks of the host's latest record reach. It lives as
// long as the band that holds it.
#pragma once

#include "platform/pendrel/event_colours.h"
#include "platform/pendrel/sweep_overlay.h"
#include "platform/pendrel/trace_data.h"
#include "tracedisplay/drawers/drawer_base.h"
#include "tracedisplay/drawers/event_cache.h"

namespace PendrelDraw {

inline constexpr DWORD kEventDrawerId = 0x402;
// The grey of the mark lines.
inline constexpr COLORREF kEventLineColour = RGB(192, 192, 192);

class EventDrawer final : public DrawerBase {
 public:
  EventDrawer(DWORD ignored, LONG channelIndex, LONG dataKind,
              LONG secondIndex = kNoChannelIndex, LONG secondKind = kNoChannelKind);

  HRESULT Attach(DWORD ignored, IUnknown* source) override;
  HRESULT GetCapabilities(DWORD ignored, DWORD* flags, LONG* leftWidth, LONG* rightWidth,
                          DWORD ignored2) override;
  HRESULT SetTimeRange(LONG laneKind, DWORD ignored, const double* range,
                       IUnknown* source) override;
  HRESULT Refresh(DWORD what) override;
  HRESULT Draw(HDC dc, const DrawSpan* span, DWORD flags) override;
  HRESULT SetChannel(DWORD onlineRecord, VARIANT_BOOL moreData) override;
  HRESULT GetDataRange(LONGLONG start, LONGLONG count, LONGLONG* end) override;
  HRESULT Invalidate(DWORD a, DWORD b) override;
  HRESULT ReleaseSource(DWORD what) override;

  double CurrentPosition() const { return m_currentPosition; }
  LONGLONG LastMark() const { return m_lastMark; }
  IEnumEventEx* Enumerator() const { return m_events.Enumerator(); }

 protected:
  ~EventDrawer() override;
  DrawerBase* MakeCopy() const override;

 private:
  EventDrawer(const EventDrawer& other);

  // A mark's circle on a device: its half height, the side of its box, and how far from its
  // position (in pixels) the mark's drawing reaches.
  struct MarkGlyph {
    int h = 3;
    LONG size = 7;
    LONG reach = 5;
  };
  MarkGlyph GlyphFor(HDC dc) const;
  // The pens of one pass of marks, given back to the device context when it ends.
  struct MarkPens {
    MarkPens(HDC dc, COLORREF outline);
    ~MarkPens();
    MarkPens(const MarkPens&) = delete;
    MarkPens& operator=(const MarkPens&) = delete;
    HDC dc;
    HPEN line;
    HPEN outline;
    HGDIOBJ previousPen;
    HGDIOBJ previousBrush;
  };
  // A mark read and not yet drawn: its pixel and its fill.
  struct PendingMark {
    double position;
    COLORREF fill;
  };
  // The first tick of `record` from `before` pixels left of the span on; false when the span
  // shows none of the record.
  bool StartTick(const DrawSpan& span, LONG before, LONG* tick);
  // Opens an enumerator over the record's events from `tick` when none is kept for it.
  bool EnsureEnumerator(LONG record, LONG tick);
  // Makes the colour service follow the enumerator's event type.
  void FollowEventType();
  void DrawMarks(HDC dc, const DrawSpan& span, const MarkGlyph& glyph);
  // One mark; a crowded one (another mark of its record closer than a circle is wide, but not
  // at the same place) as a short stroke at the lane's top.
  void DrawMark(HDC dc, const DrawSpan& span, const MarkGlyph& glyph, const MarkPens& pens,
                const PendingMark& mark, bool crowded);
  COLORREF FillColour(const void* event);
  COLORREF Contrast(COLORREF colour);

  double m_currentPosition = -1.0;
  LONGLONG m_lastMark = -1;
  IPendrelSweepOverlay* m_overlay = nullptr;
  EventCache m_events;
  LONG m_openedFrom = 0;  // the first tick the kept enumerator reads
  IPendrelEventColours* m_colours = nullptr;
  DWORD m_coloursType = 0;
};

}  // namespace PendrelDraw
