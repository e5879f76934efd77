// A plot's printable SVG as the browser lays it out: the box of each text (from the browser's
// own layout of the SVG placed in the page), the clip it is drawn under, and the short straight
// strokes of its paths (the scales' tick marks); what the plotters draw in the data area, in
// the order it is drawn; and the SVG drawn by the browser as an image, for a comparison with
// another reader's picture. The probe runs in a view's page and leaves the page as it was.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "views/tests/browser/plot_views_in_browser.h"

namespace ViewsTest {

// Left, top, right, bottom in the SVG's pixels.
using SvgBox = std::array<double, 4>;

struct SvgText {
  std::string text;
  SvgBox box;
  std::optional<SvgBox> clip;   // the clip of the groups it is drawn in
  bool namesBaseline = false;   // it carries a dominant-baseline attribute
  int order = 0;                // its place in the document: later ones are drawn over earlier
  std::string fill;             // its colour, "r,g,b,a" (0 to 255 each)
};

// What is drawn in the data area (under its clip), each with its place in the document and its
// colour as "r,g,b,a": a point's mark (a use of a mark definition), a stroked path or dashed line
// (its straight segments x1, y1, x2, y2), a filled rectangle and an ellipse (centre, radii, turn
// in degrees).
struct SvgMark {
  SvgBox box;
  std::string stroke;
  int order = 0;
};
struct SvgStroke {
  std::vector<std::array<double, 4>> segments;
  std::string stroke;
  double width = 1;
  int order = 0;
};
struct SvgFill {
  SvgBox box;
  std::string fill;
  int order = 0;
};
struct SvgEllipse {
  double cx = 0, cy = 0, rx = 0, ry = 0, angle = 0;
};

struct SvgLayout {
  double width = 0, height = 0;
  std::vector<SvgText> texts;
  std::vector<SvgBox> ticks;  // strokes of at most 8 pixels
  std::optional<SvgBox> dataArea;  // the first clip: the plotters' area
  std::vector<SvgMark> marks;
  std::vector<SvgStroke> strokes;
  std::vector<SvgFill> fills;
  std::vector<SvgEllipse> ellipses;
};

// "r,g,b,a" of an SVG colour "rgba(r,g,b,alpha)" (alpha 0 to 1, taken to 0 to 255); "" when it is
// no such colour.
std::string RgbaOf(const std::string& css);
// Whether a straight segment passes through a box, give or take `slack` pixels.
bool SegmentMeetsBox(const std::array<double, 4>& segment, const SvgBox& box, double slack = 0.5);

// The SVG text of the view's copy, once its paint has ended.
std::string PrintableSvg(ShownView& shown);
// The layout the view's browser gives the SVG.
SvgLayout LayOut(ShownView& shown, const std::string& svg);
// Writes the SVG as the view's browser draws it, over white, as a PNG file.
bool DrawInBrowser(ShownView& shown, const std::string& svg, const std::filesystem::path& png);

// Whether two boxes share more than a sliver (`slack` pixels each way).
bool Overlap(const SvgBox& a, const SvgBox& b, double slack = 0.5);
// Whether `inner` lies within `outer`, give or take `slack` pixels.
bool Within(const SvgBox& inner, const SvgBox& outer, double slack = 0.5);
std::string BoxText(const SvgBox& box);

}  // namespace ViewsTest
