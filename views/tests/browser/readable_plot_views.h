// The six views' printable SVG read as a person reads the picture, at each of several plot sizes:
// no value over the data stands on a mark or a curve (it is clear of them in the data area, or
// above or right of the data area), and each stands at its box edge or band line, on that
// edge's or line's own line; no normal beat's mark lies under a mark of another kind; the
// tachogram is broken, and the break marked, where an interval does not follow the one before
// it; an empty plot says why; the Poincaré plot keeps a millisecond as long on both axes and its
// ellipse within them; each classifier point is drawn in the colour of its beat's mark; a
// histogram's outlines leave its bars' fill to see; and the interval axis counts whole
// intervals. Everything is read from the SVG, laid out by the view's own browser, against the
// document's own analysis. A fixture for the tests on synthetic hearts and on shared records.
#pragma once

#include <string>
#include <vector>

#include "analysis/engine/analysis_engine.h"
#include "analysis/settings/settings.h"
#include "views/tests/browser/svg_layout_probe.h"

namespace ViewsTest {

// The views in the order ShowAll opens them.
enum ShownViewIndex { kTachogram, kSpectrum, kRRHistogram, kDeltaHistogram, kClassifier, kPoincare };

class ReadablePlotViews : public PlotViewsInBrowser {
 protected:
  // Opens the six views at the first size, then sizes each to the others, and reads every
  // view's picture at each size.
  void ExpectEveryViewReadable(const std::vector<PendrelHost::ViewFrameSize>& sizes);

  // Where values of the two scales stand in the SVG, as the page maps them.
  struct ScaleMap {
    double left = 0, top = 0;
    double xMin = 0, xMax = 1, width = 1, yMin = 0, yMax = 1, height = 1;
    double X(double value) const { return left + (value - xMin) / (xMax - xMin) * width; }
    double Y(double value) const { return top + (yMax - value) / (yMax - yMin) * height; }
  };
  ScaleMap MapOf(ShownView& shown, const SvgLayout& layout);

  // The colours the data plotters of the page draw their curves and points in.
  std::vector<std::string> DataColours(ShownView& shown);
  void ExpectLabelsClearOfData(const SvgLayout& layout, const std::vector<std::string>& curves);
  void ExpectBoxValuesAtTheirEdges(const SvgLayout& layout, const Rhyth::ClassifierLimits& limits);
  void ExpectBandValuesAtTheirLines(ShownView& shown, const SvgLayout& layout);
  void ExpectSquareScalesAndTheEllipseWithin(const SvgLayout& layout);
  void ExpectPointsInTheirBeatsColours(ShownView& shown, const SvgLayout& layout);
  void ExpectNormalMarksOnTop(const SvgLayout& layout);
  void ExpectBarsFilled(const SvgLayout& layout);
  void ExpectWholeIntervals(const SvgLayout& layout);
  void ExpectBreaksWhereIntervalsWereLeftOut(ShownView& shown, const SvgLayout& layout);
  // The plot says why it is empty when the view has no value to draw, and says nothing else.
  void ExpectEmptyPlotSaysWhy(int view, const SvgLayout& layout);
};

// The sentence an empty view shows, by its index in ShowAll's order.
std::string EmptyViewText(int view, const Rhyth::AnalysisEngine& engine);

}  // namespace ViewsTest
