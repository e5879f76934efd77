/*
 * Checks the GDI+ calls declared in graphics.h by drawing into small Bitmaps, metafiles and GDI
 * memory contexts and reading the pixels back. PixelAt reads one ARGB pixel through GetPixel, and
 * InkBox scans a whole bitmap for the bounds of its non-transparent pixels; the tests share both.
 * The first test calls GdiplusStartup and GdiplusShutdown directly, while the others hold a
 * GdiplusRun for their whole body. The tests cover fills and outlines, status codes, transforms
 * with clips and saved states, dashes, path gradients, text anchors, font family lookup, metafile
 * recording and replay, per-call state, and drawing on an HDC.
 */
#include "platform/gdiplus/graphics.h"

#include <gtest/gtest.h>

#include <functional>

#include "gdiplus_test_support.h"
#include "platform/gdiplus/metafile.h"
#include "platform/win32/gdi.h"
#include "platform/win32/metafile.h"

namespace {

using namespace Gdiplus;
using gdiplus_test::GdiplusRun;

// Colours are ARGB with alpha in the top byte; kNone is what a bitmap pixel holds where nothing
// was drawn, as the probes below expect.
constexpr ARGB kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kNone = 0;

ARGB PixelAt(const Bitmap& bitmap, int x, int y) {
  Color colour;
  EXPECT_EQ(bitmap.GetPixel(x, y, &colour), Ok);
  return colour.GetValue();
}

// The box of pixels that are not transparent: left, top, right, bottom (exclusive); all 0 when
// there are none.
std::array<int, 4> InkBox(const Bitmap& bitmap) {
  // The box starts inverted, with left and top at the far edges and right and bottom at 0, so the
  // first inked pixel sets all four; a lone pixel at (3, 5) gives {3, 5, 4, 6}.
  std::array<int, 4> box{int(bitmap.GetWidth()), int(bitmap.GetHeight()), 0, 0};
  for (int y = 0; y < int(bitmap.GetHeight()); ++y)
    for (int x = 0; x < int(bitmap.GetWidth()); ++x)
      if (PixelAt(bitmap, x, y) >> 24) box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1),
                                              std::max(box[3], y + 1)};
  // A right edge still at 0 means no pixel was inked.
  return box[2] ? box : std::array<int, 4>{0, 0, 0, 0};
}

TEST(GdiplusStartup, StartsAreCountedAndDrawingNeedsOne) {
  Bitmap bitmap(4, 4);
  // Before any startup, a Graphics carries GdiplusNotInitialized instead of drawing.
  EXPECT_EQ(Graphics(&bitmap).GetLastStatus(), GdiplusNotInitialized);
  EXPECT_FALSE(IsGdiplusRunning());

  GdiplusStartupInput input;
  ULONG_PTR first = 0, second = 0;
  ASSERT_EQ(GdiplusStartup(&first, &input, nullptr), Ok);
  ASSERT_EQ(GdiplusStartup(&second, &input, nullptr), Ok);
  EXPECT_NE(first, second);
  GdiplusShutdown(first);
  GdiplusShutdown(first);  // a token returned twice ends nothing more
  // Startups are counted per token: the second is still open, so GDI+ keeps running.
  EXPECT_TRUE(IsGdiplusRunning());
  EXPECT_EQ(Graphics(&bitmap).GetLastStatus(), Ok);
  GdiplusShutdown(second);
  EXPECT_FALSE(IsGdiplusRunning());

  GdiplusStartupInput later;
  later.GdiplusVersion = 2;
  ULONG_PTR token = 0;
  // Neither a later version nor a null token starts anything, as the check after them shows.
  EXPECT_EQ(GdiplusStartup(&token, &later, nullptr), UnsupportedGdiplusVersion);
  EXPECT_EQ(GdiplusStartup(nullptr, &input, nullptr), InvalidParameter);
  EXPECT_FALSE(IsGdiplusRunning());
}

TEST(GdiplusGraphics, FillsOutlinesAndReportsStatuses) {
  GdiplusRun run;
  Bitmap bitmap(12, 10);
  Graphics graphics(&bitmap);
  SolidBrush red{Color(kRed)};
  Pen blue{Color(kBlue), 1};
  // The fill covers x 2 to 5 and y 2 to 4, so (5, 4) is red while (6, 4) and (5, 5) lie just
  // outside. The outline's edges sit on half pixels, so a 1-wide pen covers whole columns 7 and 10
  // and whole rows 1 and 4, leaving (9, 3) inside it empty.
  EXPECT_EQ(graphics.FillRectangle(&red, 2.0f, 2.0f, 4.0f, 3.0f), Ok);
  EXPECT_EQ(graphics.DrawRectangle(&blue, 7.5f, 1.5f, 3.0f, 3.0f), Ok);
  // A null brush or path, or a state that Save never gave, returns InvalidParameter and leaves it
  // as the last status.
  EXPECT_EQ(graphics.FillRectangle(nullptr, 0.0f, 0.0f, 1.0f, 1.0f), InvalidParameter);
  EXPECT_EQ(graphics.GetLastStatus(), InvalidParameter);
  EXPECT_EQ(graphics.DrawPath(&blue, nullptr), InvalidParameter);
  EXPECT_EQ(graphics.Restore(99), InvalidParameter);

  const struct {
    int x, y;
    ARGB expected;
  } probes[] = {{2, 2, kRed}, {5, 4, kRed}, {6, 4, kNone}, {1, 2, kNone}, {5, 5, kNone},
                {7, 1, kBlue}, {10, 4, kBlue}, {9, 3, kNone}};
  for (const auto& probe : probes)
    EXPECT_EQ(PixelAt(bitmap, probe.x, probe.y), probe.expected) << probe.x << "," << probe.y;
}

TEST(GdiplusGraphics, TransformsClipsAndSavedStates) {
  GdiplusRun run;
  Bitmap bitmap(20, 20);
  Graphics graphics(&bitmap);
  SolidBrush red{Color(kRed)};
  graphics.TranslateTransform(10, 0);
  // Saved with the translation of 10 and no clip.
  const GraphicsState saved = graphics.Save();
  // The clip is taken in the coordinates in force: after the translation, x 0..4 lands on 10..14.
  Region clip(RectF(0, 0, 4, 20));
  graphics.SetClip(&clip, CombineModeIntersect);
  graphics.TranslateTransform(-10, 0);
  // With the translation undone, the fill spans x 0 to 19, but the clip still holds device x 10 to
  // 13, so only those pixels of rows 0 and 1 turn red.
  graphics.FillRectangle(&red, 0.0f, 0.0f, 20.0f, 2.0f);
  EXPECT_EQ(graphics.Restore(saved), Ok);
  // After the restore, the translation of 10 is back and there is no clip, so this fill lands on x
  // 10 and 11 of rows 10 and 11.
  graphics.FillRectangle(&red, 0.0f, 10.0f, 2.0f, 2.0f);

  EXPECT_EQ(PixelAt(bitmap, 9, 0), kNone);
  EXPECT_EQ(PixelAt(bitmap, 10, 0), kRed);
  EXPECT_EQ(PixelAt(bitmap, 13, 1), kRed);
  EXPECT_EQ(PixelAt(bitmap, 14, 0), kNone);
  // After the restore: the translation of 10 again, and no clip.
  EXPECT_EQ(PixelAt(bitmap, 10, 10), kRed);
  EXPECT_EQ(PixelAt(bitmap, 0, 10), kNone);

  // A rotation by 90 degrees is clockwise: the x axis turns down the surface.
  Matrix matrix;
  matrix.Rotate(90);
  PointF point(5, 0);
  matrix.TransformPoints(&point);
  EXPECT_NEAR(point.X, 0, 1e-5);
  EXPECT_NEAR(point.Y, 5, 1e-5);
}

TEST(GdiplusGraphics, DashedPensDashInMultiplesOfTheirWidth) {
  GdiplusRun run;
  Bitmap bitmap(24, 6);
  Graphics graphics(&bitmap);
  Pen pen{Color(kBlue), 2};
  const REAL dashes[] = {2, 1};  // 4 pixels on, 2 off
  // A custom pattern switches the dash style to DashStyleCustom; an empty pattern is refused.
  ASSERT_EQ(pen.SetDashPattern(dashes, 2), Ok);
  EXPECT_EQ(pen.GetDashStyle(), DashStyleCustom);
  EXPECT_EQ(pen.SetDashPattern(dashes, 0), InvalidParameter);
  graphics.DrawLine(&pen, 0.0f, 2.0f, 24.0f, 2.0f);
  std::string seen;
  for (int x = 0; x < 12; ++x) seen += PixelAt(bitmap, x, 2) == kBlue ? '#' : '.';
  // Along row 2, pixels 0 to 3 are on, 4 and 5 are off, and then the pattern repeats.
  EXPECT_EQ(seen, "####..####..");
}

TEST(GdiplusGraphics, PathGradientBlendsFromTheFocusToTheBounds) {
  GdiplusRun run;
  Bitmap bitmap(40, 40);
  Graphics graphics(&bitmap);
  GraphicsPath path;
  path.AddRectangle(RectF(0, 0, 40, 40));
  PathGradientBrush brush(&path);
  brush.SetCenterColor(Color(0xFF000000));
  Color surround(0x00000000);
  INT count = 1;
  // One surround colour serves the whole boundary; the count is passed by pointer.
  brush.SetSurroundColors(&surround, &count);
  // Focus scales of 0.5 keep the centre colour over the middle half, x 10 to 30 here, and blend
  // outward from there; x 5, halfway between the edge at 0 and the focus at 10, comes out about
  // half opaque.
  brush.SetFocusScales(0.5f, 0.5f);
  EXPECT_EQ(graphics.FillRectangle(&brush, 0.0f, 0.0f, 40.0f, 40.0f), Ok);
  EXPECT_EQ(PixelAt(bitmap, 20, 20), 0xFF000000u);  // inside the focus
  EXPECT_EQ(PixelAt(bitmap, 11, 20), 0xFF000000u);
  const BYTE halfway = Color(PixelAt(bitmap, 5, 20)).GetA();
  EXPECT_GT(halfway, 80);
  EXPECT_LT(halfway, 180);
  EXPECT_LT(Color(PixelAt(bitmap, 0, 20)).GetA(), 20);
}

TEST(GdiplusText, AnchorsPlaceTheInkAroundThePoint) {
  GdiplusRun run;
  Font font(u"Arial", 20, FontStyleRegular, UnitPixel);
  ASSERT_EQ(font.GetLastStatus(), Ok);
  SolidBrush black{Color(0xFF000000)};
  struct Case {
    StringAlignment horizontal, vertical;
    int left, right;     // where the ink may start and end, from x = 100
    int top, bottom;     // and from y = 50
  } cases[] = {
      {StringAlignmentNear, StringAlignmentNear, 100, 160, 50, 75},
      {StringAlignmentCenter, StringAlignmentCenter, 70, 130, 38, 62},
      {StringAlignmentFar, StringAlignmentFar, 40, 100, 25, 50},
  };
  for (const Case& c : cases) {
    Bitmap bitmap(200, 100);
    Graphics graphics(&bitmap);
    StringFormat format;
    format.SetAlignment(c.horizontal);
    format.SetLineAlignment(c.vertical);
    // A zero-size rectangle at (100, 50) anchors the text to that point. Near puts the ink right
    // of and below it, centre puts it around the point, and far puts it left of and above it.
    ASSERT_EQ(graphics.DrawString(u"HHHH", -1, &font, RectF(100, 50, 0, 0), &format, &black), Ok);
    const auto box = InkBox(bitmap);
    EXPECT_GE(box[0], c.left) << c.horizontal;
    EXPECT_LE(box[2], c.right) << c.horizontal;
    EXPECT_GE(box[1], c.top) << c.vertical;
    EXPECT_LE(box[3], c.bottom) << c.vertical;
    // Four glyphs must give ink wider than 40 pixels, so an empty or collapsed drawing fails.
    EXPECT_GT(box[2] - box[0], 40);
  }
}

TEST(GdiplusText, FamiliesAreFoundByExactNameOrAlias) {
  GdiplusRun run;
  const struct {
    const char16_t* name;
    Status status;
    std::u16string reported;
  } cases[] = {
      {u"Arial", Ok, u"Liberation Sans"},
      {u"MS Shell Dlg 2", Ok, u"Liberation Sans"},
      {u"Liberation Sans", Ok, u"Liberation Sans"},
      {u"arial", FontFamilyNotFound, u""},
      {u"sans-serif", FontFamilyNotFound, u""},
      {u"No Such Family", FontFamilyNotFound, u""},
  };
  for (const auto& c : cases) {
    // Lookup is by exact, case-sensitive name or alias, and an alias reports the family it stands
    // for; a missing family reports FontFamilyNotFound and an empty name.
    FontFamily family(c.name);
    EXPECT_EQ(family.GetLastStatus(), c.status);
    WCHAR name[LF_FACESIZE_GDIPLUS];
    family.GetFamilyName(name);
    EXPECT_EQ(std::u16string(name), c.reported);
  }
  // A Font given a missing family takes the same status.
  EXPECT_EQ(Font(u"No Such Family", 10).GetLastStatus(), FontFamilyNotFound);
}

TEST(GdiplusMetafile, DrawingGoesThroughGdiRecordsAndReplays) {
  GdiplusRun run;
  // No reference context, a 30 by 20 pixel frame, and a description given as two strings, each
  // ended by a nul.
  Metafile metafile(nullptr, RectF(0, 0, 30, 20), MetafileFrameUnitPixel, EmfTypeEmfPlusDual, u"test\0Plot\0");
  ASSERT_EQ(metafile.GetLastStatus(), Ok);
  {
    // The Graphics lives in its own block, so it is gone before the handle is taken.
    Graphics graphics(&metafile);
    ASSERT_EQ(graphics.GetLastStatus(), Ok);
    SolidBrush red{Color(kRed)};
    Pen blue{Color(kBlue), 1};
    graphics.TranslateTransform(5, 5);
    EXPECT_EQ(graphics.FillRectangle(&red, 0.0f, 0.0f, 10.0f, 5.0f), Ok);
    EXPECT_EQ(graphics.DrawLine(&blue, 0, 10, 20, 10), Ok);
  }
  const HENHMETAFILE handle = metafile.GetHENHMETAFILE();
  ASSERT_NE(handle, nullptr);
  // The handle is handed out once, and after that the Metafile gives null; the caller owns the
  // handle and deletes it at the end.
  EXPECT_EQ(metafile.GetHENHMETAFILE(), nullptr);
  EXPECT_GE(win32::MetafileCallCount(handle), 2u);

  const HDC memory = CreateCompatibleDC(nullptr);
  const HBITMAP surface = CreateCompatibleBitmap(memory, 30, 20);
  SelectObject(memory, surface);
  const RECT all{0, 0, 30, 20};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const RECT place{0, 0, 30, 20};
  // The target rectangle equals the frame, so nothing is scaled. The fill, moved by (5, 5), covers
  // x 5 to 14 and y 5 to 9, and the line at y 10 lands on row 15 from x 5 to 24.
  ASSERT_TRUE(PlayEnhMetaFile(memory, handle, &place));
  EXPECT_EQ(GetPixel(memory, 8, 7), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(memory, 3, 3), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(memory, 12, 15), RGB(0, 0, 255));
  DeleteDC(memory);
  DeleteObject(surface);
  DeleteEnhMetaFile(handle);
}

// A metafile's picture replayed on another context (as a print plays it on the page) keeps a
// translucent fill a tint, as it shows over white, and turned text turned.
TEST(GdiplusMetafile, TranslucentFillsAndTurnedTextReplayAsDrawn) {
  GdiplusRun run;
  constexpr int kSide = 120;
  Metafile metafile(nullptr, RectF(0, 0, kSide, kSide), MetafileFrameUnitPixel, EmfTypeEmfPlusDual,
                    u"test\0Plot\0");
  {
    Graphics graphics(&metafile);
    // Alpha 0x40 is 64 of 255, so over white, green and blue become 255 × (1 − 64/255) = 191 while
    // red stays 255.
    SolidBrush tint{Color(0x40FF0000)};
    EXPECT_EQ(graphics.FillRectangle(&tint, 0.0f, 0.0f, 20.0f, 20.0f), Ok);
    // An axis title, read from bottom to top: its baseline runs up from (60, 110).
    Font font(u"Arial", 16, FontStyleRegular, UnitPixel);
    SolidBrush black{Color(0xFF000000)};
    graphics.TranslateTransform(60, 110);
    // Turning by −90 turns the x axis up the surface, so the baseline runs up from (60, 110) and
    // the lines' downward direction points right.
    graphics.RotateTransform(-90);
    StringFormat format;
    EXPECT_EQ(graphics.DrawString(u"HHHHHH", -1, &font, RectF(0, 0, 0, 0), &format, &black), Ok);
  }
  const HENHMETAFILE handle = metafile.GetHENHMETAFILE();
  ASSERT_NE(handle, nullptr);
  const HDC memory = CreateCompatibleDC(nullptr);
  const HBITMAP surface = CreateCompatibleBitmap(memory, kSide, kSide);
  SelectObject(memory, surface);
  const RECT all{0, 0, kSide, kSide};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ASSERT_TRUE(PlayEnhMetaFile(memory, handle, &all));
  // A quarter of red over white.
  const COLORREF tint = GetPixel(memory, 10, 10);
  EXPECT_EQ(GetRValue(tint), 255);
  EXPECT_NEAR(GetGValue(tint), 191, 1);
  EXPECT_NEAR(GetBValue(tint), 191, 1);
  // The title's ink: a column, not a row, that runs up from the point, its lines' downward
  // direction turned to the right of it.
  int left = kSide, right = 0, top = kSide, bottom = 0;
  // Starting at 25 skips the tint square in the corner.
  for (int y = 25; y < kSide; ++y)
    for (int x = 25; x < kSide; ++x)
      if (GetPixel(memory, x, y) == RGB(0, 0, 0)) {
        left = std::min(left, x), right = std::max(right, x + 1);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
      }
  ASSERT_LT(left, right) << "no ink";
  EXPECT_GT(bottom - top, 2 * (right - left)) << "the text lies across, not up";
  // The ink must stay right of x 60 and above y 110, with 2 pixels and 1 pixel of slack.
  EXPECT_GE(left, 58);
  EXPECT_LE(bottom, 111);
  DeleteDC(memory);
  DeleteObject(surface);
  DeleteEnhMetaFile(handle);
}

// A bitmap's graphics keep the clip set up from one call to the next: what one call sets (a
// fill rule, a dash, the operator of a clear, a transform, no smoothing) must not reach the
// next. Each step sets all it needs; drawn one after another through one graphics, the steps
// must give the pixels they give each through a graphics of its own.
TEST(GdiplusGraphics, EachCallDrawsWithItsOwnStateWhateverCameBefore) {
  GdiplusRun run;
  // ResetClip comes first, so the intersection is with the given rectangle alone and not with a
  // clip an earlier step left.
  const auto clipTo = [](Graphics& g, RectF rect) {
    Region region(rect);
    g.ResetClip();
    g.SetClip(&region, CombineModeIntersect);
  };
  const auto star = [] {
    // Crosses itself: the even-odd rule of fills leaves its middle empty.
    GraphicsPath path;
    const PointF points[] = {{20, 2}, {30, 38}, {2, 14}, {38, 14}, {10, 38}};
    path.AddLines(points, 5);
    path.CloseFigure();
    return path;
  };
  const RectF plotArea(3.5f, 1, 30, 36);
  // Under the plot area's clip, moved by `shift` after the clip is set.
  const auto stroke = [&](Graphics& g, ARGB colour, REAL width, PointF from, PointF to,
                          PointF shift = {0, 0}) {
    clipTo(g, plotArea);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    // The shift comes after clipTo, so it moves the line but not the clip; ResetTransform then
    // leaves no transform for the next step.
    g.TranslateTransform(shift.X, shift.Y);
    Pen pen{Color(colour), width};
    g.DrawLine(&pen, from.X, from.Y, to.X, to.Y);
    g.ResetTransform();
  };
  using Step = std::function<void(Graphics&)>;
  const Step steps[] = {
      [&](Graphics& g) { clipTo(g, plotArea); g.Clear(Color(0x80FFFFFF)); },
      [&](Graphics& g) {
        clipTo(g, plotArea);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        const GraphicsPath path = star();
        SolidBrush brush{Color(0xC000A000)};
        g.FillPath(&brush, &path);
      },
      [&](Graphics& g) { stroke(g, 0xB0C00000, 1.5f, {2, 2}, {36, 20}, {0.3f, 0.6f}); },
      [&](Graphics& g) {
        clipTo(g, plotArea);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        Pen dashed{Color(0xFF0000C0), 2};
        dashed.SetDashStyle(DashStyleDash);
        g.DrawLine(&dashed, 1.0f, 30.0f, 39.0f, 5.0f);
      },
      [&](Graphics& g) { stroke(g, 0xFFC0C000, 3, {5, 20}, {35, 21}); },
      [&](Graphics& g) {
        // This step uses a different clip and no smoothing, so a plot clip or smoothing mode left
        // from earlier steps would change these pixels.
        clipTo(g, RectF(10, 10, 20, 25));
        g.SetSmoothingMode(SmoothingModeNone);
        Pen pen{Color(0xFF202020), 1};
        g.DrawLine(&pen, 0.0f, 39.0f, 39.0f, 0.0f);
      },
      [&](Graphics& g) {
        // This is the only step without a clip, so a leftover clip would cut this outline.
        g.ResetClip();
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.TranslateTransform(1.25f, -0.5f);
        const GraphicsPath path = star();
        Pen pen{Color(0x9000C0C0), 1};
        g.DrawPath(&pen, &path);
        g.ResetTransform();
      },
      [&](Graphics& g) { clipTo(g, plotArea); g.Clear(Color(0x40000000)); },
      [&](Graphics& g) { stroke(g, 0x80FF00FF, 1, {0, 0}, {39, 39}); },
  };
  // throughOne gets every step through one Graphics, while eachOwn gets a fresh Graphics for each
  // step.
  Bitmap throughOne(40, 40), eachOwn(40, 40);
  {
    Graphics g(&throughOne);
    for (const Step& step : steps) step(g);
  }
  for (const Step& step : steps) {
    Graphics g(&eachOwn);
    step(g);
  }
  int inked = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      // ASSERT stops at the first differing pixel and streams its position.
      ASSERT_EQ(PixelAt(throughOne, x, y), PixelAt(eachOwn, x, y)) << x << "," << y;
      // Counts the pixels that differ from the first step's clear colour.
      inked += PixelAt(eachOwn, x, y) != 0x80FFFFFF;
    }
  }
  EXPECT_GT(inked, 200);
}

TEST(GdiplusGraphics, DrawsOnAMemoryContextUnderItsOrigin) {
  GdiplusRun run;
  const HDC memory = CreateCompatibleDC(nullptr);
  const HBITMAP surface = CreateCompatibleBitmap(memory, 20, 20);
  SelectObject(memory, surface);
  // The viewport origin of (5, 0) moves what the Graphics draws, so its fill at x 0 to 3 lands on
  // device x 5 to 8.
  SetViewportOrgEx(memory, 5, 0, nullptr);
  {
    Graphics graphics(memory);
    SolidBrush red{Color(kRed)};
    EXPECT_EQ(graphics.FillRectangle(&red, 0.0f, 0.0f, 4.0f, 4.0f), Ok);
  }
  // The origin goes back to 0 so that GetPixel reads device positions.
  SetViewportOrgEx(memory, 0, 0, nullptr);
  EXPECT_EQ(GetPixel(memory, 6, 1), RGB(255, 0, 0));
  EXPECT_NE(GetPixel(memory, 1, 1), RGB(255, 0, 0));
  DeleteDC(memory);
  DeleteObject(surface);
  // A null context gives InvalidParameter.
  EXPECT_EQ(Graphics(static_cast<HDC>(nullptr)).GetLastStatus(), InvalidParameter);
}

}  // namespace
