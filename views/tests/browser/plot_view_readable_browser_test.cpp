// The six views' printable SVG read as a person reads the picture, at the smallest plot size the
// command line takes and at 400 by 300 and 800 by 600, on the sample's heart, on hearts with
// premature ventricular beats (some, and every other beat), with atrial fibrillation, and on a
// few seconds of a restless one: no value over the data stands under a mark or a curve (it is
// clear of them, or written over an opaque backing after them), and each stands beside the box
// edge or band line it names; the Poincaré plot keeps a millisecond as long on both axes and its
// ellipse within them; each classifier point is drawn in the colour of its beat's mark; a
// histogram's outlines leave its bars' fill to see; and the interval axis counts whole intervals.
// Everything is read from the SVG, laid out by the view's own browser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "analysis/detection/fiducial_event.h"
#include "host/cli/plot_output.h"
#include "host/recording/synthetic_ecg.h"
#include "platform/win32/gdi_handles.h"
#include "views/plots/plot_view_classes.h"
#include "views/tests/browser/svg_layout_probe.h"

namespace ViewsTest {
namespace {

enum class Rhythm { kSinus, kSomeVentricular, kBigeminy, kFibrillation, kFewRestless };

struct ReadableCase {
  const char* name;
  Rhythm rhythm;
  // The classifier's RR limits, in s: 0 keeps the default ones. Limits that take in the
  // fibrillation's intervals spread the histograms over many narrow bins.
  double rrLow, rrHigh;
};

const ReadableCase kReadableCases[] = {{"Sample", Rhythm::kSinus, 0, 0},
                                       {"VentricularBeats", Rhythm::kSomeVentricular, 0, 0},
                                       {"Bigeminy", Rhythm::kBigeminy, 0, 0},
                                       {"Fibrillation", Rhythm::kFibrillation, 0.25, 2.5},
                                       {"FewRestlessBeats", Rhythm::kFewRestless, 0.25, 2.5}};

PendrelHost::Recording ReadableHeart(Rhythm rhythm) {
  PendrelHost::SyntheticEcgSettings heart;
  heart.duration = 120.0;
  const PendrelHost::ComplexShape ventricular{PendrelHost::ComplexForm::kVentricular, 0.14, 1.5};
  switch (rhythm) {
    case Rhythm::kSinus:
      break;
    case Rhythm::kSomeVentricular:
      heart.rhythm.ventricular.share = 0.2;
      heart.rhythm.ventricular.shapes = {ventricular};
      break;
    case Rhythm::kBigeminy:
      heart.rhythm.ventricular.share = 0.5;
      heart.rhythm.ventricular.shapes = {ventricular};
      break;
    case Rhythm::kFibrillation:
      heart.meanHeartRate = 90.0;
      heart.rhythm.fibrillation.present = true;
      heart.rhythm.fibrillation.irregularity = 0.3;
      break;
    case Rhythm::kFewRestless:
      // Four intervals, three pairs of them: a short interval axis, and an ellipse larger than
      // the few points.
      heart.duration = 5.5;
      heart.heartRateStd = 8.0;
      break;
  }
  return PendrelHost::MakeSyntheticEcg(heart).recording;
}

// The views in the order ShowAll opens them.
enum ViewIndex { kTachogram, kSpectrum, kRRHistogram, kDeltaHistogram, kClassifier, kPoincare };

const std::string kOpaqueWhite = "255,255,255,255";

// "r,g,b,a" of a colour as the writers give it.
std::string RgbaOfColour(COLORREF colour) {
  return std::to_string(GetRValue(colour)) + "," + std::to_string(GetGValue(colour)) + "," +
         std::to_string(GetBValue(colour)) + ",255";
}

// The number a label reads, or NaN.
double NumberOf(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && end != text.c_str() ? value : std::nan("");
}

// The text a value's label shows: four significant digits, no trailing zeros.
std::string ValueText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

class PlotViewReadable : public PlotViewsInBrowser,
                         public testing::WithParamInterface<ReadableCase> {
 protected:
  // The colours the data plotters of the page draw their curves and points in.
  std::vector<std::string> DataColours(ShownView& shown) {
    const std::string answer =
        Ask(shown,
            "test.report('colours ' + $.map($.grep(etch.get_plot('local').plotters, function (p) {"
            "  return p.z_order === etch.kData; }), function (p) {"
            "  return etch.css_colour(p.values.colour); }).join(';'));",
            "colours ");
    std::vector<std::string> colours;
    std::size_t start = 0;
    while (start <= answer.size()) {
      const std::size_t end = std::min(answer.find(';', start), answer.size());
      const std::string css = answer.substr(start, end - start);
      // A canvas colour "rgba(r, g, b, a)" in the SVG's form.
      std::string compact;
      for (const char c : css) {
        if (c != ' ') compact += c;
      }
      if (!compact.empty()) colours.push_back(RgbaOf(compact));
      start = end + 1;
    }
    return colours;
  }

  // Where values of the two scales stand in the SVG, as the page maps them.
  struct ScaleMap {
    double left = 0, top = 0;
    double xMin = 0, xMax = 1, width = 1, yMin = 0, yMax = 1, height = 1;
    double X(double value) const { return left + (value - xMin) / (xMax - xMin) * width; }
    double Y(double value) const { return top + (yMax - value) / (yMax - yMin) * height; }
  };
  ScaleMap MapOf(ShownView& shown, const SvgLayout& layout) {
    const auto scaling = [&](const char* scale, const char* field) {
      return Number(shown, std::string("etch.get_plot('local').get_scales()[") + scale +
                               "].scaling." + field);
    };
    ScaleMap map;
    map.left = (*layout.dataArea)[0];
    map.top = (*layout.dataArea)[1];
    map.xMin = scaling("etch.kXScale", "min");
    map.xMax = scaling("etch.kXScale", "max");
    map.width = scaling("etch.kXScale", "length");
    map.yMin = scaling("etch.kYScale", "min");
    map.yMax = scaling("etch.kYScale", "max");
    map.height = scaling("etch.kYScale", "length");
    return map;
  }

  // No label over the data stands under a mark or a curve: each one that meets the label's box
  // comes before it with an opaque backing between the two that covers the label.
  static void ExpectLabelsClearOfData(const SvgLayout& layout,
                                      const std::vector<std::string>& curveColours) {
    struct Drawn {
      int order;
      std::string what;
    };
    for (const SvgText& label : layout.texts) {
      if (!label.clip) continue;
      std::vector<Drawn> meeting;
      for (const SvgMark& mark : layout.marks) {
        if (Overlap(mark.box, label.box, 0.0)) {
          meeting.push_back({mark.order, "a mark " + BoxText(mark.box)});
        }
      }
      for (const SvgStroke& stroke : layout.strokes) {
        if (std::find(curveColours.begin(), curveColours.end(), stroke.stroke) ==
            curveColours.end()) {
          continue;
        }
        for (const auto& segment : stroke.segments) {
          if (SegmentMeetsBox(segment, label.box, 0.0)) {
            meeting.push_back({stroke.order, "the curve at " + BoxText(segment)});
            break;
          }
        }
      }
      for (const Drawn& drawn : meeting) {
        const bool backed =
            std::any_of(layout.fills.begin(), layout.fills.end(), [&](const SvgFill& f) {
              return f.order > drawn.order && f.order < label.order && f.fill == kOpaqueWhite &&
                     Within(label.box, f.box, 1.5);
            });
        EXPECT_TRUE(drawn.order < label.order && backed)
            << label.text << " " << BoxText(label.box) << " under " << drawn.what;
      }
    }
  }

  // Each of the box's values stands beside the edge it names.
  static void ExpectBoxValuesBesideTheirEdges(const SvgLayout& layout,
                                              const Rhyth::ClassifierLimits& limits) {
    const std::string red = RgbaOfColour(RGB(255, 0, 0));
    SvgBox box{1e9, 1e9, -1e9, -1e9};
    for (const SvgStroke& stroke : layout.strokes) {
      if (stroke.stroke != red) continue;
      for (const auto& s : stroke.segments) {
        box = {std::min({box[0], s[0], s[2]}), std::min({box[1], s[1], s[3]}),
               std::max({box[2], s[0], s[2]}), std::max({box[3], s[1], s[3]})};
      }
    }
    ASSERT_LT(box[0], box[2]) << "the box is drawn";
    // The edges: x at the left and right, y at the bottom and top, with the values they name.
    const struct {
      bool side;
      double at, value;
    } edges[] = {{true, box[0], limits.rrLow * 1000},
                 {true, box[2], limits.rrHigh * 1000},
                 {false, box[3], limits.complexityLow},
                 {false, box[1], limits.complexityHigh}};
    constexpr double kNear = 4.0, kLine = 16.0;
    int shown = 0;
    for (const SvgText& label : layout.texts) {
      if (!label.clip || label.fill != red) continue;
      ++shown;
      const SvgBox& b = label.box;
      const bool beside = std::any_of(std::begin(edges), std::end(edges), [&](const auto& e) {
        if (ValueText(e.value) != label.text) return false;
        if (e.side) {
          return (std::abs(b[0] - e.at) <= kNear || std::abs(b[2] - e.at) <= kNear) &&
                 b[3] >= box[1] - kLine && b[1] <= box[3] + kLine;
        }
        return (std::abs(b[3] - e.at) <= kNear || std::abs(b[1] - e.at) <= kNear) &&
               b[2] >= box[0] - (b[2] - b[0]) - kNear && b[0] <= box[2] + kNear;
      });
      EXPECT_TRUE(beside) << label.text << " " << BoxText(b) << " is beside no edge of its value, "
                          << "box " << BoxText(box);
    }
    EXPECT_GE(shown, 2) << "the box's values";
  }

  // Each band line's value stands beside its line.
  void ExpectBandValuesBesideTheirLines(ShownView& shown, const SvgLayout& layout) {
    const std::string blue = RgbaOfColour(RGB(0, 0, 255));
    int labels = 0;
    for (const SvgText& label : layout.texts) {
      if (!label.clip || label.fill != blue) continue;
      ++labels;
      const double line = MapOf(shown, layout).X(NumberOf(label.text));
      EXPECT_TRUE(std::abs(label.box[0] - line) <= 4.0 || std::abs(label.box[2] - line) <= 4.0)
          << label.text << " " << BoxText(label.box) << " stands away from its line at " << line;
    }
    EXPECT_GE(labels, 2) << "the band lines' values";
  }

  // A millisecond is as long across as up, and the ellipse lies within the axes.
  static void ExpectSquareScalesAndTheEllipseWithin(const SvgLayout& layout) {
    const SvgBox& area = *layout.dataArea;
    std::vector<std::pair<double, double>> across, up;  // value and centre pixel
    for (const SvgText& text : layout.texts) {
      const double value = NumberOf(text.text);
      if (text.clip || std::isnan(value)) continue;
      if (text.box[1] >= area[3]) across.push_back({value, (text.box[0] + text.box[2]) / 2});
      if (text.box[2] <= area[0]) up.push_back({value, (text.box[1] + text.box[3]) / 2});
    }
    ASSERT_GE(across.size(), 2u);
    ASSERT_GE(up.size(), 2u);
    const double perMsAcross = (across.back().second - across.front().second) /
                               (across.back().first - across.front().first);
    const double perMsUp =
        (up.front().second - up.back().second) / (up.back().first - up.front().first);
    EXPECT_NEAR(perMsAcross / perMsUp, 1.0, 0.02)
        << perMsAcross << " pixels a ms across, " << perMsUp << " up";
    for (const SvgEllipse& e : layout.ellipses) {
      const double turn = e.angle * M_PI / 180.0;
      const double halfWide = std::hypot(e.rx * std::cos(turn), e.ry * std::sin(turn));
      const double halfHigh = std::hypot(e.rx * std::sin(turn), e.ry * std::cos(turn));
      const SvgBox extent{e.cx - halfWide, e.cy - halfHigh, e.cx + halfWide, e.cy + halfHigh};
      EXPECT_TRUE(Within(extent, area, 1.0))
          << "the ellipse " << BoxText(extent) << " beyond " << BoxText(area);
    }
  }

  // Each beat's point is drawn in its mark's colour: normal blue, unused and unclassified grey,
  // the ectopic kinds orange, violet and red, a beat added by hand green.
  void ExpectPointsInTheirBeatsColours(ShownView& shown, const SvgLayout& layout) {
    const Rhyth::BeatPointArray& points = Analysis().Engine().ClassifierPoints();
    const ScaleMap map = MapOf(shown, layout);
    std::map<std::string, long> wanted;
    for (const Rhyth::BeatPoint& point : points) {
      const DWORD kind = point.flags & Rhyth::kBeatClassMask;
      COLORREF colour = RGB(200, 200, 200);
      if (kind == Rhyth::kBeatUnclassified) {
        colour = RGB(200, 200, 200);
      } else if ((point.flags >> 16) == 1) {
        colour = RGB(0, 255, 0);
      } else if ((kind & 3) == 3) {
        colour = RGB(255, 0, 0);
      } else if (kind & 1) {
        colour = RGB(255, 170, 0);
      } else if (kind & 2) {
        colour = RGB(255, 0, 170);
      } else if (kind == 0 && (point.flags & Rhyth::kBeatAdmitted) == Rhyth::kBeatAdmitted) {
        colour = RGB(0, 80, 255);
      }
      const std::string rgba = RgbaOfColour(colour);
      ++wanted[rgba];
      const double x = map.X(point.x * 1000.0), y = map.Y(point.y);
      if (!Within({x, y, x, y}, *layout.dataArea, 0.0)) continue;
      const bool drawn =
          std::any_of(layout.marks.begin(), layout.marks.end(), [&](const SvgMark& m) {
            return m.stroke == rgba && std::abs((m.box[0] + m.box[2]) / 2 - x) <= 1.0 &&
                   std::abs((m.box[1] + m.box[3]) / 2 - y) <= 1.0;
          });
      EXPECT_TRUE(drawn) << "beat " << point.beatNumber << " (flags " << std::hex << point.flags
                         << std::dec << ") at " << x << ", " << y << " is not drawn in " << rgba;
    }
    EXPECT_EQ(layout.marks.size(), points.GetCount());
    for (const auto& [colour, count] : wanted) {
      const auto drawn = std::count_if(layout.marks.begin(), layout.marks.end(),
                                       [&](const SvgMark& m) { return m.stroke == colour; });
      EXPECT_EQ(drawn, count) << "points in " << colour;
    }
  }

  // At least half of each outlined bar's width shows its fill, where its outline darkens a
  // pixel column of it on each side: an outline is at most a quarter as wide as its bar; and
  // when the analysis has intervals, some bars are filled.
  void ExpectBarsFilled(const SvgLayout& layout) {
    const std::string black = RgbaOfColour(RGB(0, 0, 0));
    for (const SvgStroke& stroke : layout.strokes) {
      if (stroke.stroke != black) continue;
      for (std::size_t i = 0; i + 4 <= stroke.segments.size(); i += 4) {
        double left = 1e9, right = -1e9;
        for (std::size_t k = i; k < i + 4; ++k) {
          left = std::min({left, stroke.segments[k][0], stroke.segments[k][2]});
          right = std::max({right, stroke.segments[k][0], stroke.segments[k][2]});
        }
        EXPECT_GE(right - left, 4.0 * stroke.width)
            << "a bar " << right - left << " pixels wide outlined " << stroke.width << " wide";
      }
    }
    const auto filled = std::count_if(layout.fills.begin(), layout.fills.end(),
                                      [](const SvgFill& f) { return f.fill != kOpaqueWhite; });
    if (Analysis().Engine().RRIntervals().GetCount() > 2) {
      EXPECT_GT(filled, 0) << "no bar is filled";
    }
  }

  // The interval axis is labelled at whole intervals only.
  static void ExpectWholeIntervals(const SvgLayout& layout) {
    int labels = 0;
    for (const SvgText& text : layout.texts) {
      const double value = NumberOf(text.text);
      if (text.clip || std::isnan(value) || text.box[1] < (*layout.dataArea)[3]) continue;
      ++labels;
      EXPECT_EQ(value, std::floor(value)) << text.text << " is no whole interval";
    }
    EXPECT_GE(labels, 2);
  }
};

TEST_P(PlotViewReadable, EveryViewReadsAtAnySize) {
  const ReadableCase& c = GetParam();
  const PendrelHost::ViewFrameSize sizes[] = {
      {PendrelHost::kMinimumPlotWidth, PendrelHost::kMinimumPlotHeight}, {400, 300}, {800, 600}};
  Open(ReadableHeart(c.rhythm));
  AnalysisDocumentTest::AcceptSyntheticBeats(Settings());
  if (c.rrHigh > 0) {
    Settings().classifier.rrLow = c.rrLow;
    Settings().classifier.rrHigh = c.rrHigh;
  }
  Analyse();
  ASSERT_GE(Analysis().Engine().ClassifierPoints().GetCount(), 4u);
  ShowAll(sizes[0]);
  for (const PendrelHost::ViewFrameSize& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    for (ShownView& shown : shownViews) {
      const int view = int(&shown - shownViews.data());
      SCOPED_TRACE("view " + std::to_string(view));
      if (&size != sizes) Resize(shown, size);
      const SvgLayout layout = LayOut(shown, PrintableSvg(shown));
      ASSERT_TRUE(layout.dataArea);
      ExpectLabelsClearOfData(layout, DataColours(shown));
      switch (view) {
        case kTachogram:
          ExpectWholeIntervals(layout);
          break;
        case kSpectrum:
          ExpectBandValuesBesideTheirLines(shown, layout);
          break;
        case kRRHistogram:
        case kDeltaHistogram:
          ExpectBarsFilled(layout);
          break;
        case kClassifier:
          ExpectBoxValuesBesideTheirEdges(layout, Settings().classifier);
          ExpectPointsInTheirBeatsColours(shown, layout);
          break;
        case kPoincare:
          ExpectSquareScalesAndTheEllipseWithin(layout);
          break;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Hearts, PlotViewReadable, testing::ValuesIn(kReadableCases),
                         [](const testing::TestParamInfo<ReadableCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ViewsTest
