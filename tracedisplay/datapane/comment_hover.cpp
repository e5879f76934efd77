// The host's comments under the mouse: the pane asks the comment drawers of the lane under the
// point which comment's marker lies there, opens that comment's popup and keeps it while the
// mouse stays on the marker, and highlights a marker that is double-clicked.
#include "core/com_ptr.h"
#include "tracedisplay/datapane/data_pane.h"
#include "tracedisplay/drawers/comment_drawer.h"
#include "tracedisplay/timescale/record_time.h"
#include "tracedisplay/timescale/time_label_drawer.h"

namespace PendrelDraw {

bool DataPane::FindComment(POINT point, CommentHit* hit) {
  const ChannelPane* lane = ChannelPaneAt(HitTestPane(point));
  if (!lane || !m_dataView) return false;
  const LONGLONG pixel = PixelAtClientX(point.x);
  if (pixel < 0) return false;
  const HDC dc = GetDC(m_window);
  bool found = false;
  for (IPendrelRecordDrawer* drawer : lane->Drawers()) {
    const auto marks = Quor::QueryFace<IPendrelCommentMarks>(drawer);
    if (marks && marks->CommentAt(dc, pixel, point, hit) == S_OK) {
      found = true;
      break;
    }
  }
  ReleaseDC(m_window, dc);
  return found;
}

Quor::String DataPane::CommentTime(LONG record, LONG tick) {
  PendrelTraceRecordInfo info = {};
  RecordTime time;
  if (!m_dataView || FAILED(m_dataView->GetRecordInformation(record, &info)) ||
      !RecordTimeOf(m_dataView, info, &time)) {
    return Quor::String();
  }
  return TimeLabelText(time.mode, time.startSeconds + double(tick) * info.record.tickPeriod);
}

void DataPane::ShowCommentPopupAt(POINT point) {
  CommentHit hit;
  if (!FindComment(point, &hit)) {
    CloseCommentPopup();
    return;
  }
  Quor::ComPtr<IPendrelCommentEx> comment;
  comment.Attach(hit.comment);
  if (m_commentPopup) {
    Quor::ComPtr<IPendrelComment> shown;
    m_commentPopup->GetComment(Quor::ComPtrOut<IPendrelComment>::Bind(shown));
    const auto shownEx = Quor::QueryFace<IPendrelCommentEx>(shown.Get());
    // The mouse is still on the marker of the comment the popup shows.
    if (shownEx && !comment->IsDifferent(shownEx.Get())) return;
    CloseCommentPopup();
  }
  const Quor::String time = CommentTime(hit.record, hit.tick);
  Quor::ComPtr<IQuorString> timeText;
  timeText.Attach(time.GetInterface());
  comment->ShowPopup(m_window, &hit.drawing, timeText.Get(),
                     Quor::ComPtrOut<ICommentPopupWindow>::Bind(m_commentPopup));
}

void DataPane::CloseCommentPopup() { m_commentPopup.Clear(); }

bool DataPane::HighlightCommentAt(POINT point) {
  CommentHit hit;
  if (!FindComment(point, &hit)) return false;
  Quor::ComPtr<IPendrelCommentEx> comment;
  comment.Attach(hit.comment);
  comment->HighlightMarker(m_window, &hit.drawing, kCommentHighlightMs);
  return true;
}

}  // namespace PendrelDraw
