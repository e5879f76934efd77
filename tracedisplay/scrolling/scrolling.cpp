// The data pane's horizontal scrolling: the scroll position (the data pixel at the right edge of
// the visible data), the scroll bar that shows it in 31 bits, and the follow state.
#include <algorithm>
#include <cstdlib>

#include "tracedisplay/datapane/data_pane.h"

namespace PendrelDraw {

namespace {

// The scroll bar takes int positions, so data pixels are divided by a scale that keeps the extent
// below this range in bar units.
constexpr LONGLONG kScrollRange = LONGLONG(1) << 31;
constexpr UINT kScrollInfoMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

}  // namespace

LONGLONG DataPane::DataExtent() {
  LONGLONG extent = 0;
  if (m_dataView) m_dataView->GetDataExtent(&extent);
  return extent;
}

// The scroll position is the data pixel at the right edge of the data area. Example: pane width
// 1000, border 50 and position 5000 put pixel 4500 at client x 450.
LONGLONG DataPane::ClientXOf(LONGLONG pixel) const {
  return (m_paneWidth - BorderWidth()) - m_scrollPosition + pixel;
}

LONGLONG DataPane::PixelAtClientX(LONGLONG x) const {
  return m_scrollPosition - (m_paneWidth - BorderWidth()) + x;
}

// The first pixel stops at 0 when the position is less than a view width; the bounds are set even
// without a view.
bool DataPane::VisiblePixels(LONGLONG* first, LONGLONG* end) {
  *first = std::max<LONGLONG>(m_scrollPosition - DataWidth(), 0);
  *end = m_scrollPosition;
  return m_dataView != nullptr;
}

void DataPane::CallViewHandlers(const std::function<void(double, LONG, double)>& handler) {
  if (!handler) return;
  LONG record = 0, tick = 0;
  double seconds = 0.0;
  // Record and seconds stay zero without a view or a mappable position; seconds is the tick times
  // the record's tick period.
  if (m_dataView && m_dataView->PixelToPosition(m_scrollPosition, &record, &tick) == S_OK) {
    PendrelTraceRecordInfo info{};
    if (SUCCEEDED(m_dataView->GetRecordInformation(record, &info))) {
      seconds = tick * info.record.tickPeriod;
    }
  }
  handler(m_compression.ToDouble(), record, seconds);
}

void DataPane::UpdateScrollBar() {
  if (!m_scrollBar) return;
  const LONGLONG extent = DataExtent();
  const LONGLONG width = DataWidth();
  if (extent > width && m_timeScale->AllowsScrolling()) {
    m_scrollBar->Enable(true);
    // Example: extent 5,000,000,000 gives scale 5,000,000,001 / 2^31 + 1 = 3, so the bar's maximum
    // of about 1.67e9 fits an int. The page step is five eighths of the width in bar units and the
    // line step a sixteenth of that, each at least 1.
    m_scrollScale = LONG((extent + 1) / kScrollRange + 1);
    m_pageStep = std::max<LONG>(LONG((width * 5) / m_scrollScale / 8), 1);
    m_lineStep = std::max<LONG>(m_pageStep / 16, 1);
    // The bar position is the view's left edge: the scroll position minus the width.
    SCROLLINFO info = {sizeof(SCROLLINFO), kScrollInfoMask, 0, int(extent / m_scrollScale),
                       UINT(width / m_scrollScale), int((m_scrollPosition - width) / m_scrollScale),
                       0};
    m_scrollBar->SetScrollInfo(info, true);
  } else {
    // Data that fits, or a scale that forbids scrolling, disables the bar; the notifications below
    // go out either way.
    m_scrollBar->Enable(false);
  }
  if (m_zoomControl) m_zoomControl->SetFollowState(IsFollowing());
  BroadcastEvent(PaneEvent::ViewMoved);
  if (m_callbacks.viewChanged) m_callbacks.viewChanged();
}

void DataPane::OnScroll(WORD code, double amount) {
  if (!m_scrollBar) return;
  // The whole move under the pane lock: the host's online notices move the same scroll
  // position from their own thread, and a paint must see one or the other, never half of each.
  std::lock_guard lock(m_lock);
  m_userScrolled = true;
  if (code == SB_ENDSCROLL) {
    EndScroll(true);
    return;
  }
  SCROLLINFO info = {sizeof(SCROLLINFO), kScrollInfoMask, 0, 0, 0, 0, 0};
  m_scrollBar->GetScrollInfo(info);
  // The largest bar position that still leaves a full view; reaching it turns following on.
  const LONG largest = LONG(info.nMax - DataWidth() / m_scrollScale);
  LONGLONG position = info.nPos;
  switch (code) {
    case SB_LINELEFT: position -= LONGLONG(m_lineStep * amount); break;
    case SB_LINERIGHT: position += LONGLONG(m_lineStep * amount); break;
    case SB_PAGELEFT: position -= LONGLONG(m_pageStep * amount); break;
    case SB_PAGERIGHT: position += LONGLONG(m_pageStep * amount); break;
    case SB_THUMBTRACK: position = info.nTrackPos; break;
    case SB_TOP: position = info.nMin; break;
    case SB_BOTTOM: position = largest; break;
    default: break;
  }
  // When the data is shorter than a view, largest may fall below nMin, and the upper bound is then
  // nMin.
  position = std::clamp<LONGLONG>(position, info.nMin, std::max<LONGLONG>(largest, info.nMin));
  if (position == largest) {
    SetFollowByUser(true, false);
  } else if (m_follow) {
    SetFollowByUser(false, false);
  }
  SCROLLINFO moved = info;
  moved.fMask = SIF_POS;
  moved.nPos = int(position);
  m_scrollBar->SetScrollInfo(moved, code != SB_THUMBTRACK);
  const LONGLONG previous = m_scrollPosition;
  // Converts back to data pixels at the right edge: bar position times scale plus width, capped at
  // the extent.
  m_scrollPosition = std::min(position * m_scrollScale + DataWidth(), DataExtent());
  ScrollBy(previous - m_scrollPosition);
}

void DataPane::ScrollBy(LONGLONG delta) {
  BroadcastEvent(PaneEvent::ScrollBegin);
  DWORD reason = kRedrawLayout;
  // A move wider than the view leaves no shown pixel in view, so everything is redrawn; otherwise
  // the layers shift and only the uncovered columns need drawing.
  if (std::llabs(delta) > DataWidth()) {
    MarkAllForRedraw();
  } else {
    m_timeScale->ShiftLayers(LONG(delta), true);
    for (ChannelPane* pane : m_channelPanes) pane->ShiftLayers(LONG(delta), true);
    reason = AllowsBuffering() ? kRedrawBufferedShift : kRedrawPlainShift;
  }
  // The lanes show the data that has come into view at its own scale; display mode 1 keeps the
  // ranges as they stand.
  if (m_displayMode != 1) AutoScaleVisible();
  BroadcastEvent(PaneEvent::ScrollEnd, LONG_PTR(delta), LONG_PTR(reason));
}

void DataPane::ScrollToTime(LONG tick, LONG record, LONG mode) {
  LONGLONG pixel = 0;
  if (!m_dataView || FAILED(m_dataView->PositionToPixel(record, tick, &pixel))) return;
  const LONGLONG width = DataWidth();
  const LONGLONG x = ClientXOf(pixel);
  if (mode == 0 && x > 0 && x < width) return;
  // Mode 0 scrolls only when the point lies outside the view, and then centres it, as mode 1
  // always does. Mode 2 puts it at client x 0, and any other mode at the data width.
  const LONGLONG target = mode == 0 || mode == 1 ? width / 2 : mode == 2 ? 0 : width;
  const LONGLONG previous = m_scrollPosition;
  m_scrollPosition = (m_paneWidth - BorderWidth()) + pixel - target;
  ClampScrollPosition();
  UpdateScrollBar();
  ScrollBy(previous - m_scrollPosition);
}

void DataPane::ScrollToPosition(LONG tick, LONG record) {
  LONGLONG pixel = 0;
  if (!m_dataView || FAILED(m_dataView->PositionToPixel(record, tick, &pixel))) return;
  const LONGLONG previous = m_scrollPosition;
  // The pixel becomes the view's left edge; the right edge lies one data width beyond it.
  m_scrollPosition = pixel + DataWidth();
  ClampScrollPosition();
  UpdateScrollBar();
  ScrollBy(previous - m_scrollPosition);
}

void DataPane::ScrollToEnd() {
  if (m_callbacks.jumpToEnd) m_callbacks.jumpToEnd();
  // Set before the move, so the SetFollowByUser call below sees no change and sends no
  // followChanged notice.
  m_follow = true;
  const LONGLONG previous = m_scrollPosition;
  m_scrollPosition = DataViewEnd();
  ScrollBy(previous - m_scrollPosition);
  UpdateScrollBar();
  SetFollowByUser(true, true);
}

void DataPane::ClampScrollPosition() {
  // Every call redraws everything and resets the sweep position, even when the position was
  // already in range.
  MarkAllForRedraw();
  m_sweepPosition = DataWidth();
  const LONGLONG extent = DataExtent();
  if (m_scrollPosition > extent) m_scrollPosition = extent;
  // Never less than one data width, so the view starts at pixel 0 or later; with less data than
  // that, the position is the extent.
  if (m_scrollPosition < DataWidth()) m_scrollPosition = std::min<LONGLONG>(DataWidth(), extent);
}

void DataPane::EndScroll(bool notify) {
  m_userScrolled = false;
  if (!notify) return;
  CallViewHandlers(m_callbacks.positionChanged);
  CallViewHandlers(m_callbacks.viewMoved);
  if (m_callbacks.viewChanged) m_callbacks.viewChanged();
}

HRESULT DataPane::GetVisibleRange(RecordPositionRange* range) {
  if (!m_dataView) return E_POINTER;
  if (!range) return E_POINTER;
  const HRESULT first = m_dataView->PixelToPosition(m_scrollPosition - DataWidth(),
                                                    &range->startRecord, &range->startOffset);
  const HRESULT second =
      m_dataView->PixelToPosition(m_scrollPosition, &range->endRecord, &range->endOffset);
  // Both conversions run first. No data, or a start not before the end, gives S_FALSE; otherwise
  // the first result is returned when it failed, else the second.
  if (DataExtent() == 0) return S_FALSE;
  const bool before = range->startRecord < range->endRecord ||
                      (range->startRecord == range->endRecord && range->startOffset < range->endOffset);
  if (!before) return S_FALSE;
  return first == S_OK ? second : first;
}

void DataPane::PlaceScrollControls() {
  const int zoomHeight = m_zoomControl ? m_zoomControl->PreferredHeight() : 0;
  const int zoomWidth = m_zoomControl ? m_zoomControl->Width() : 0;
  const int x0 = m_paneRect.left + BorderWidth();
  const int y = m_paneRect.top + m_paneHeight + 1;
  const int width = DataWidth();
  if (m_scrollBar) m_scrollBar->Place(x0, y, std::max(width - zoomWidth, 0), zoomHeight);
  if (m_zoomControl) m_zoomControl->Place(x0 + std::max(width - zoomWidth, 0), y, zoomWidth, zoomHeight);
}

void DataPane::SetFollow(bool follow, bool notify) {
  if (notify && follow != m_follow && m_callbacks.followChanged) m_callbacks.followChanged(follow);
  m_follow = follow;
}

void DataPane::SetFollowByUser(bool follow, bool notify) {
  if (follow != m_follow) SetFollow(follow, notify);
  if (m_zoomControl) m_zoomControl->SetFollowState(IsFollowing());
}

}  // namespace PendrelDraw
