/*
 * Keeps one process-wide table of six button colours, filled from the system by LoadButtonColours
 * or by the first GetButtonColour. A later LoadButtonColours call refreshes every entry in place.
 */
#include "controls/drawing/button_colours.h"

#include <array>

#include "platform/win32/monitors.h"

namespace {

struct ButtonColourTable {
  std::array<ButtonColour, kButtonColourCount> colours{};
  bool loaded = false;
};

ButtonColourTable& Table() {
  static ButtonColourTable table;
  return table;
}

}  // namespace

void LoadButtonColours() {
  // The order here must match ButtonColourIndex, since entries are stored by position.
  const COLORREF values[kButtonColourCount] = {
      GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNSHADOW),    GetSysColor(COLOR_BTNFACE),
      GetSysColor(COLOR_BTNHIGHLIGHT), RGB(255, 255, 255), GetSysColor(COLOR_WINDOW)};
  for (int i = 0; i < kButtonColourCount; ++i) Table().colours[i] = {values[i], OWL::TColor(values[i])};
  Table().loaded = true;
}

const ButtonColour& GetButtonColour(ButtonColourIndex index) {
  // Black for every entry until loaded would paint a face no system has.
  if (!Table().loaded) LoadButtonColours();
  return Table().colours[index];
}
