// The record walk of a paint: for the time scale and then every channel pane, the records of the
// host document that cover the columns the band must draw, or reach into them, one span each
// with the flags of its record. A band draws them layer by layer, so that a record's start marks,
// which lie over the end of the record before, stay under that record's trace. Buffered bands
// draw into their layer images only where they are dirty.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/com_ptr.h"
#include "platform/pendrel/trace_sampling.h"
#include "tracedisplay/datapane/data_pane.h"
#include "tracedisplay/panes/dirty_spans.h"

namespace PendrelDraw {

namespace {

// Record draw flags.
constexpr DWORD kSegmentSampled = 0x80000000;
constexpr DWORD kSegmentSettled = 0x08000000;
constexpr DWORD kSegmentAlways = 0x02000000;
constexpr DWORD kSegmentBuffered = 0x04000000;
constexpr DWORD kSegmentNewRange = 0x00400000;

}  // namespace

std::vector<ChildPaneBase*> DataPane::Bands() const {
  std::vector<ChildPaneBase*> bands;
  bands.reserve(m_channelPanes.size() + 1);
  bands.push_back(m_timeScale);
  bands.insert(bands.end(), m_channelPanes.begin(), m_channelPanes.end());
  return bands;
}

LONG DataPane::SampledRecord() {
  LONG record = kRecordEndOffset;
  if (!m_online) return record;
  if (const auto sampling = Quor::QueryFace<IPendrelTraceSampling>(m_dataView)) {
    if (sampling->GetSampledRecord(&record) != S_OK) record = kRecordEndOffset;
  }
  return record;
}

DWORD DataPane::SegmentFlags(LONG record, LONG sampled) const {
  DWORD flags = (record == sampled ? kSegmentSampled : kSegmentSettled) | kSegmentAlways;
  if (AllowsBuffering()) flags |= kSegmentBuffered;
  return flags | m_extraDrawFlags;
}

void DataPane::DrawRecords(HDC dc, DWORD, const RECT& rect, LONG xFrom, LONG xTo) {
  if (IsRectEmpty(&rect)) return;
  // Columns left of the data start show no record: the walk starts at pixel 0.
  const LONGLONG first = std::max<LONGLONG>(PixelAtClientX(xFrom), 0);
  LONG record = kRecordEndOffset, tick = 0;
  if (m_channelPanes.empty() || !m_dataView ||
      m_dataView->PixelToPosition(first, &record, &tick) != S_OK) {
    PaintWithoutData(dc);
    return;
  }
  const LONG sampled = SampledRecord();
  for (ChildPaneBase* band : Bands()) {
    // A buffered band draws its dirty columns; one drawn on the window, those asked for.
    LONG from = xFrom, to = xTo;
    if (AllowsBuffering()) {
      const DirtySpans dirt(*band);
      from = dirt.From();
      to = dirt.To();
    }
    if (from < to) DrawBand(dc, *band, rect, {from, to}, sampled);
    FinishBand(*band, sampled);
  }
}

std::vector<RecordSpan> DataPane::BandSpans(HDC dc, ChildPaneBase& band, const RECT& clip,
                                            std::pair<LONG, LONG> columns, LONG sampled,
                                            std::pair<LONG, LONG>* drawn) {
  *drawn = {columns.first, columns.first};
  // Whatever reaches into the columns is drawn: the drawings of the data beside them (the band's
  // margins) and the start marks of the records that begin right of them.
  band.MeasureMargins(true);
  const LONG marks = band.StartMarkWidth();
  const LONGLONG first = std::max<LONGLONG>(PixelAtClientX(columns.first) - band.leftMargin, 0);
  const LONGLONG end = PixelAtClientX(columns.second) + std::max(band.rightMargin, marks);
  LONG record = kRecordEndOffset, tick = 0;
  if (m_dataView->PixelToPosition(first, &record, &tick) != S_OK) return {};
  std::vector<RecordSpan> spans;
  LONGLONG reached = first;
  for (;;) {
    PendrelTraceRecordInfo info{};
    info.record.startTime = -1.0;
    if (FAILED(m_dataView->GetRecordInformation(record, &info)) || info.firstPixel >= end) break;
    // A record that begins inside the walk is given the columns of its start marks too.
    const LONGLONG from = std::max(first, info.firstPixel - marks);
    const LONGLONG to = std::min(end, info.endPixel);
    if (info.firstPixel < to) {
      const DrawSpan span = {from, to, from - info.firstPixel, record, LONG(ClientXOf(from)), clip,
                             TimeGridOf(dc, info)};
      spans.push_back({span, SegmentFlags(record, sampled)});
      reached = to;
    }
    LONG next = kRecordEndOffset;
    if (to >= end || m_dataView->GetNextRecord(record, &next) != S_OK) break;
    record = next;
  }
  *drawn = {LONG(ClientXOf(first)), LONG(ClientXOf(reached))};
  return spans;
}

void DataPane::DrawBand(HDC dc, ChildPaneBase& band, const RECT& clip, std::pair<LONG, LONG> columns,
                        LONG sampled) {
  std::pair<LONG, LONG> drawn;
  const std::vector<RecordSpan> spans = BandSpans(dc, band, clip, columns, sampled, &drawn);
  // Where no record lies, or nothing of the band's draws a background, the pane's shows.
  const COLORREF background = ShownBackground();
  const DWORD flags = AllowsBuffering() ? kSegmentBuffered : 0;
  if (!band.LayerAt(0).HasDrawers()) {
    band.FillColumns(dc, columns.first, columns.second, background, flags);
  } else {
    band.FillColumns(dc, columns.first, drawn.first, background, flags);
    band.FillColumns(dc, std::max(drawn.first, drawn.second), columns.second, background, flags);
  }
  band.DrawLayers(dc, spans, 0xFF, columns.first, columns.second);
}

void DataPane::FinishBand(ChildPaneBase& band, LONG sampled) {
  for (int i = 0; i < kLayerCount; ++i) {
    Layer& layer = band.LayerAt(i);
    if (AllowsBuffering() && layer.IsBuffered()) layer.MarkClean();
    band.LaneAt(i).flags &= ~kLaneWholeRedraw;
  }
  // A settled record's drawers need not keep their data cursors.
  if (sampled == kRecordEndOffset) {
    for (IPendrelRecordDrawer* drawer : band.Drawers()) drawer->ReleaseSource(0);
  }
}

void DataPane::RedrawLane(LONG lane, bool keepRange, DWORD flags, HDC dc, LONG pane, bool reset) {
  std::lock_guard lock(m_lock);
  LONGLONG first = 0, end = 0;
  VisiblePixels(&first, &end);
  const bool buffered = AllowsBuffering();
  if (!dc && buffered) flags |= kSegmentBuffered;
  if (!keepRange) flags |= kSegmentNewRange;
  if (lane == 0) {
    if (!dc || !buffered) return;
    if (pane == -1) {
      DrawSweepLine(dc);
    } else if (ChannelPane* channelPane = ChannelPaneAt(pane)) {
      channelPane->Paint(dc, SweepColumn(), SweepEmphasised());
    }
    return;
  }
  LONG record = kRecordEndOffset, tick = 0;
  if (!m_dataView || m_dataView->PixelToPosition(first, &record, &tick) != S_OK) return;
  PendrelTraceRecordInfo info{};
  info.record.startTime = -1.0;
  if (FAILED(m_dataView->GetRecordInformation(record, &info))) return;
  const DrawSpan span = {first, std::min(end, info.endPixel), first - info.firstPixel, record,
                         LONG(ClientXOf(first)),
                         {BorderWidth(), 0, m_paneWidth - BorderWidth(), m_paneHeight},
                         TimeGridOf(dc, info)};
  std::vector<ChannelPane*> panes;
  if (pane == -1) {
    panes = m_channelPanes;
  } else if (ChannelPane* channelPane = ChannelPaneAt(pane)) {
    panes.push_back(channelPane);
  }
  for (ChannelPane* channelPane : panes) RedrawBandLane(*channelPane, lane, span, flags, dc, reset);
}

void DataPane::RedrawBandLane(ChildPaneBase& band, LONG lane, const DrawSpan& span, DWORD flags,
                              HDC dc, bool reset) {
  if (lane < 0 || lane >= kLayerCount) return;
  LaneRecord& record = band.LaneAt(lane);
  record.spanFrom = span.first;
  record.spanTo = span.end;
  if (reset) record.flags = (record.flags & ~kLanePartialValid) | kLaneWholeRedraw;
  const LONG to = LONG(span.leftColumn + (span.end - span.first));
  band.InvalidateSpan(span.leftColumn, to, lane, lane + 1, false);
  const Layer& composite = band.LayerAt(0);
  const HDC target = dc ? dc : composite.image ? composite.image->Dc() : nullptr;
  if (!target) return;
  band.DrawLayers(target, span, DWORD(1) << lane, flags);
  if (dc && AllowsBuffering()) band.Paint(dc, 0, false);
}

}  // namespace PendrelDraw
