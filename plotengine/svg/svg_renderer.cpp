/*
 * Makes the GDI+ canvas a plot's SVG is drawn on and writes it out. The constructor picks the
 * canvas from the file name: an in-memory metafile when there is no name, an EMF recorded into a
 * side file, or a 32-bit bitmap for the raster types. Drawing calls go through one Graphics whose
 * transform and clip are pushed and popped in stacks, while clip and filter definitions are kept
 * by id for later drawing calls to look up. Finish completes the side file (saving the bitmap if
 * there is one) and moves it onto the target; DetachMetafile instead hands an in-memory metafile
 * to the caller. The destructor removes any side file still held, so an unfinished render leaves
 * no file behind.
 */
#include "plotengine/svg/svg_renderer.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "controls/gdiplus_starter.h"
#include "controls/image_encoder_lookup.h"
#include "core/side_files.h"
#include "core/utf_codec.h"
#include "plotengine/svg/bad_svg_exception.h"
#include "plotengine/svg/svg_patterns.h"
#include "platform/win32/utf8_path.h"

namespace Quor {

namespace {

using Gdiplus::PointF;
using Gdiplus::RectF;

// A picture larger than this many pixels is refused rather than allocated.
constexpr double kMaxPixels = 100e6;

// A file's name as the file system spells it: bytes that are no UTF-8 cross as escapes.
std::string PathOf(const std::u16string& name) {
  std::string path;
  // When Utf8PathFromName fails, the name falls back to a plain UTF-16 to UTF-8 conversion.
  return win32::Utf8PathFromName(name.c_str(), path) ? path : Utf16ToUtf8(name.data(), name.size());
}

// Only A to Z are lowered; every other unit passes unchanged, so ".JPG" becomes ".jpg" and
// non-ASCII names stay as they are.
std::u16string LowerAscii(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  return text;
}

// The MIME type of a raster file's extension, compared ignoring case; empty when unknown.
const char16_t* MimeTypeOf(const std::u16string& extension) {
  static const std::pair<std::u16string, const char16_t*> table[] = {
      {u".png", u"image/png"}, {u".jpg", u"image/jpeg"}, {u".jpeg", u"image/jpeg"},
      {u".gif", u"image/gif"}, {u".tif", u"image/tiff"}, {u".tiff", u"image/tiff"}};
  // The extension keeps its leading dot, as path::extension gives it. The function returns null
  // rather than an empty string for an unknown type, so the constructor can test it as a bool.
  const std::u16string lower = LowerAscii(extension);
  for (const auto& [known, mimeType] : table)
    if (lower == known) return mimeType;
  return nullptr;
}

// A name beside the target that no other render uses (core/side_files.h); side files that
// killed renders of the target left are removed first.
std::string PartialPathFor(const std::string& target) {
  RemoveAbandonedSideFiles(target);
  return NewSideFileName(target);
}

// A coordinate truncated towards zero as a whole pixel; values beyond the pixel range are held
// at its ends instead of overflowing.
INT WholePixel(float value) {
  // NaN is the only value unequal to itself, and it maps to 0.
  if (!(value == value)) return 0;
  constexpr float limit = float(1 << 30);
  // The clamp keeps the value inside INT before the conversion truncates it: 2.7 gives 2, -2.7
  // gives -2, and 3e9 gives 2^30.
  return INT(std::fmax(-limit, std::fmin(limit, value)));
}

std::runtime_error WriteFailure(const std::string& path, const std::string& reason) {
  return std::runtime_error("The plot could not be written to " + path + ": " + reason);
}

// Whether a dominant-baseline value puts the text's alphabetic baseline at y.
bool SitsOnBaseline(const std::string& baseline) {
  return baseline.empty() || baseline == "alphabetic" || baseline == "auto";
}

// The font's ascent in its size's units: how far a line's top stands above its baseline.
float AscentOf(const Gdiplus::Font& font) {
  Gdiplus::FontFamily family;
  font.GetFamily(&family);
  // The ascent is scaled from design units to the font size: with an em of 1000, a cell ascent of
  // 900 and a size of 20, the result is 18. A zero em would divide by zero, so it gives 0.
  const UINT16 em = family.GetEmHeight(font.GetStyle());
  if (em == 0) return 0.0f;
  return font.GetSize() * float(family.GetCellAscent(font.GetStyle())) / float(em);
}

}  // namespace

SvgGdiplusRenderer::SvgGdiplusRenderer(const std::string& applicationName, const std::string& pictureName,
                                       float width, float height, const std::u16string& fileName)
    : m_width(width), m_height(height), m_fileName(fileName) {
  // m_extension and m_targetFile are both taken from this path; an empty name yields an empty
  // extension.
  const std::filesystem::path target(PathOf(fileName));
  m_extension = Utf8ToStdWString(target.extension().string());
  int error = 0;
  // This check runs only when there is a file name. It fills m_targetFile, which side files are
  // named beside and moved onto later; on failure, error holds a number that strerror turns into
  // the message.
  if (!fileName.empty() && !ResolveLinkedTarget(target.string(), m_targetFile, error)) {
    throw WriteFailure(target.string(), std::strerror(error));
  }
  // Written as !(x >= 1) so that NaN and 0 are refused as well. A size with a unit suffix reads as
  // 0 and lands here. The product is taken in double: 20000 by 6000 is 120e6 pixels and is
  // refused.
  if (!(width >= 1) || !(height >= 1) || double(width) * double(height) > kMaxPixels)
    throw std::runtime_error("The plot's SVG has no usable size: its root needs a width and a height in pixels.");
  // Renders must not depend on a gadget having started GDI+ before them.
  if (!Gdiplus::IsGdiplusRunning()) EnsureGdiplusStarter();

  // The reference DC serves only the metafile constructors and is deleted on both the refusing
  // path and the normal path.
  const HDC reference = CreateCompatibleDC(nullptr);
  // This is the enhanced-metafile description form: the application name and the picture name each
  // end in a NUL, and one more NUL ends the whole.
  std::u16string description = Utf8ToStdWString(applicationName);
  description += u'\0';
  description += Utf8ToStdWString(pictureName);
  description += u'\0';
  description += u'\0';
  const RectF frame(0, 0, width, height);
  if (fileName.empty()) {
    // With no file name there is no side file, so Finish returns at once and only DetachMetafile
    // hands the picture on.
    m_image = std::make_unique<Gdiplus::Metafile>(reference, frame, Gdiplus::MetafileFrameUnitPixel,
                                                  Gdiplus::EmfTypeEmfPlusDual, description.c_str());
  } else if (LowerAscii(m_extension) == u".emf") {
    // The EMF is recorded straight into the side file, which Finish later moves onto the target.
    m_partialPath = PartialPathFor(m_targetFile);
    m_image = std::make_unique<Gdiplus::Metafile>(win32::NameFromUtf8Path(m_partialPath).c_str(), reference, frame,
                                                  Gdiplus::MetafileFrameUnitPixel, Gdiplus::EmfTypeEmfPlusDual,
                                                  description.c_str());
  } else if (MimeTypeOf(m_extension)) {
    m_partialPath = PartialPathFor(m_targetFile);
    // The bitmap is kept in memory until SaveRaster writes it to the side file. INT truncates its
    // size: a width of 100.7 gives 100 pixels.
    m_image = std::make_unique<Gdiplus::Bitmap>(INT(width), INT(height), Gdiplus::PixelFormat32bppARGB);
  } else {
    DeleteDC(reference);
    throw std::runtime_error("The plot cannot be saved as " + target.string() +
                             ": the file type is none of PNG, JPEG, GIF, TIFF or EMF.");
  }
  DeleteDC(reference);
  // This stays null for a bitmap; Finish, DetachMetafile and the destructor use it to tell the two
  // kinds apart.
  m_metafile = dynamic_cast<Gdiplus::Metafile*>(m_image.get());
  // GDI+ constructors report failure through their status rather than by throwing, so each new
  // object is checked.
  if (m_image->GetLastStatus() != Gdiplus::Ok)
    throw std::runtime_error("The plot's picture could not be made (GDI+ status " +
                             std::to_string(m_image->GetLastStatus()) + ").");
  m_graphics = std::make_unique<Gdiplus::Graphics>(m_image.get());
  if (m_graphics->GetLastStatus() != Gdiplus::Ok)
    throw std::runtime_error("The plot could not be drawn (GDI+ status " +
                             std::to_string(m_graphics->GetLastStatus()) + ").");
  m_graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
}

SvgGdiplusRenderer::~SvgGdiplusRenderer() {
  // The Graphics is destroyed before the image it draws on, which also ends any metafile
  // recording.
  m_graphics.reset();
  if (m_metafile) {
    if (const HENHMETAFILE handle = m_metafile->GetHENHMETAFILE()) DeleteEnhMetaFile(handle);
  }
  m_image.reset();
  // Finish clears m_partialPath, so this removes a side file only when the render never finished.
  RemovePartialFile();
}

void SvgGdiplusRenderer::RemovePartialFile() {
  if (m_partialPath.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(m_partialPath, ignored);
  m_partialPath.clear();
}

void SvgGdiplusRenderer::Finish() {
  // An empty partial path means there was no file name, or a failure already removed the side
  // file.
  if (m_fileName.empty() || m_partialPath.empty()) return;
  const std::string target = PathOf(m_fileName);
  // A null m_image means DetachMetafile already took the metafile; the side file still gets the
  // existence check and the move.
  if (m_metafile || !m_image) {
    m_graphics.reset();
    if (m_metafile) {
      const HENHMETAFILE handle = m_metafile->GetHENHMETAFILE();
      // Releasing the handle leaves the recorded file on disk.
      if (!handle) throw WriteFailure(target, "the metafile could not be completed");
      DeleteEnhMetaFile(handle);
    }
    if (!std::filesystem::exists(m_partialPath)) {
      RemovePartialFile();
      throw WriteFailure(target, "no metafile was written");
    }
  } else {
    SaveRaster();
  }
  int error = 0;
  const MoveOutcome moved = MoveSideFileIntoPlace(m_partialPath, m_targetFile, error);
  // The path is cleared before the outcome is checked, so the destructor never removes what this
  // move was handed, whatever the outcome.
  m_partialPath.clear();
  if (moved == MoveOutcome::kFailed) throw WriteFailure(target, std::strerror(error));
  if (moved == MoveOutcome::kReplacedMeanwhile) {
    throw WriteFailure(target, "another save of the same name replaced it at the same moment");
  }
}

void SvgGdiplusRenderer::SaveRaster() {
  const std::string target = PathOf(m_fileName);
  CLSID encoder{};
  if (!GetEncoderClsid(MimeTypeOf(m_extension), &encoder)) throw WriteFailure(target, "no image encoder for the type");
  // Drawing ends before the save, and only after an encoder has been found.
  m_graphics.reset();  // the drawing is complete
  const Gdiplus::Status status = m_image->Save(win32::NameFromUtf8Path(m_partialPath).c_str(), &encoder);
  if (status != Gdiplus::Ok) {
    RemovePartialFile();
    throw WriteFailure(target, status == Gdiplus::Win32Error ? "the file could not be written"
                                                             : "GDI+ status " + std::to_string(status));
  }
}

HENHMETAFILE SvgGdiplusRenderer::DetachMetafile() {
  // A second call, or a call after Finish, returns null. For a bitmap, the Graphics has still been
  // ended before null is returned.
  if (!m_image || !m_graphics) return nullptr;
  m_graphics.reset();
  if (!m_metafile) return nullptr;
  const HENHMETAFILE handle = m_metafile->GetHENHMETAFILE();
  m_metafile = nullptr;
  // With m_metafile and m_image both cleared, the destructor no longer deletes the handle; the
  // caller now owns it.
  m_image.reset();
  return handle;
}

void SvgGdiplusRenderer::RegisterDefinition(const std::string& id, const std::string& element,
                                            const boost::property_tree::ptree& tree) {
  // try_emplace keeps the first definition registered under an id and ignores later ones. Clips
  // and filters, by contrast, are replaced by a later definition.
  m_definitions.try_emplace(id, element, tree);
}

const SvgGdiplusRenderer::Definition* SvgGdiplusRenderer::FindDefinition(std::string_view id) const {
  const auto it = m_definitions.find(id);
  return it == m_definitions.end() ? nullptr : &it->second;
}

void SvgGdiplusRenderer::DefineClip(const std::string& id, const std::vector<RectF>& rects) {
  Gdiplus::Region region;
  // A default Region is infinite, so the intersection of (0,0,10,10) and (5,5,10,10) gives
  // (5,5,5,5), and an empty list clips nothing.
  for (const RectF& rect : rects) region.Intersect(rect);
  m_clipDefinitions[id] = region;
}

void SvgGdiplusRenderer::DefineFilter(const std::string& id, float deviation) { m_filterDefinitions[id] = deviation; }

void SvgGdiplusRenderer::Enter() {
  // The depth only ever rises here, and passing kMaxNesting counts as bad SVG.
  if (++m_depth > int(kMaxNesting)) throw bad_svg_exception();
}

void SvgGdiplusRenderer::PushTranslation(float dx, float dy) {
  Gdiplus::Matrix current;
  m_graphics->GetTransform(&current);
  m_savedTransforms.push_back(current);
  // Prepending applies the offset in the current local coordinates, so nested group translations
  // add up.
  m_graphics->TranslateTransform(dx, dy, Gdiplus::MatrixOrderPrepend);
}

void SvgGdiplusRenderer::PopTransform() {
  if (m_savedTransforms.empty()) throw std::runtime_error("SVG generated by this plot is invalid");
  m_graphics->SetTransform(&m_savedTransforms.back());
  m_savedTransforms.pop_back();
}

// An unknown id pushes nothing and returns false, and the caller must then not pop.
bool SvgGdiplusRenderer::PushClipRegion(const std::string& id) {
  const auto it = m_clipDefinitions.find(id);
  if (it == m_clipDefinitions.end()) return false;
  Gdiplus::Matrix current;
  m_graphics->GetTransform(&current);
  // The transform is kept with the region because SetClip reads a region in the current world
  // coordinates.
  m_activeClips.push_back({it->second, current});
  m_graphics->SetClip(&it->second, Gdiplus::CombineModeIntersect);
  return true;
}

void SvgGdiplusRenderer::PopClipRegion() {
  m_activeClips.pop_back();
  // Each region still stacked is intersected again in the coordinates it was pushed under.
  Gdiplus::Matrix current;
  m_graphics->GetTransform(&current);
  m_graphics->ResetClip();
  for (const ActiveClip& clip : m_activeClips) {
    m_graphics->SetTransform(&clip.transform);
    m_graphics->SetClip(&clip.region, Gdiplus::CombineModeIntersect);
  }
  m_graphics->SetTransform(&current);
}

Gdiplus::Pen SvgGdiplusRenderer::StrokePen() const {
  // The pen width is in world units, so it scales with any pushed transform.
  return Gdiplus::Pen(Gdiplus::Color(m_style.stroke), m_style.strokeWidth, Gdiplus::UnitWorld);
}

void SvgGdiplusRenderer::DrawRect(float x, float y, float width, float height, const std::string& filter) {
  // A value such as "url(#soft)" is looked up as "soft"; any other value is looked up exactly as
  // written.
  const auto it = m_filterDefinitions.find(UrlReferenceId(filter));
  if (it != m_filterDefinitions.end()) DrawBlurredRect(x, y, width, height, it->second);
  else DrawPlainRect(x, y, width, height);
}

void SvgGdiplusRenderer::DrawPlainRect(float x, float y, float width, float height) {
  // The top byte of the ARGB fill is its alpha. A fill of 0x00FFFFFF has alpha 0, so the rectangle
  // is outlined with the stroke pen instead of being filled.
  if (m_style.fill >> 24) {
    const Gdiplus::SolidBrush brush{Gdiplus::Color(m_style.fill)};
    m_graphics->FillRectangle(&brush, x, y, width, height);
  } else {
    const Gdiplus::Pen pen = StrokePen();
    m_graphics->DrawRectangle(&pen, x, y, width, height);
  }
}

void SvgGdiplusRenderer::DrawBlurredRect(float x, float y, float width, float height, float deviation) {
  // The rectangle grows by 1.5 deviations on each side. With a deviation of 2 on (0,0,100,50), it
  // grows to (-3,-3,106,56), and the focus scales come to 1-12/106 and 1-12/56.
  const float e = 1.5f * deviation;
  const RectF grown(x - e, y - e, width + 2 * e, height + 2 * e);
  Gdiplus::GraphicsPath path;
  path.AddRectangle(grown);
  Gdiplus::PathGradientBrush brush(&path);
  // Only the fill's alpha is kept, so the shade is black at that alpha and fades to transparent at
  // the edge.
  brush.SetCenterColor(Gdiplus::Color(m_style.fill & 0xFF000000));
  const Gdiplus::Color surround(0x00000000);
  INT count = 1;
  brush.SetSurroundColors(&surround, &count);
  brush.SetFocusScales(1 - 4 * e / grown.Width, 1 - 4 * e / grown.Height);
  m_graphics->FillRectangle(&brush, grown);
  DrawPlainRect(grown.X, grown.Y, grown.Width, grown.Height);
}

void SvgGdiplusRenderer::DrawPolyline(const Gdiplus::Pen& pen, std::vector<PointF>& points) {
  if (points.empty()) return;
  // One member path and point vector are reused for every run, so their storage is kept between
  // paths.
  m_polyline.Reset();
  m_polyline.AddLines(points.data(), INT(points.size()));
  m_graphics->DrawPath(&pen, &m_polyline);
  // The points are cleared after drawing so the next run starts empty.
  points.clear();
}

void SvgGdiplusRenderer::DrawPath(const std::string& d) {
  Gdiplus::Matrix saved;
  m_graphics->GetTransform(&saved);
  // Paths are drawn half a pixel up and left, so one-pixel lines at whole coordinates fill
  // whole pixels.
  m_graphics->TranslateTransform(-0.5f, -0.5f, Gdiplus::MatrixOrderPrepend);
  const Gdiplus::Pen pen = StrokePen();
  enum class Mode { None, Move, Line } mode = Mode::None;
  std::vector<PointF>& points = m_pathPoints;
  points.clear();
  float x = 0;
  bool haveX = false;
  const std::string_view text(d);
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == 'M' || c == 'L') {
      mode = c == 'M' ? Mode::Move : Mode::Line;
      ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    // A number begins at any character that is not M, L or white space. After ParseFloat reads it,
    // the cursor skips that first character and then any digits and points.
    const float value = ParseFloat(text.substr(i));
    for (++i; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.');) ++i;
    // Numbers pair up as x and then y, and a trailing lone x is dropped.
    if (!haveX) {
      x = value;
      haveX = true;
      continue;
    }
    haveX = false;
    // Each pair after M starts a new run, so "M0 0 5 5" gives two one-point runs. "M0 0L10 0L10
    // 10" gives one run of three points, drawn at the end. Pairs seen before any M or L are
    // dropped.
    if (mode == Mode::Move) {
      DrawPolyline(pen, points);
      points.emplace_back(x, value);
    } else if (mode == Mode::Line) {
      points.emplace_back(x, value);
    }
  }
  DrawPolyline(pen, points);
  m_graphics->SetTransform(&saved);
}

void SvgGdiplusRenderer::DrawCircle(float cx, float cy, float r) {
  const Gdiplus::Pen pen = StrokePen();
  m_graphics->DrawEllipse(&pen, cx - r, cy - r, 2 * r, 2 * r);
}

void SvgGdiplusRenderer::DrawEllipse(float cx, float cy, float rx, float ry, float angle) {
  const Gdiplus::GraphicsState state = m_graphics->Save();
  m_graphics->TranslateTransform(cx, cy, Gdiplus::MatrixOrderPrepend);
  m_graphics->RotateTransform(angle, Gdiplus::MatrixOrderPrepend);
  const Gdiplus::Pen pen = StrokePen();
  m_graphics->DrawEllipse(&pen, -rx, -ry, 2 * rx, 2 * ry);
  m_graphics->Restore(state);
}

void SvgGdiplusRenderer::DrawLine(float x1, float y1, float x2, float y2) {
  Gdiplus::Pen pen = StrokePen();
  // The dash pattern is capped at kMaxDashValues entries.
  pen.SetDashStyle(Gdiplus::DashStyleCustom);
  if (!m_style.dashPattern.empty()) {
    const std::size_t count = std::min(m_style.dashPattern.size(), kMaxDashValues);
    pen.SetDashPattern(m_style.dashPattern.data(), INT(count));
  }
  // The integer overload draws between whole pixels truncated by WholePixel.
  m_graphics->DrawLine(&pen, WholePixel(x1), WholePixel(y1), WholePixel(x2), WholePixel(y2));
}

void SvgGdiplusRenderer::DrawText(const std::string& text, const std::string& anchor, const std::string& baseline,
                                  float x, float y, float angle) {
  const std::u16string family = Utf8ToStdWString(m_style.fontFamily);
  Gdiplus::Font font(family.c_str(), m_style.fontSize, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
  // If the font fails to build, generic sans serif at the same size takes its place.
  if (font.GetLastStatus() != Gdiplus::Ok)
    font = Gdiplus::Font(Gdiplus::FontFamily::GenericSansSerif(), m_style.fontSize, Gdiplus::FontStyleRegular,
                         Gdiplus::UnitPixel);
  const Gdiplus::SolidBrush brush{Gdiplus::Color(m_style.fill)};
  Gdiplus::StringFormat format(0, Gdiplus::LANG_NEUTRAL_ID);
  // The anchor sets horizontal placement about x: middle centres the text, end ends it at x, and
  // anything else starts it there.
  format.SetAlignment(anchor == "middle" ? Gdiplus::StringAlignmentCenter
                      : anchor == "end"  ? Gdiplus::StringAlignmentFar
                                         : Gdiplus::StringAlignmentNear);
  format.SetLineAlignment(baseline == "middle"            ? Gdiplus::StringAlignmentCenter
                          : baseline == "text-after-edge" ? Gdiplus::StringAlignmentFar
                                                          : Gdiplus::StringAlignmentNear);
  // Without a baseline named (or the alphabetic one), y is the baseline, as every SVG reader
  // takes it: the line's top stands the font's ascent above it.
  const float top = SitsOnBaseline(baseline) ? -AscentOf(font) : 0.0f;
  const std::u16string content = Utf8ToStdWString(text);
  if (angle == 0) {
    // A zero-sized layout rectangle anchors the text at a point, not inside a box.
    m_graphics->DrawString(content.c_str(), INT(content.size()), &font, RectF(x, y + top, 0, 0), &format,
                           &brush);
    return;
  }
  const Gdiplus::GraphicsState state = m_graphics->Save();
  // The text is translated to (x, y) and then rotated in degrees about that point, so it turns
  // around its anchor.
  m_graphics->TranslateTransform(x, y, Gdiplus::MatrixOrderPrepend);
  m_graphics->RotateTransform(angle, Gdiplus::MatrixOrderPrepend);
  m_graphics->DrawString(content.c_str(), INT(content.size()), &font, RectF(0, top, 0, 0), &format, &brush);
  m_graphics->Restore(state);
}

}  // namespace Quor
