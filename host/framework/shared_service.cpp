/*
 * Creates message objects for modules: named ones through NewMessageObject, and key messages that
 * carry two parameter words. Each call is logged and guarded.
 */
#include "host/framework/shared_service.h"

#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"
#include "host/framework/host_message.h"
#include "host/framework/host_text.h"

namespace Tarn {

namespace {
constexpr const char* kSharedService = "SharedService";
}

SharedService& SharedService::Instance() {
  // The service is made on first use and never deleted.
  static auto* service = new SharedService;
  return *service;
}

HRESULT SharedService::CreateMessageObject(DWORD type, IQuorString* name, REFGUID typeGuid,
                                           IMessage** message) {
  return Guarded([&] {
    RecordCall(
        kSharedService, "CreateMessageObject",
        "type=" + HexWord(type) + ", name=" + QuotedText(name) + ", guid=" + GuidText(typeGuid));
    // The type GUID is only logged; it is not used to make the message.
    if (!message) return E_POINTER;
    *message = NewMessageObject(type, TextOf(name));
    return S_OK;
  });
}

HRESULT SharedService::CreateKeyMessage(DWORD type, DWORD parameter1, DWORD parameter2,
                                        IMessage** key) {
  return Guarded([&] {
    RecordCall(kSharedService, "CreateKeyMessage",
               "type=" + HexWord(type) + ", parameters=" + HexWord(parameter1) + "/" +
                   HexWord(parameter2));
    if (!key) return E_POINTER;
    // The two words are passed as one 8-byte block, first parameter first, with 0 as the second
    // argument.
    const DWORD parameters[] = {parameter1, parameter2};
    *key = new HostMessage(type, 0, parameters, sizeof parameters);
    return S_OK;
  });
}

}  // namespace Tarn
