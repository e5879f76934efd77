/*
 * Implements the event comment whose place is stored as an absolute {offset, record} pair. The
 * absolute queries answer from that pair, and the relative ones return E_NOTIMPL. The two location
 * queries take the base class's other fields but give this pair as the position.
 */
#include "hostframework/comments/event_data_comment.h"

namespace PendrelClient {

EventDataCommentTP* EventDataCommentTP::Create(LONG record, LONG offset, const Quor::String& text,
                                               COLORREF colour) {
  auto* comment = new EventDataCommentTP(record, offset, text, colour);
  comment->AddRef();
  return comment;
}

EventDataCommentTP::EventDataCommentTP(LONG record, LONG offset, const Quor::String& text,
                                       COLORREF colour)
    : EventCommentBase(0, 0, record, offset, text), m_at{offset, record} {
  m_colour = colour;
}

HRESULT EventDataCommentTP::GetLocation(CommentRecordOffset* position, DWORD* wordB, DWORD* tag,
                                        IQuorString** text) {
  // The base is given a null position, so it fills only the other fields; its result is still
  // returned unchanged.
  const HRESULT hr = PendrelCommentBase::GetLocation(nullptr, wordB, tag, text);
  if (position) *position = {m_at.record, m_at.offset};
  return hr;
}

HRESULT EventDataCommentTP::GetPosition(CommentOffsetRecord*) { return E_NOTIMPL; }

HRESULT EventDataCommentTP::GetOffset(LONG*) { return E_NOTIMPL; }

HRESULT EventDataCommentTP::GetRecordPosition(CommentRecordOffset*) { return E_NOTIMPL; }

HRESULT EventDataCommentTP::GetAbsoluteOffset(LONG* offset) {
  if (!offset) return E_INVALIDARG;
  *offset = m_at.offset;
  return S_OK;
}

HRESULT EventDataCommentTP::GetAbsolutePosition(CommentOffsetRecord* position) {
  if (!position) return E_INVALIDARG;
  *position = m_at;
  return S_OK;
}

HRESULT EventDataCommentTP::GetAbsoluteLocation(LONG* offset, DWORD* wordB, DWORD* tag,
                                                IQuorString** text) {
  // As in GetLocation, the base writes no offset; this object's own absolute offset is written
  // even when the base call fails.
  const HRESULT hr = PendrelCommentBase::GetAbsoluteLocation(nullptr, wordB, tag, text);
  if (offset) *offset = m_at.offset;
  return hr;
}

}  // namespace PendrelClient
