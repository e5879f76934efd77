// The colours of buttons, read from the system once, at start-up or on the first read, and kept
// for the process: each both as a COLORREF and as a framework colour. The trace display paints
// with the face colour. Filled without a lock, on the user-interface thread.
#pragma once

#include "platform/owl/geometry.h"

enum ButtonColourIndex {
  kButtonText = 0,
  kButtonShadow,
  kButtonFace,
  kButtonHighlight,
  kButtonWhite,
  kButtonWindow,
  kButtonColourCount
};

struct ButtonColour {
  COLORREF value;
  OWL::TColor colour;
};

// Reads the six colours from the system (button text, shadow, face, highlight, white, window).
void LoadButtonColours();
// The colour of the table, which is loaded first when nothing loaded it yet.
const ButtonColour& GetButtonColour(ButtonColourIndex index);
