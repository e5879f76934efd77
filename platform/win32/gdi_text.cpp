/*
 * Implements the GDI text calls on Pango and Cairo: drawing with ExtTextOutW and DrawTextW,
 * measuring with GetTextExtentPoint32W and GetTextMetricsW, and reporting the face name. Each call
 * finds its device context by handle and builds a Pango layout for the UTF-16 text with
 * SharedLayout. It then reads pixel extents from the layout and draws through the context's Cairo
 * target in its text and background colours. While a context is recording, the drawing calls also
 * pass Record a replay closure and the matching metafile records, with per-character advances
 * measured from a layout of the same text. Font metrics are cached process-wide per selected
 * LOGFONTW.
 */
#include <algorithm>
#include <map>
#include <mutex>
#include <cmath>
#include <string>

#include "platform/win32/gdi_internal.h"
#include "platform/win32/metafile_recording.h"
#include "platform/win32/text_layout_cache.h"

using namespace win32::gdi;

namespace {

struct Metrics {
  int ascent, descent, averageWidth, maxWidth;
};

Metrics MeasureMetrics(DeviceContext& dc) {
  PangoContext* context = TextContext(dc);
  PangoFontDescription* description = Describe(SelectedFont(dc));
  // Pango reports these values in Pango units. Ascent and descent are rounded up to whole pixels,
  // so a 14.2 px ascent becomes 15, while the average width is rounded to the nearest pixel.
  PangoFontMetrics* metrics = pango_context_get_metrics(context, description, nullptr);
  Metrics result{PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics)),
                 PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(metrics)),
                 PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(metrics)), 0};
  // maxWidth is not measured from glyphs: it is the font's em size in pixels, rounded.
  result.maxWidth = int(std::lround(EmPixels(SelectedFont(dc))));
  // Both the metrics and the description are owned here and are released before returning.
  pango_font_metrics_unref(metrics);
  pango_font_description_free(description);
  return result;
}

// Font metrics take a font lookup to measure; they depend only on the font's description.
Metrics MetricsOf(DeviceContext& dc) {
  const LOGFONTW font = SelectedFont(dc);
  // The key is the raw bytes of the LOGFONTW, so two fonts share an entry only when every byte
  // matches, including the whole face-name array.
  std::string key(reinterpret_cast<const char*>(&font), sizeof font);
  static std::mutex mutex;
  static std::map<std::string, Metrics> cache;
  {
    std::lock_guard lock(mutex);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
  }
  // The lock is not held while measuring, so two threads can measure the same font at once;
  // emplace then keeps the first entry and ignores the duplicate.
  const Metrics measured = MeasureMetrics(dc);
  std::lock_guard lock(mutex);
  cache.emplace(std::move(key), measured);
  return measured;
}

// A negative count means the text is null-terminated. A null pointer gives empty text whatever the
// count.
std::u16string TextOf(LPCWSTR text, int count) {
  if (!text) return {};
  if (count < 0) return std::u16string(text);
  return std::u16string(text, std::size_t(count));
}

// Draws a layout with its top-left at (x, y) in logical coordinates, in the text colour.
void ShowLayout(DeviceContext& dc, PangoLayout* layout, double x, double y) {
  cairo_t* cairo = dc.cairo;
  // OVER blends glyph edges onto what is already drawn, unlike the SOURCE operator in FillOpaque,
  // which replaces pixels.
  cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
  SetSourceColour(cairo, dc.textColour);
  cairo_move_to(cairo, x, y);
  pango_cairo_show_layout(cairo, layout);
  // Clears the current point and path so that later Cairo calls on the shared context start fresh.
  cairo_new_path(cairo);
}

void FillOpaque(DeviceContext& dc, double x, double y, double width, double height) {
  // SOURCE writes the background colour outright, replacing what lies beneath instead of blending
  // with it.
  cairo_set_operator(dc.cairo, CAIRO_OPERATOR_SOURCE);
  SetSourceColour(dc.cairo, dc.backColour);
  cairo_rectangle(dc.cairo, x, y, width, height);
  cairo_fill(dc.cairo);
}

// Removes the ampersands that mark mnemonics ("&&" stands for one ampersand).
std::u16string WithoutPrefixes(const std::u16string& text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // At an ampersand with a character after it, the ampersand is skipped and the next character
    // is copied as is. So "&File" gives "File" and "A&&B" gives "A&B", and a trailing lone
    // ampersand is dropped.
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    else if (text[i] == u'&') continue;
    out += text[i];
  }
  return out;
}

// The advance of each character, measured in one layout; the second half of a surrogate pair
// advances by nothing.
std::vector<INT> CharacterAdvances(DeviceContext& dc, const std::u16string& text) {
  // There is one entry per UTF-16 unit, zero by default, so low surrogates and units Pango never
  // reports keep an advance of zero.
  std::vector<INT> advances(text.size(), 0);
  if (text.empty()) return advances;
  // The UTF-16 index of each UTF-8 byte that starts a character.
  std::map<int, std::size_t> unitAtByte;
  int byteIndex = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xDC00 && c < 0xE000 && i > 0) continue;  // low surrogate: counted with its pair
    unitAtByte[byteIndex] = i;
    // This is the character's length in UTF-8, and a high surrogate starts a four-byte character.
    // For u"aé" followed by a surrogate pair, the map ends up as {0:0, 1:1, 3:2}.
    byteIndex += (c >= 0xD800 && c < 0xDC00) ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
  }
  PangoLayout* layout = SharedLayout(dc, text);
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  int pen = 0;  // Pango units, rounded as the text is drawn
  do {
    PangoRectangle extent;
    pango_layout_iter_get_char_extents(iter, &extent);
    auto unit = unitAtByte.find(pango_layout_iter_get_index(iter));
    // In a do-while, continue jumps to the condition, so the iterator still moves on to the next
    // character.
    if (unit == unitAtByte.end()) continue;
    const int end = extent.x + extent.width;
    // Each advance is the difference of rounded pen positions, so rounding never accumulates.
    // Character ends at 10.4 px and 20.8 px give advances 10 and 11, which sum to the rounded 21.
    advances[unit->second] = PANGO_PIXELS(end) - PANGO_PIXELS(pen);
    pen = end;
  } while (pango_layout_iter_next_char(iter));
  pango_layout_iter_free(iter);
  g_object_unref(layout);
  return advances;
}

// DrawTextW as a saved file holds it: each laid-out line as text at its row's top-left, clipped
// to the rectangle unless DT_NOCLIP.
win32::emf::Bytes LineRecords(DeviceContext& dc, PangoLayout* layout, const RECT& box, double top, int lineHeight, UINT format) {
  using namespace win32::emf;
  // Every text record gives the top-left of its row, so the alignment is set once, before any
  // record.
  Bytes records = WordRecord(kSetTextAlign, TA_TOP | TA_LEFT);
  const char* utf8 = pango_layout_get_text(layout);
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  int row = 0;
  do {
    const PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
    PangoRectangle extent;
    pango_layout_iter_get_line_extents(iter, nullptr, &extent);
    glong units = 0;
    // start_index and length are UTF-8 byte offsets into the layout's text; the slice is converted
    // back to UTF-16 for the record.
    gunichar2* text16 = g_utf8_to_utf16(utf8 + line->start_index, line->length, nullptr, &units, nullptr);
    std::u16string text(reinterpret_cast<const char16_t*>(text16), std::size_t(units));
    g_free(text16);
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r')) text.pop_back();
    // A line left empty after stripping its terminators emits nothing, but row still advances so
    // later lines keep their vertical position.
    if (!text.empty()) {
      const int x = box.left + PANGO_PIXELS(extent.x);
      // Rows are spaced by the font's cell height, as in the drawing loop of DrawTextW. x follows
      // Pango's alignment of the line within the box.
      const int y = int(top) + row * lineHeight;
      // Each record carries advances measured for that line's text alone.
      const Bytes record = TextRecord(x, y, (format & DT_NOCLIP) ? 0 : ETO_CLIPPED,
                                      (format & DT_NOCLIP) ? nullptr : &box, text,
                                      CharacterAdvances(dc, text));
      records.insert(records.end(), record.begin(), record.end());
    }
    ++row;
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  return records;
}

}  // namespace

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx) {
  DeviceContext* context = FindDC(dc);
  if (!context) return FALSE;
  const std::u16string content = TextOf(text, int(count));
  // The rectangle and advances are copied into locals so the replay closure can hold them by value
  // after the caller's pointers are gone.
  const bool hasRect = rect != nullptr;
  const RECT box = rect ? *rect : RECT{};
  std::vector<INT> advances;
  if (dx) advances.assign(dx, dx + count);
  Prepare(*context);
  // The metafile record always carries advances: the caller's dx when given, otherwise ones
  // measured from a layout of the text.
  if (IsRecording(*context))
    Record(*context,
           [=](HDC target) {
             ExtTextOutW(target, x, y, options, hasRect ? &box : nullptr, content.c_str(),
                         UINT(content.size()), advances.empty() ? nullptr : advances.data());
           },
           win32::emf::TextRecord(x, y, options, hasRect ? &box : nullptr, content,
                                  advances.empty() ? CharacterAdvances(*context, content) : advances));
  cairo_t* cairo = context->cairo;
  // The opaque fill comes before the empty-text return, so ETO_OPAQUE with no string still paints
  // the rectangle.
  if (hasRect && (options & ETO_OPAQUE))
    FillOpaque(*context, box.left, box.top, box.right - box.left, box.bottom - box.top);
  if (hasRect && (options & ETO_CLIPPED)) {
    cairo_rectangle(cairo, box.left, box.top, box.right - box.left, box.bottom - box.top);
    cairo_clip(cairo);
  }
  if (content.empty()) return TRUE;
  PangoLayout* layout = SharedLayout(*context, content);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  const int baseline = PANGO_PIXELS(pango_layout_get_baseline(layout));
  const UINT align = context->textAlign;
  const POINT reference = (align & TA_UPDATECP) ? context->position : POINT{x, y};
  // The text is laid out along its baseline from the reference point; a font's escapement
  // (tenths of a degree, counter-clockwise) turns that baseline about the point.
  const int escapement = SelectedFont(*context).lfEscapement;
  cairo_save(cairo);
  cairo_translate(cairo, reference.x, reference.y);
  // Cairo's y axis points down, so the angle is negated to turn counter-clockwise on screen; an
  // escapement of 900 becomes a quarter turn.
  if (escapement % 3600 != 0) cairo_rotate(cairo, -escapement * G_PI / 1800.0);
  double left = 0, top = 0;
  // TA_CENTER contains the TA_RIGHT bit and TA_BASELINE contains the TA_BOTTOM bit, so the full
  // masks are tested first. TA_LEFT and TA_TOP are zero and leave the offset at 0. For a 60 px
  // string, TA_CENTER puts left at -30.
  if ((align & TA_CENTER) == TA_CENTER) left -= logical.width / 2.0;
  else if (align & TA_RIGHT) left -= logical.width;
  if ((align & TA_BASELINE) == TA_BASELINE) top -= baseline;
  else if (align & TA_BOTTOM) top -= logical.height;
  // A transparent background mode skips this fill, and so does an ETO_OPAQUE rectangle that was
  // already painted.
  if (context->backMode == OPAQUE && !(hasRect && (options & ETO_OPAQUE)))
    FillOpaque(*context, left, top, logical.width, logical.height);
  if (!advances.empty()) {
    // Explicit advances place each character on its own.
    double pen = left;
    for (std::size_t i = 0; i < content.size(); ++i) {
      PangoLayout* glyph = NewLayout(*context, content.substr(i, 1));
      // pen keeps any fractional start left by centring, and each character is drawn at that
      // position floored to a whole pixel.
      ShowLayout(*context, glyph, std::floor(pen), top);
      g_object_unref(glyph);
      pen += advances[i];
    }
  } else {
    ShowLayout(*context, layout, left, top);
  }
  cairo_restore(cairo);
  // With TA_UPDATECP the current position moves right by the string's width, so the next call
  // continues after it.
  if (align & TA_UPDATECP) context->position.x += logical.width;
  g_object_unref(layout);
  return TRUE;
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
  // A negative count becomes 0, so TextOutW never treats its text as null-terminated.
  return ExtTextOutW(dc, x, y, 0, nullptr, text, UINT(std::max(0, count)), nullptr);
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size) {
  DeviceContext* context = FindDC(dc);
  if (!context || !size || count < 0) return FALSE;
  PangoLayout* layout = SharedLayout(*context, TextOf(text, count));
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  // The height comes from the font's ascent plus descent rather than from the layout, so an empty
  // string measures zero wide but a full line high.
  const Metrics metrics = MetricsOf(*context);
  *size = {logical.width, metrics.ascent + metrics.descent};
  g_object_unref(layout);
  return TRUE;
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
  DeviceContext* context = FindDC(dc);
  if (!context || !metrics) return FALSE;
  const Metrics measured = MetricsOf(*context);
  const LOGFONTW font = SelectedFont(*context);
  *metrics = {};
  metrics->tmAscent = measured.ascent;
  metrics->tmDescent = measured.descent;
  metrics->tmHeight = measured.ascent + measured.descent;
  // Internal leading is the cell height beyond the em size, never negative. Ascent 15 and descent
  // 4 give height 19, and a 16 px em leaves 3.
  metrics->tmInternalLeading = std::max<LONG>(0, metrics->tmHeight - LONG(std::lround(EmPixels(font))));
  metrics->tmExternalLeading = 0;
  metrics->tmAveCharWidth = measured.averageWidth;
  metrics->tmMaxCharWidth = measured.maxWidth;
  // A weight of zero in the LOGFONTW is reported as FW_NORMAL.
  metrics->tmWeight = font.lfWeight ? font.lfWeight : FW_NORMAL;
  metrics->tmDigitizedAspectX = metrics->tmDigitizedAspectY = context->dotsPerInch;
  // The character range and the default and break characters are fixed values, the same for every
  // font.
  metrics->tmFirstChar = 0x20;
  metrics->tmLastChar = 0xFFFC;
  metrics->tmDefaultChar = 0x1F;
  metrics->tmBreakChar = 0x20;
  metrics->tmItalic = font.lfItalic;
  metrics->tmPitchAndFamily = VARIABLE_PITCH | FF_SWISS | 0x04;  // TrueType
  metrics->tmCharSet = font.lfCharSet;
  return TRUE;
}

int GetTextFaceW(HDC dc, int capacity, LPWSTR face) {
  DeviceContext* context = FindDC(dc);
  if (!context) return 0;
  const std::u16string name = FaceOf(SelectedFont(*context));
  // With no buffer, the result is the size needed including the terminator; otherwise it is the
  // count copied without it. For "Arial" and capacity 4, three characters and a terminator are
  // written and 3 is returned.
  if (!face) return int(name.size()) + 1;
  const int count = std::min<int>(int(name.size()), capacity - 1);
  std::copy_n(name.data(), std::max(0, count), face);
  if (capacity > 0) face[std::max(0, count)] = 0;
  return count;
}

int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format) {
  DeviceContext* context = FindDC(dc);
  if (!context || !rect) return 0;
  std::u16string content = TextOf(text, count);
  // Unless DT_NOPREFIX is given, mnemonic ampersands are removed before layout and measuring.
  if (!(format & DT_NOPREFIX)) content = WithoutPrefixes(content);
  const RECT box = *rect;
  Prepare(*context);
  const int width = box.right - box.left;
  LayoutOptions options;
  // Word breaking takes priority over ellipsis when both are asked for. A width of at least one
  // pixel keeps the Pango width positive for empty or inverted boxes.
  if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
    options.width = std::max(width, 1) * PANGO_SCALE;
    options.wrap = PANGO_WRAP_WORD_CHAR;
  } else if (format & DT_END_ELLIPSIS) {
    options.width = std::max(width, 1) * PANGO_SCALE;
    options.ellipsize = PANGO_ELLIPSIZE_END;
  }
  options.singleParagraph = (format & DT_SINGLELINE) != 0;
  options.alignment = (format & DT_CENTER) ? PANGO_ALIGN_CENTER
                      : (format & DT_RIGHT) ? PANGO_ALIGN_RIGHT
                                            : PANGO_ALIGN_LEFT;
  PangoLayout* layout = SharedLayout(*context, content, options);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  const Metrics metrics = MetricsOf(*context);
  const int lineHeight = metrics.ascent + metrics.descent;
  const int lines = std::max(1, pango_layout_get_line_count(layout));
  // The height counts rows of the font's cell height rather than Pango's line heights, and is zero
  // for empty text.
  const int height = content.empty() ? 0 : lines * lineHeight;
  if (format & DT_CALCRECT) {
    // With DT_WORDBREAK the reported width never exceeds the box: a 150 px line in a 100 px box
    // reports 100.
    const int measured = (format & DT_WORDBREAK) ? std::min(width, logical.width) : logical.width;
    rect->right = rect->left + ((format & DT_WORDBREAK) ? std::max(measured, 0) : measured);
    rect->bottom = rect->top + height;
    g_object_unref(layout);
    return height;
  }
  double top = box.top;
  if (format & DT_SINGLELINE) {
    // Vertical placement applies only to single-line text. A box 40 high and text 19 high put the
    // top 10 px down, since the division truncates 21/2.
    if (format & DT_VCENTER) top = box.top + (box.bottom - box.top - height) / 2;
    else if (format & DT_BOTTOM) top = box.bottom - height;
  }
  if (!(format & DT_CALCRECT) && IsRecording(*context))
    Record(*context,
           [=](HDC target) {
             RECT copy = box;
             // DT_NOPREFIX keeps the replay from stripping ampersands a second time: "A&&B" is
             // already "A&B" here and would otherwise become "AB".
             DrawTextW(target, content.c_str(), int(content.size()), &copy, format | DT_NOPREFIX);
           },
           LineRecords(*context, layout, box, top, lineHeight, format));
  cairo_t* cairo = context->cairo;
  if (!(format & DT_NOCLIP)) {
    cairo_rectangle(cairo, box.left, box.top, width, box.bottom - box.top);
    cairo_clip(cairo);
  }
  // The background covers only the laid-out rows, starting from the left edge of Pango's logical
  // extent, not the whole box.
  if (context->backMode == OPAQUE) FillOpaque(*context, box.left + logical.x, top, logical.width, height);
  // Each line on its own row of the font's cell height, as Windows spaces them.
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  int row = 0;
  do {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
    PangoRectangle lineExtent;
    pango_layout_iter_get_line_extents(iter, nullptr, &lineExtent);
    cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
    SetSourceColour(cairo, context->textColour);
    // pango_cairo_show_layout_line puts the baseline at the current point, so the font ascent is
    // added to each row's top.
    cairo_move_to(cairo, box.left + PANGO_PIXELS(lineExtent.x), top + row * lineHeight + metrics.ascent);
    pango_cairo_show_layout_line(cairo, line);
    ++row;
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  cairo_new_path(cairo);
  g_object_unref(layout);
  return height;
}

namespace win32::gdi {

bool IsInterfaceFace(const std::u16string& face) {
  // Matching is an exact, case-sensitive comparison against this fixed list.
  static const std::u16string faces[] = {u"MS Shell Dlg", u"MS Shell Dlg 2", u"Segoe UI", u"Tahoma",
                                         u"Arial", u"MS Sans Serif", u"Microsoft Sans Serif"};
  for (const auto& name : faces)
    if (face == name) return true;
  return false;
}

}  // namespace win32::gdi
