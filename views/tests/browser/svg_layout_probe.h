// A plot's printable SVG as the browser lays it out: the box of each text (from the browser's
// own layout of the SVG placed in the page), the clip it is drawn under, and the short straight
// strokes of its paths (the scales' tick marks); and the SVG drawn by the browser as an image,
// for a comparison with another reader's picture. The probe runs in a view's page and leaves
// the page as it was.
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
};

struct SvgLayout {
  double width = 0, height = 0;
  std::vector<SvgText> texts;
  std::vector<SvgBox> ticks;  // strokes of at most 8 pixels
};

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
