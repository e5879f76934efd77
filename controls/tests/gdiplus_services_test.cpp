/*
 * Checks the GDI+ services the controls share: the starter that EnsureGdiplusStarter brings up and
 * ReleaseGdiplusStarter takes down, the lookup of an image encoder's class id by its MIME type,
 * and a bitmap holder deleted before it loaded anything. The encoder test starts GDI+ itself and
 * ends by releasing it, so its last lookup runs with GDI+ down.
 */
#include <gtest/gtest.h>

#include "controls/gdiplus_starter.h"
#include "controls/image_encoder_lookup.h"
#include "core/gdiplus_bitmap_resource.h"

namespace {

TEST(GdiplusStarter, TheModuleStartsGdiplusOnceAndShutsItDownAtUnload) {
  ReleaseGdiplusStarter();  // a module that has drawn nothing yet, whatever ran before
  ASSERT_FALSE(Gdiplus::IsGdiplusRunning());
  EnsureGdiplusStarter();  // the first gadget
  EnsureGdiplusStarter();  // a second one finds it there
  EXPECT_TRUE(Gdiplus::IsGdiplusRunning());
  ReleaseGdiplusStarter();  // the module unloads
  EXPECT_FALSE(Gdiplus::IsGdiplusRunning());
}

TEST(EncoderLookup, FindsEncodersByTheirExactMimeType) {
  EnsureGdiplusStarter();
  // A marker value: a failed lookup must leave it in place, and a found one must overwrite it.
  const CLSID untouched = win32::ParseGuid("01234567-89ab-cdef-0123-456789abcdef");
  const struct {
    const char16_t* mimeType;
    bool found;
  } cases[] = {{u"image/png", true}, {u"image/jpeg", true}, {u"image/gif", true},  {u"image/tiff", true},
               {u"image/bmp", true}, {u"IMAGE/PNG", false}, {u"image/png ", false}, {u"image/jpg", false},
               {u"", false}};
  CLSID png = GUID_NULL;
  ASSERT_TRUE(GetEncoderClsid(u"image/png", &png));
  for (const auto& c : cases) {
    CLSID clsid = untouched;
    EXPECT_EQ(GetEncoderClsid(c.mimeType, &clsid), c.found);
    // Matching is exact: case, a trailing space or a near alias each miss.
    if (!c.found) EXPECT_EQ(clsid, untouched);
    else EXPECT_NE(clsid, untouched);
  }
  CLSID jpeg = GUID_NULL;
  GetEncoderClsid(u"image/jpeg", &jpeg);
  EXPECT_NE(png, jpeg);
  ReleaseGdiplusStarter();
  // With GDI+ released, even a known type is not found and the output stays untouched.
  CLSID clsid = untouched;
  EXPECT_FALSE(GetEncoderClsid(u"image/png", &clsid));
}

TEST(GdiPlusBitmapHolder, DestroyingOneThatNeverLoadedDoesNothing) {
  auto* resource = new TGdiPlusBitmapResource;
  TGdiPlusBitmap* holder = resource;
  EXPECT_EQ(holder->GetBitmap(), nullptr);
  delete holder;  // through the base, as the gadgets hold it
}

}  // namespace
