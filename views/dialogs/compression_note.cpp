/*
 * Builds and paints the note the preview shows when a pixel covers more than
 * kReadableSecondsPerPixel seconds. Its text is a module string whose %1 becomes the seconds per
 * pixel and whose %2 becomes the longest stretch the lane shows readably. The drawing measures
 * that text wrapped within the lane, then paints a white box just large enough behind it.
 */
#include "views/dialogs/compression_note.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/module_strings.h"
#include "core/seconds_text.h"

namespace Rhyth {

namespace {

constexpr UINT kCompressionNoteText = 1040;
// Pixels between the note's box and the lane's edges, and between its text and its box.
constexpr LONG kNoteInset = 2;
constexpr LONG kNotePadding = 2;

// Widens byte by byte, which keeps the text only when it is ASCII.
std::u16string TimeText(const std::string& text) { return std::u16string(text.begin(), text.end()); }

void Replace(std::u16string& text, std::u16string_view place, const std::u16string& by) {
  // Only the first occurrence is replaced; a text without the placeholder is left as it is.
  const std::size_t at = text.find(place);
  if (at != std::u16string::npos) text.replace(at, place.size(), by);
}

}  // namespace

Quor::String CompressionNoteText(double secondsPerPixel, LONG laneWidth) {
  // The negated comparison also returns empty for NaN. At 0.5 s per pixel in a 300-pixel lane, %2
  // becomes floor(0.2 × 300) = 60 seconds.
  if (!(secondsPerPixel > kReadableSecondsPerPixel) || laneWidth <= 0) return Quor::String();
  std::u16string text(ModuleString(kCompressionNoteText).c_str());
  Replace(text, u"%1", TimeText(Quor::SecondsText(secondsPerPixel, 2)));
  Replace(text, u"%2", TimeText(Quor::SecondsText(std::floor(kReadableSecondsPerPixel * laneWidth))));
  return Quor::String(text);
}

void DrawCompressionNote(HDC dc, const RECT& lane, const Quor::String& text) {
  if (text.IsEmpty()) return;
  // SaveDC and RestoreDC bring back the font, text colour and background mode set below.
  const int saved = SaveDC(dc);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  RECT box = {lane.left + kNoteInset, lane.top + kNoteInset, lane.right - kNoteInset, lane.bottom};
  RECT measured = {box.left + kNotePadding, box.top + kNotePadding, box.right - kNotePadding,
                   box.bottom};
  DrawTextW(dc, text.c_str(), int(text.Length()), &measured, DT_WORDBREAK | DT_CALCRECT);
  // The box shrinks to the measured text plus padding but never reaches past the lane's inset
  // edges.
  box.right = std::min(box.right, measured.right + kNotePadding);
  box.bottom = std::min<LONG>(lane.bottom - kNoteInset, measured.bottom + kNotePadding);
  FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  RECT inside = {box.left + kNotePadding, box.top + kNotePadding, box.right - kNotePadding,
                 box.bottom};
  DrawTextW(dc, text.c_str(), int(text.Length()), &inside, DT_WORDBREAK);
  RestoreDC(dc, saved);
}

}  // namespace Rhyth
