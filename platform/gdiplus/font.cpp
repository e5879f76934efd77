/*
 * Turns GDI+ font family names into installed Pango family names and derives a family's metrics
 * from text laid out the way the surface canvases lay it out. The FontFamily constructor checks
 * that GDI+ is running, maps any Windows interface face to one fixed family, and converts other
 * names to UTF-8. A name is kept only if Pango's default font map lists it; otherwise the name is
 * cleared and the status records the failure. Each metric getter measures a sample line at the
 * design em, so its pixels read directly as design units. A Font copies its family and takes over
 * that family's status.
 */
#include "platform/gdiplus/font.h"

#include <pango/pangocairo.h>
#undef TRUE
#undef FALSE

#include <algorithm>
#include <set>

#include "platform/gdiplus/canvas.h"
#include "platform/gdiplus/startup.h"
#include "platform/win32/gdi_internal.h"

namespace Gdiplus {

namespace {

const std::set<std::string>& InstalledFamilies() {
  // The lambda runs once, on the first call, because the set is a function-local static. Families
  // installed after that are never seen.
  static const std::set<std::string> families = [] {
    std::set<std::string> names;
    PangoFontFamily** list = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &list, &count);
    for (int i = 0; i < count; ++i) names.insert(pango_font_family_get_name(list[i]));
    g_free(list);
    return names;
  }();
  return families;
}

std::string ToUtf8(const std::u16string& text) {
  glong written = 0;
  // text.size() counts UTF-16 units, and written receives the UTF-8 byte count. When the
  // conversion fails, utf8 is null and the result is an empty string.
  gchar* utf8 = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(text.data()), glong(text.size()),
                                nullptr, &written, nullptr);
  std::string result = utf8 ? std::string(utf8, std::size_t(written)) : std::string();
  g_free(utf8);
  return result;
}

}  // namespace

FontFamily::FontFamily(const WCHAR* name, const FontCollection*) : m_status(Ok) {
  if (!IsGdiplusRunning()) {
    m_status = GdiplusNotInitialized;
  } else if (!name) {
    m_status = InvalidParameter;
  } else {
    const std::u16string wanted(name);
    // Every interface face resolves to the same installed family, so each of them reports that
    // family's name.
    m_installed = win32::gdi::IsInterfaceFace(wanted) ? win32::gdi::kInterfaceFaceFamily : ToUtf8(wanted);
    if (!InstalledFamilies().count(m_installed)) {
      // The name is cleared so that a family that was not found carries no name; GetFamilyName
      // then returns the status instead.
      m_installed.clear();
      m_status = FontFamilyNotFound;
    }
  }
}

const FontFamily* FontFamily::GenericSansSerif() {
  static const FontFamily* family = [] {
    // The family is made with new and never deleted, so the returned pointer stays valid for the
    // whole run. The default constructor's FontFamilyNotFound is overwritten below.
    auto* made = new FontFamily;
    made->m_installed = win32::gdi::kInterfaceFaceFamily;
    made->m_status = Ok;
    return made;
  }();
  return family;
}

namespace {

// The em of the design units the metrics are given in, as the common outline fonts have it.
constexpr UINT16 kDesignEm = 2048;

detail::LineBox DesignLine(const std::string& family) {
  detail::TextRun run;
  run.text = "Hg";
  run.family = family;
  // At a pixel size of kDesignEm, measured pixels equal design units. For example, a baseline
  // 1854.3 px below the line's top reads as 1854 units.
  run.pixelSize = kDesignEm;
  return detail::MeasureLine(run);
}

// Adds 0.5 and truncates, clamped to the UINT16 range: 1854.3 gives 1854, -3 gives 0, and 70000
// gives 65535.
UINT16 DesignUnits(double value) { return UINT16(std::clamp(value + 0.5, 0.0, 65535.0)); }

}  // namespace

UINT16 FontFamily::GetEmHeight(INT) const { return m_status == Ok ? kDesignEm : 0; }

UINT16 FontFamily::GetCellAscent(INT) const {
  return m_status == Ok ? DesignUnits(DesignLine(m_installed).baseline) : 0;
}

UINT16 FontFamily::GetCellDescent(INT) const {
  if (m_status != Ok) return 0;
  // The descent is the line's height less its baseline: a height of 2355 with a baseline of 1854
  // gives 501. Each getter lays the text out afresh.
  const detail::LineBox line = DesignLine(m_installed);
  return DesignUnits(line.height - line.baseline);
}

UINT16 FontFamily::GetLineSpacing(INT) const {
  return m_status == Ok ? DesignUnits(DesignLine(m_installed).height) : 0;
}

Status FontFamily::GetFamilyName(WCHAR name[LF_FACESIZE_GDIPLUS], LANGID) const {
  if (!name) return InvalidParameter;
  // The buffer is terminated first, so every error return after this point still leaves a
  // terminated string.
  name[0] = 0;
  if (m_status != Ok) return m_status;
  glong written = 0;
  gunichar2* utf16 = g_utf8_to_utf16(m_installed.c_str(), -1, nullptr, &written, nullptr);
  // At most 31 units are kept, which leaves name[kept] inside the 32-element buffer for the
  // terminator.
  const glong kept = std::min<glong>(written, LF_FACESIZE_GDIPLUS - 1);
  for (glong i = 0; i < kept; ++i) name[i] = utf16[i];
  name[kept] = 0;
  g_free(utf16);
  return Ok;
}

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit)
    : m_size(emSize), m_style(style), m_unit(unit), m_status(Ok) {
  // !(emSize > 0) rejects NaN as well as zero and negative sizes.
  if (!family || !(emSize > 0)) {
    m_status = InvalidParameter;
    return;
  }
  m_family = *family;
  m_status = m_family.GetLastStatus();
}

Font::Font(const WCHAR* familyName, REAL emSize, INT style, Unit unit)
    : m_family(familyName), m_size(emSize), m_style(style), m_unit(unit), m_status(Ok) {
  // m_family is already built from the name in the initialiser, but a bad size takes precedence
  // over the family's status.
  m_status = !(emSize > 0) ? InvalidParameter : m_family.GetLastStatus();
}

Status Font::GetFamily(FontFamily* family) const {
  if (!family) return InvalidParameter;
  *family = m_family;
  return m_status;
}

REAL Font::PixelSize() const {
  switch (m_unit) {
    // Points are converted at 96 dots per inch, so 12 pt gives 16 px. Every other unit is taken as
    // pixels unchanged.
    case UnitPoint: return m_size * 96 / 72;
    default: return m_size;
  }
}

Status StringFormat::SetAlignment(StringAlignment alignment) {
  m_alignment = alignment;
  // The setter records Ok as the last status and also returns it.
  return m_status = Ok;
}

Status StringFormat::SetLineAlignment(StringAlignment alignment) {
  m_lineAlignment = alignment;
  return m_status = Ok;
}

}  // namespace Gdiplus
