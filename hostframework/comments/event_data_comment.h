// PendrelClient::EventDataCommentTP: the comment that stands for an event of a recording, made
// when a view asks the host to show that event: it sits at the event's own record and tick
// (which every position operation answers, not an offset from an event object), carries the
// text stored for the event, and is drawn in the colour of the event's type. Reference counted;
// the message that carries it and the host hold it.
#pragma once

#include "hostframework/comments/pendrel_comment_base.h"

namespace PendrelClient {

class EventDataCommentTP final : public EventCommentBase {
 public:
  // One reference for the caller.
  static EventDataCommentTP* Create(LONG record, LONG offset, const Quor::String& text,
                                    COLORREF colour);

  HRESULT GetLocation(CommentRecordOffset* position, DWORD* wordB, DWORD* tag,
                      IQuorString** text) override;
  // The relative forms have no meaning here: E_NOTIMPL.
  HRESULT GetPosition(CommentOffsetRecord* position) override;
  HRESULT GetOffset(LONG* offset) override;
  HRESULT GetRecordPosition(CommentRecordOffset* position) override;
  // Its own offset and {offset, record}; E_INVALIDARG on a null pointer.
  HRESULT GetAbsoluteOffset(LONG* offset) override;
  HRESULT GetAbsolutePosition(CommentOffsetRecord* position) override;
  HRESULT GetAbsoluteLocation(LONG* offset, DWORD* wordB, DWORD* tag, IQuorString** text) override;

 private:
  EventDataCommentTP(LONG record, LONG offset, const Quor::String& text, COLORREF colour);
  ~EventDataCommentTP() override = default;

  CommentOffsetRecord m_at;
};

}  // namespace PendrelClient
