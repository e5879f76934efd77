// Where a record's ticks lie on a data pane's pixel axis, from the pane's data view: the
// record's first pixel and the pixels per tick at the view's compression. Drawers that place
// marks at ticks (events, comments) share it.
#pragma once

#include "platform/pendrel/trace_data.h"

namespace PendrelDraw {

struct TickMapping {
  LONGLONG firstPixel;
  double pixelsPerTick;
  double PixelOf(double tick) const { return double(firstPixel) + tick * pixelsPerTick; }
};

// False without a view, a record the view knows, or a compression.
inline bool MappingOf(IPendrelTraceDataView* view, LONG record, TickMapping* mapping,
                      PendrelTraceRecordInfo* info) {
  LONGLONG ticks = 0, pixels = 0;
  if (!view || FAILED(view->GetRecordInformation(record, info)) ||
      FAILED(view->GetCompression(&ticks, &pixels)) || ticks <= 0 || pixels <= 0)
    return false;
  *mapping = {info->firstPixel, double(pixels) / double(ticks)};
  return true;
}

}  // namespace PendrelDraw
