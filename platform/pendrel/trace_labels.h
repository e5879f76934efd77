// The host's value labels of a trace display lane whose channel the host shows with a pane value:
// a label service, made per lane through the class registry, keeps the lane's value scale, lays
// its labels out and draws them beside a record's start; a data view takes the layout the lanes
// need for them. The drawer that makes a label service holds it for its own life.
#pragma once

#include "core/iquor_string.h"
#include "platform/win32/gdi.h"
#include "platform/win32/unknown.h"

// Host object type of a label service.
constexpr DWORD kTarnTypeLabelService = 0x80000031;

struct IPendrelLabelService : IUnknown {
  PLATFORM_INTERFACE_ID("6e1c9b4a-2f83-47d0-9a65-d3b0c8e71f24");
  using Base = IUnknown;
  // Widens `width` (pixels) to hold the labels on `dc` (null: the screen) with `margin` pixels
  // to spare; a width already wide enough stays.
  virtual HRESULT AdjustLabelWidth(LONG margin, DWORD reserved, HDC dc, LONG* width) = 0;
  // The lane the labels are for: its pane value, the scale (gain, offset) that puts a value v on
  // row floor((v + offset) x gain), its height in rows and the unit of the values.
  virtual HRESULT SetScale(DWORD paneValue, const double* scale, LONG laneHeight,
                           IQuorString* unit) = 0;
  // The scale whose ticks the labels stand at, with one reference: an IPendrelAxisAdjuster over
  // the values the lane shows.
  virtual HRESULT GetScale(IUnknown** scale) = 0;
  // Draws the labels into `rect` of `dc`, each at its row; `attributeDc` is the attribute
  // context of a print preview, else null.
  virtual HRESULT DrawLabel(HDC dc, const RECT* rect, HDC attributeDc) = 0;

 protected:
  ~IPendrelLabelService() = default;
};

// The layout face of a data view, reached by QueryInterface: a lane's drawers set the room their
// labels take.
struct IPendrelTraceLayout : IUnknown {
  PLATFORM_INTERFACE_ID("b4d27e95-0c6a-4f13-8e29-5a71f3c0d8b6");
  using Base = IUnknown;
  virtual HRESULT SetLayoutParameter(DWORD id, LONG value) = 0;

 protected:
  ~IPendrelTraceLayout() = default;
};
