/*
 * Implements the show-comment message and the routine that sends it. The message carries no data
 * bytes and names no target type. What it carries is a comment and a position word, which Clone
 * copies along with the sender pointer. Send looks at the source's events at exactly one tick and
 * takes the first. It uses the comment the host keeps for that event, or else builds an event-data
 * comment with the stored text and the event type's colour. It then sends a new message and drops
 * its own reference to it.
 */
#include "hostframework/comments/show_comment2_msg.h"

#include <cstring>
#include <vector>

#include "hostframework/comments/event_data_comment.h"
#include "hostframework/host_services.h"
#include "hostframework/multi_event_iterator.h"
#include "platform/pendrel/event_colours.h"
#include "platform/pendrel/record_channels.h"

ShowComment2Msg::ShowComment2Msg(IPendrelComment* comment, DWORD position, IMessageHandler* sender)
    : m_comment(comment), m_position(position), m_sender(sender) {}

HRESULT ShowComment2Msg::GetTypeId(DWORD* type) {
  if (!type) return E_POINTER;
  *type = kShowComment2MessageId;
  return S_OK;
}

HRESULT ShowComment2Msg::Clone(IMessage** copy) {
  if (!copy) return E_POINTER;
  // The clone points at the same comment object as this message.
  auto* clone = new ShowComment2Msg(m_comment.Get(), m_position, m_sender);
  clone->AddRef();
  *copy = clone;
  return S_OK;
}

const void* ShowComment2Msg::GetData(DWORD* bytes) {
  if (bytes) *bytes = 0;
  return nullptr;
}

HRESULT ShowComment2Msg::SetSender(IMessageHandler* sender) {
  m_sender = sender;
  return S_OK;
}

HRESULT ShowComment2Msg::IsSender(IMessageHandler* sender, BOOL* isSender) {
  if (!isSender) return E_POINTER;
  *isSender = sender == m_sender ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT ShowComment2Msg::GetTarget(DWORD* type) {
  if (type) *type = 0;
  // S_FALSE with zero: this message names no target type.
  return S_FALSE;
}

HRESULT ShowComment2Msg::GetComment(IPendrelComment** comment) {
  if (!comment) return E_POINTER;
  *comment = m_comment.Get();
  // A reference is added for the caller; a null comment gives null and still S_OK.
  if (*comment) (*comment)->AddRef();
  return S_OK;
}

HRESULT ShowComment2Msg::GetPosition(DWORD* position) {
  if (!position) return E_POINTER;
  *position = m_position;
  return S_OK;
}

namespace {

// The colour the host gives events of the type of `events`, for the event record; white when
// it gives none.
COLORREF EventColour(IEnumEventEx* events, const std::vector<BYTE>& record) {
  COLORREF colour = 0xFFFFFF;
  DWORD type = 0;
  ITarnClassRegistry* registry = GetTarnClassRegistry();
  // Each failing step returns white; GetEventColour is asked only after SetEventType answers
  // exactly S_OK.
  if (!events || !registry || FAILED(events->GetEventTypeId(&type))) return colour;
  Quor::ComPtr<IPendrelEventColours> colours;
  registry->CreateObject(kTarnTypeEventColourService, IPendrelEventColours::iid,
                         Quor::ComPtrOut<IPendrelEventColours>::Bind(colours));
  if (colours && colours->SetEventType(type) == S_OK) colours->GetEventColour(record.data(), &colour);
  return colour;
}

}  // namespace

HRESULT ShowComment2Msg::Send(TarnMessageSender& sender, IMessageHandler* target, IUnknown* source,
                              LONG record, LONG offset, bool showComments, DWORD listA,
                              DWORD listB) {
  if (offset == kNoPosition || !showComments) return S_FALSE;
  Quor::ComPtr<IPendrelRecordContents> contents = Quor::QueryFace<IPendrelRecordContents>(source);
  if (!contents) return S_FALSE;
  // The events at the position itself, and no later one.
  QuorEvent::MultiEventIterator walk(contents.Get(), record, listA, listB, offset, true, offset + 1);
  std::vector<BYTE> event;
  // Only the first event found is used; nothing is sent when there is none.
  if (walk.Next(event) != S_OK) return S_FALSE;
  Quor::ComPtr<IEnumEventEx> events;
  DWORD channel = 0;
  walk.GetCurrentSource(Quor::ComPtrOut<IEnumEventEx>::Bind(events), &channel);
  LONG position = 0;
  // The event record begins with its position as a LONG, copied out byte by byte rather than read
  // through a cast pointer.
  std::memcpy(&position, event.data(), sizeof position);
  // The event's own comment when the host keeps one for it; else one made for the event, with
  // the text the host stores with it.
  Quor::ComPtr<IPendrelComment> comment;
  Quor::ComPtr<IQuorString> stored;
  contents->GetEventComment(record, channel, position,
                            Quor::ComPtrOut<IPendrelComment>::Bind(comment),
                            Quor::ComPtrOut<IQuorString>::Bind(stored));
  // Without a kept comment, the one built here sits at the event's record and position and has
  // empty text when the host stores none.
  if (!comment) {
    comment.Attach(PendrelClient::EventDataCommentTP::Create(
        record, position, stored ? Quor::String(stored.Get()) : Quor::String(),
        EventColour(events.Get(), event)));
  }
  // The message has no sender and the fixed position kShowComment2Position, not the event's tick;
  // after sending, only a reference kept by the target keeps it alive.
  auto* message = new ShowComment2Msg(comment.Get(), kShowComment2Position);
  message->AddRef();
  const HRESULT hr = sender.Send(target, message);
  message->Release();
  return hr;
}
