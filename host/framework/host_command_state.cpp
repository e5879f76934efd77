/*
 * Records what a command handler sets on a command state: whether it is enabled, its check value
 * and its text. Each setter logs the call and replaces the stored value inside Guarded.
 */
#include "host/framework/host_command_state.h"

#include <string>

#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"
#include "host/framework/host_text.h"

namespace Tarn {

namespace {
constexpr const char* kHostCommandStateService = "CommandState";
}

HRESULT HostCommandState::Enable(VARIANT_BOOL enable) {
  return Guarded([&] {
    RecordCall(kHostCommandStateService, "Enable", "enable=" + std::to_string(enable));
    // Any value other than VARIANT_FALSE counts as enabled, not only VARIANT_TRUE.
    m_enabled = enable != VARIANT_FALSE;
    return S_OK;
  });
}

HRESULT HostCommandState::SetCheck(LONG check) {
  return Guarded([&] {
    RecordCall(kHostCommandStateService, "SetCheck", "check=" + std::to_string(check));
    m_check = check;
    return S_OK;
  });
}

HRESULT HostCommandState::SetText(IQuorString* text) {
  return Guarded([&] {
    RecordCall(kHostCommandStateService, "SetText", "text=" + QuotedText(text));
    // A null text object is stored as an empty text.
    m_text = TextOf(text);
    return S_OK;
  });
}

}  // namespace Tarn
