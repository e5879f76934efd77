/*
 * Renders the detection preview into an off-screen bitmap of the pane's size over white and saves
 * it as a PNG through GDI+, giving false on any failure.
 */
#include "views/dialogs/preview_picture.h"

#include "controls/drawing/opaque_image.h"
#include "controls/drawing/screen_bitmap_dc.h"
#include "controls/gdiplus_starter.h"
#include "controls/image_encoder_lookup.h"
#include "core/xquor.h"
#include "platform/win32/utf8_path.h"
#include "views/dialogs/rhyth_preview_pane.h"

namespace Rhyth {

bool WritePreviewPicture(RhythPreviewPane& preview, const std::filesystem::path& file) {
  const SIZE size = preview.Size();
  // A pane with no area has nothing to write.
  if (size.cx <= 0 || size.cy <= 0) return false;
  try {
    // The preview paints over white, as on its dialog.
    ScreenBitMapDC surface(size.cx, size.cy);
    PatBlt(surface, 0, 0, size.cx, size.cy, WHITENESS);
    preview.PaintInto(surface);
    // Declared before the image, so the image is destroyed while GDI+ is still running.
    GdiplusStarter gdiplus;
    const auto image = OpaqueImageOf(surface, size.cx, size.cy);
    CLSID png{};
    if (!GetEncoderClsid(u"image/png", &png)) return false;
    // The path goes through its UTF-8 form to the name the save call takes.
    const std::u16string name = win32::NameFromUtf8Path(file.string());
    return image->Save(reinterpret_cast<const WCHAR*>(name.c_str()), &png) == Gdiplus::Ok;
  } catch (const XQuor&) {
    return false;  // no bitmap of that size
  }
}

}  // namespace Rhyth
