// The owner of a message box that a dialog or field shows over the application: the popup of
// the application's main window that last had the user's attention, else the main window; and
// the box itself, captioned with the application's name as the framework's own boxes are.
#pragma once

#include <string>

#include "platform/win32/types.h"

namespace QuorControls {

// Null when the application has no main window (the host runs without windows).
HWND LastActivePopupOfMainWindow();

// Shows `text` with `style` over that owner; without one, task-modal over the active window.
// The caption is the application's name (empty without an application object).
void ShowApplicationMessage(const std::u16string& text, UINT style);

}  // namespace QuorControls
