// Pictures of drawings for a person to look at: a canvas written as PNG into the tests' picture
// folder (rhyth-pictures in the test's temporary folder), its path printed. A test that writes
// one still checks the pixels itself; the file is for the eye.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "controls/gdiplus_starter.h"
#include "controls/image_encoder_lookup.h"
#include "platform/gdiplus/encoders.h"
#include "platform/gdiplus/image.h"
#include "tracedisplay/tests/drawing_canvas.h"

// Writes the canvas as `name` (a .png file name); false when it could not.
inline bool WritePicture(const DrawingCanvas& canvas, const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "rhyth-pictures";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / name;
  std::filesystem::remove(file);
  GdiplusStarter gdiplus;
  Gdiplus::Bitmap image(canvas.Width(), canvas.Height());
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const COLORREF c = canvas.At(x, y);
      image.SetPixel(x, y, Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
    }
  }
  CLSID png{};
  if (!GetEncoderClsid(u"image/png", &png)) return false;
  const std::u16string path = file.u16string();
  if (image.Save(reinterpret_cast<const WCHAR*>(path.c_str()), &png) != Gdiplus::Ok) return false;
  std::cout << "picture: " << file.string() << "\n";
  return std::filesystem::file_size(file) > 0;
}
