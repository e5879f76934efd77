/*
 * Draws the host's comments on a record as markers and finds which marker lies under a point. Both
 * paths go through ForEachComment, which maps the record's ticks to pixels, asks the record
 * contents for the comment list from the first tick the pixel range can hold, and walks it in tick
 * order. Draw widens its span by the marker's reach. CommentAt widens the point the same way and
 * collects the records that reach could touch.
 */
#include "tracedisplay/drawers/comment_drawer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/com_ptr.h"
#include "platform/pendrel/record_channels.h"
#include "tracedisplay/drawers/tick_mapping.h"

namespace PendrelDraw {

namespace {

// How far a comment's drawing reaches either side of its pixel: the marker's half width and
// its outline.
LONG MarkerReach(HDC dc) {
  // Scale is the DC's horizontal DPI over 96, never below 1: at 96 DPI the reach is 3 + 1 = 4; at
  // 144 DPI it is floor(4.5) + 1 = 5.
  const double scale = std::max(1.0, GetDeviceCaps(dc, LOGPIXELSX) / 96.0);
  return LONG(std::floor(3 * scale)) + 1;
}

}  // namespace

CommentDrawer::CommentDrawer()
    : DrawerBase(DrawerBaseInit(0x1000, kNoChannelIndex, 0, kCommentDrawerId)) {}

DrawerBase* CommentDrawer::MakeCopy() const {
  auto* copy = new CommentDrawer();
  // Only the DrawerBaseInit part is copied; the drawer keeps no state of its own.
  static_cast<DrawerBaseInit&>(*copy) = *this;
  return copy;
}

HRESULT CommentDrawer::QueryInterface(REFIID iid, void** object) {
  if (iid != IPendrelCommentMarks::iid) return DrawerBase::QueryInterface(iid, object);
  if (!object) return E_POINTER;
  *object = static_cast<IPendrelCommentMarks*>(this);
  // The caller receives its own reference to the comment-marks interface.
  AddRef();
  return S_OK;
}

HRESULT CommentDrawer::GetCapabilities(DWORD, DWORD* flags, LONG* leftWidth, LONG* rightWidth,
                                       DWORD) {
  if (flags) *flags = 0x40000000;
  if (leftWidth) *leftWidth = 10;
  if (rightWidth) *rightWidth = 10;
  return S_OK;
}

HRESULT CommentDrawer::SetTimeRange(LONG, DWORD, const double*, IUnknown*) { return S_OK; }

template <class Each>
void CommentDrawer::ForEachComment(LONG record, LONGLONG first, LONGLONG end, Each each) {
  const auto view = Quor::QueryFace<IPendrelTraceDataView>(Source());
  const auto contents = Quor::QueryFace<IPendrelRecordContents>(RecordData());
  TickMapping mapping = {};
  PendrelTraceRecordInfo info = {};
  // A range that ends at or before the record's first pixel holds none of its comments.
  if (!contents || !MappingOf(view.Get(), record, &mapping, &info) || end <= info.firstPixel)
    return;
  // Pixel offset over pixels per tick, floored: 25 pixels in at 2 pixels per tick starts the list
  // at tick 12. A range that begins before the record gives a negative tick.
  const double fromTick = std::floor(double(first - info.firstPixel) / mapping.pixelsPerTick);
  Quor::ComPtr<IPendrelCommentList> comments;
  contents->GetComments(record, Quor::ComPtrOut<IPendrelCommentList>::Bind(comments));
  if (!comments) return;
  // Clamping sends a negative tick to 0 and keeps the bound within LONG.
  const LONG bound = LONG(std::clamp(fromTick, 0.0, double(kRecordEndOffset)));
  LONG tick = 0;
  while (comments->NextComment(FALSE, bound, &tick) == S_OK) {
    const LONGLONG pixel = LONGLONG(std::floor(mapping.PixelOf(double(tick)) + 0.5));
    // Comments come in tick order, so the first one at or past the end ends the walk; earlier ones
    // before `first` are only skipped.
    if (pixel >= end) break;
    if (pixel < first) continue;
    Quor::ComPtr<IPendrelComment> comment;
    comments->GetComment(Quor::ComPtrOut<IPendrelComment>::Bind(comment));
    const auto extended = Quor::QueryFace<IPendrelCommentEx>(comment.Get());
    // A comment without the extended interface is passed over without stopping the walk.
    if (extended && !each(extended.Get(), tick, pixel)) break;
  }
}

HRESULT CommentDrawer::Draw(HDC dc, const DrawSpan* span, DWORD) {
  if (!span) return E_POINTER;
  // A marker that reaches into the span from beside it is drawn whole.
  const LONG reach = MarkerReach(dc);
  ForEachComment(span->record, span->first - reach, span->end + reach,
                 [&](IPendrelCommentEx* comment, LONG, LONGLONG pixel) {
                   // The column is the comment pixel's offset from the span start, added to the
                   // span's left column.
                   const CommentDrawing drawing = {LONG(pixel - span->first) + span->leftColumn,
                                                   rect.top, rect.bottom, 0, kCommentDrawLine};
                   comment->Paint(dc, &drawing);
                   return true;
                 });
  return S_OK;
}

HRESULT CommentDrawer::CommentAt(HDC dc, LONGLONG pixel, POINT point, CommentHit* hit) {
  if (!hit) return E_POINTER;
  *hit = {};
  const auto view = Quor::QueryFace<IPendrelTraceDataView>(Source());
  if (!view) return S_FALSE;
  const LONG reach = MarkerReach(dc);
  // The records whose comments could reach the point.
  std::set<LONG> records;
  // A marker within reach of the point may belong to a neighbouring record; the set drops
  // duplicates, and negative pixels are clamped to 0.
  for (const LONGLONG at : {pixel - reach, pixel, pixel + reach}) {
    LONG record = 0, tick = 0;
    if (view->PixelToPosition(std::max<LONGLONG>(at, 0), &record, &tick) == S_OK)
      records.insert(record);
  }
  for (const LONG record : records) {
    // The end is one past pixel + reach, so a marker exactly reach pixels right of the point still
    // counts.
    ForEachComment(record, pixel - reach, pixel + reach + 1,
                   [&](IPendrelCommentEx* comment, LONG tick, LONGLONG at) {
                     const CommentDrawing drawing = {LONG(point.x + (at - pixel)), rect.top,
                                                     rect.bottom, 0, kCommentDrawLine};
                     LONG part = 0;
                     if (comment->HitTest(dc, &drawing, point, &part) != S_OK) return true;
                     // The hit holds a reference for the caller; returning false stops the walk.
                     comment->AddRef();
                     *hit = {comment, drawing, record, tick};
                     return false;
                   });
    // Records are tried in ascending order, and the first one that yields a hit wins.
    if (hit->comment) return S_OK;
  }
  return S_FALSE;
}

}  // namespace PendrelDraw
