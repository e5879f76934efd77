/*
 * Picks the window that owns a message box and shows the box over it. The owner is the active
 * window when it is top-level and owned directly by the main window, else the main window. With
 * neither, the box is task-modal and has no owner check.
 */
#include "controls/dialogs/message_owner.h"

#include "platform/owl/application.h"
#include "platform/win32/message_box.h"
#include "platform/win32/window.h"

namespace QuorControls {

HWND LastActivePopupOfMainWindow() {
  const OWL::TApplication* application = OWL::GetApplicationObject();
  const HWND main = application ? application->GetMainWindowHandle() : nullptr;
  if (!main || !IsWindow(main)) return nullptr;
  const HWND active = GetActiveWindow();
  // The active window counts only when it is its own root and its immediate owner is the main
  // window; a popup owned by another popup falls back to the main window.
  return active && GetAncestor(active, GA_ROOT) == active && GetWindow(active, GW_OWNER) == main ? active : main;
}

void ShowApplicationMessage(const std::u16string& text, UINT style) {
  const OWL::TApplication* application = OWL::GetApplicationObject();
  const std::u16string caption = application ? application->GetName() : std::u16string();
  if (const HWND over = LastActivePopupOfMainWindow()) {
    MessageBoxW(over, text.c_str(), caption.c_str(), style);
  } else {
    // Language id 0 lets the system pick the language of the box's buttons.
    MessageBoxExW(GetActiveWindow(), text.c_str(), caption.c_str(), MB_TASKMODAL | style, 0);
  }
}

}  // namespace QuorControls
