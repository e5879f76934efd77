/*
 * A message that carries a state record, its packed bytes, and an optional held object, together
 * with conversions between such messages and StateMessageParts. StateOfMessage reads the parts
 * out, and NewStateMessage rebuilds a message from them, so a document can keep parts instead of
 * messages. The packed bytes are made once from the record when the message is constructed, and
 * GetData points into them.
 */
#include "host/framework/state_message.h"

#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"
#include "host/framework/host_message.h"

namespace Tarn {

namespace {
constexpr const char* kStateMessageService = "StateMessage";
}

StateMessage::StateMessage(DWORD id, DWORD flags, StateRecord record, IUnknown* object)
    : m_id(id),
      m_flags(flags),
      m_record(std::move(record)),
      m_packed(PackStateRecord(m_record)),
      m_object(Hold(object)) {}

// A document keeps the parts of its state messages, not the messages.
HRESULT StateMessage::Load(IBinInStream*) { return E_NOTIMPL; }
HRESULT StateMessage::Save(IBinOutStream*) { return E_NOTIMPL; }

HRESULT StateMessage::GetTypeId(DWORD* type) {
  if (!type) return E_POINTER;
  *type = m_id;
  return S_OK;
}

DWORD StateMessage::GetMessageId() {
  RecordCall(kStateMessageService, "GetMessageId");
  return m_id;
}

DWORD StateMessage::GetFlags() { return m_flags; }

HRESULT StateMessage::Clone(IMessage** copy) {
  if (!copy) return E_POINTER;
  *copy = nullptr;
  // The copy shares the object by taking a reference of its own, and it copies the record and
  // packs it again.
  return Guarded([&] {
    *copy = new StateMessage(m_id, m_flags, m_record, m_object.get());
    return S_OK;
  });
}

const void* StateMessage::GetData(DWORD* bytes) {
  RecordCall(kStateMessageService, "GetData");
  // The returned pointer stays valid only while this message lives; bytes may be null.
  if (bytes) *bytes = DWORD(m_packed.bytes.size());
  return m_packed.bytes.data();
}

HRESULT StateMessage::SetSender(IMessageHandler* sender) {
  // The sender is not held; it is kept only to compare addresses.
  m_sender = sender;
  return S_OK;
}

HRESULT StateMessage::IsSender(IMessageHandler* sender, BOOL* isSender) {
  // A null sender never matches, even when no sender was set.
  if (!isSender) return E_POINTER;
  *isSender = sender && sender == m_sender ? TRUE : FALSE;
  return S_OK;
}

HRESULT StateMessage::GetTarget(DWORD* type) {
  if (!type) return E_POINTER;
  *type = 0;
  // A state message has no target: 0 with S_FALSE.
  return S_FALSE;
}

std::optional<StateMessageParts> StateOfMessage(IMessage* message) {
  // Only messages of this class have parts; any other message gives nullopt.
  auto* state = dynamic_cast<StateMessage*>(message);
  if (!state) return std::nullopt;
  StateMessageParts parts;
  parts.id = state->GetMessageId();
  parts.flags = state->GetFlags();
  parts.record = state->Record();
  // The object's type and name are filled only when it is a HostMessage; otherwise the defaults of
  // StateMessageParts remain.
  if (auto* object = dynamic_cast<HostMessage*>(state->Object())) {
    parts.objectType = object->GetMessageId();
    parts.objectName = object->Name();
  }
  return parts;
}

IMessage* NewStateMessage(const StateMessageParts& parts) {
  // The local reference is released on return, and the new message keeps the object through its
  // own Hold.
  HeldReference<IMessage> object(NewMessageObject(parts.objectType, parts.objectName));
  return new StateMessage(parts.id, parts.flags, parts.record, object.get());
}

}  // namespace Tarn
