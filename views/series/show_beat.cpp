#include "views/series/show_beat.h"

#include "analysis/document/document.h"
#include "core/com_ptr.h"
#include "hostframework/comments/show_comment2_msg.h"

namespace Rhyth {

void ShowBeatInHost(Document& document, LONG record, LONG tick) {
  Quor::ComPtr<IMessageHandler> target;
  target.Attach(document.GetSendTarget());
  // The host shows a beat only while the document shows the beats' marks on its trace.
  const bool marksShown = document.GetSettings().source.markersShown != 0;
  ShowComment2Msg::Send(document, target.Get(), document.DataDocument(), record, tick, marksShown);
}

}  // namespace Rhyth
