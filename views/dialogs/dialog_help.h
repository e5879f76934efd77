// The help of the analysis dialogs: their help buttons ask the host application to open a topic
// of the module's help file, "RhythHelp".
#pragma once

#include "core/quor_string.h"

namespace Rhyth {

// The help button of each dialog: its tip (a module string) and its glyph (a module bitmap).
inline constexpr UINT kHelpTipId = 3;
inline constexpr int kHelpGlyph = 1002;

// Nothing happens without a host application.
void ShowDialogHelp(const Quor::String& topic);

}  // namespace Rhyth
