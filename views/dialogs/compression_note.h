// The note the detection preview shows over its traces when it is too compressed for a person to
// tell its beats apart (a selection of minutes across a few hundred pixels): how compressed it
// is and how short a stretch shows the beats one by one. Stateless.
#pragma once

#include "core/quor_string.h"
#include "platform/win32/gdi.h"

namespace Rhyth {

// Beyond this many seconds a pixel the beats of a heart at rest, about a second apart, stand
// closer than five pixels: their marks run together and so do their QRS complexes.
inline constexpr double kReadableSecondsPerPixel = 0.2;

// The note for a lane `laneWidth` pixels wide at that compression; empty while the beats can be
// told apart.
Quor::String CompressionNoteText(double secondsPerPixel, LONG laneWidth);
// Writes the note at the lane's top left, black on a white box, wrapped within the lane.
void DrawCompressionNote(HDC dc, const RECT& lane, const Quor::String& text);

}  // namespace Rhyth
