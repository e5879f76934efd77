// Message boxes that a module shows through the host application. Without a host application
// no box is shown and the answer is OK (1), so that what the box guards goes on.
#pragma once

#include "core/quor_string.h"

// The button pressed (IDOK, IDCANCEL, ...).
int TarnMessageBox(const Quor::String& text, const Quor::String& caption, UINT style,
                   DWORD helpContext);
