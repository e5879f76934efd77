/*
 * Shows a message box through the host application and returns the button pressed. It answers
 * IDCANCEL when the host's call fails.
 */
#include "hostframework/document/tarn_message_box.h"

#include "hostframework/host_services.h"
#include "platform/win32/message_box.h"

int TarnMessageBox(const Quor::String& text, const Quor::String& caption, UINT style,
                   DWORD helpContext) {
  ITarnHostApp* application = GetTarnHostApp();
  if (!application) return IDOK;
  IQuorString* shown = text.GetInterface();
  IQuorString* title = caption.GetInterface();
  int answer = IDCANCEL;
  if (FAILED(application->ShowMessageBox(shown, title, style, helpContext, &answer))) {
    answer = IDCANCEL;
  }
  // Both string interfaces are released after the host's call, whether it succeeded or failed.
  shown->Release();
  title->Release();
  return answer;
}
