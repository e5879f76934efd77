/*
 * A message the host makes, holding an id, flags, a target type and its own copy of the parameter
 * bytes, which is taken at construction. Modules read the message through its getters, and
 * SetSender and IsSender compare against the handler pointer stored by the last SetSender. Load,
 * Save and GetTypeId return E_NOTIMPL. DescribeMessage formats any message for the call log,
 * adding the target and the bytes only for the host's own messages.
 */
#include "host/framework/host_message.h"

#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"

namespace Tarn {

namespace {
constexpr const char* kHostMessageService = "Message";
}

HostMessage::HostMessage(DWORD id, DWORD flags, const void* parameters, DWORD parameterBytes,
                         DWORD target)
    : m_id(id), m_flags(flags), m_target(target) {
  // A null pointer or a zero size leaves the bytes empty, so GetData then returns null with a size
  // of 0.
  if (parameters && parameterBytes > 0) {
    const auto* bytes = static_cast<const unsigned char*>(parameters);
    // The bytes are copied, so the caller's buffer need not outlive the message.
    m_parameters.assign(bytes, bytes + parameterBytes);
  }
}

// Messages made by the host live only while they are delivered; they are never stored.
HRESULT HostMessage::Load(IBinInStream*) {
  RecordCall(kHostMessageService, "Load");
  return E_NOTIMPL;
}

HRESULT HostMessage::Save(IBinOutStream*) {
  RecordCall(kHostMessageService, "Save");
  return E_NOTIMPL;
}

HRESULT HostMessage::GetTypeId(DWORD* type) {
  RecordCall(kHostMessageService, "GetTypeId");
  // The out value is zeroed even though the call reports E_NOTIMPL.
  if (type) *type = 0;
  return E_NOTIMPL;
}

DWORD HostMessage::GetMessageId() {
  RecordCall(kHostMessageService, "GetMessageId");
  return m_id;
}

DWORD HostMessage::GetFlags() {
  RecordCall(kHostMessageService, "GetFlags");
  return m_flags;
}

HRESULT HostMessage::Clone(IMessage** copy) {
  RecordCall(kHostMessageService, "Clone");
  // The pointer is checked and cleared before Guarded, so it is null on every failing path after
  // this check.
  if (!copy) return E_POINTER;
  *copy = nullptr;
  // The copy starts without a sender: it outlives the delivery that set this one's.
  return Guarded([&] {
    // The constructor copies the bytes again, so the clone and this message share no storage. The
    // target is carried over.
    auto* clone = new HostMessage(m_id, m_flags, m_parameters.data(),
                                  DWORD(m_parameters.size()), m_target);
    // The name is copied as well, but the sender is not.
    clone->SetName(m_name);
    *copy = clone;
    return S_OK;
  });
}

const void* HostMessage::GetData(DWORD* bytes) {
  RecordCall(kHostMessageService, "GetData");
  if (bytes) *bytes = DWORD(m_parameters.size());
  // An empty message yields null rather than a pointer into an empty vector.
  return m_parameters.empty() ? nullptr : m_parameters.data();
}

HRESULT HostMessage::SetSender(IMessageHandler* sender) {
  RecordCall(kHostMessageService, "SetSender", sender ? "sender=set" : "sender=null");
  m_sender = sender;
  return S_OK;
}

HRESULT HostMessage::IsSender(IMessageHandler* sender, BOOL* isSender) {
  RecordCall(kHostMessageService, "IsSender", sender ? "sender=set" : "sender=null");
  // A null sender never matches, even when no sender was set.
  if (!isSender) return E_POINTER;
  *isSender = sender && sender == m_sender ? TRUE : FALSE;
  return S_OK;
}

HRESULT HostMessage::GetTarget(DWORD* type) {
  RecordCall(kHostMessageService, "GetTarget");
  if (!type) return E_POINTER;
  *type = m_target;
  // The target is written in every case, but only S_OK means the kTarnMessageHasTarget flag is
  // set; S_FALSE means the value has no meaning.
  return m_flags & kTarnMessageHasTarget ? S_OK : S_FALSE;
}

std::string HostMessage::Describe() const {
  std::string text = "id=" + HexWord(m_id) + ", flags=" + HexWord(m_flags);
  if (m_flags & kTarnMessageHasTarget) text += ", target=" + HexWord(m_target);
  return text + ", data=" + WordList(m_parameters.data(), DWORD(m_parameters.size()));
}

std::string DescribeMessage(IMessage* message) {
  if (!message) return "message=null";
  // Only the host's own messages expose the target and the bytes; for other messages, only the id
  // and the flags are shown.
  if (auto* own = dynamic_cast<HostMessage*>(message)) return own->Describe();
  return "id=" + HexWord(message->GetMessageId()) + ", flags=" + HexWord(message->GetFlags());
}

IMessage* NewHostMessage(DWORD id, DWORD flags, const void* parameters, DWORD parameterBytes) {
  // No target is passed here, so the constructor's default is used.
  return new HostMessage(id, flags, parameters, parameterBytes);
}

IMessage* NewMessageObject(DWORD type, std::u16string name) {
  // The type becomes the message id, with no flags and no bytes.
  auto* object = new HostMessage(type, 0, nullptr, 0);
  object->SetName(std::move(name));
  return object;
}

}  // namespace Tarn
