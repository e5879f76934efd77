/*
 * Works out, when a band's paint begins, one column span that covers every dirty buffered layer
 * clipped to the band, and fills chosen columns of the band with a solid colour.
 */
#include "tracedisplay/panes/dirty_spans.h"

#include <algorithm>

namespace PendrelDraw {

DirtySpans::DirtySpans(const ChildPaneBase& band) {
  bool found = false;
  for (int i = 0; i < kLayerCount; ++i) {
    const Layer& layer = band.LayerAt(i);
    if (!layer.IsBuffered() || !(layer.flags & kLayerDirty) || IsRectEmpty(&layer.dirty)) continue;
    // Only the band's own columns can be drawn.
    const LONG from = std::max(layer.dirty.left, band.rect.left);
    const LONG to = std::min(layer.dirty.right, band.rect.right);
    if (from >= to) continue;
    // The first clipped span sets both ends and later ones only widen them, so [10,20) and [40,50)
    // give [10,50), gap included.
    m_from = found ? std::min(m_from, from) : from;
    m_to = found ? std::max(m_to, to) : to;
    found = true;
  }
}

void FillBandColumns(HDC dc, const ChildPaneBase& band, LONG from, LONG to, COLORREF colour) {
  const RECT fill = {std::max(from, band.rect.left), band.rect.top, std::min(to, band.rect.right),
                     band.rect.bottom};
  if (IsRectEmpty(&fill)) return;
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &fill, brush);
  DeleteObject(brush);
}

}  // namespace PendrelDraw
