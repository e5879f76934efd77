#include "views/tests/browser/readable_plot_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "analysis/detection/fiducial_event.h"
#include "analysis/engine/limit_text.h"
#include "platform/win32/gdi_handles.h"

namespace ViewsTest {

namespace {

const std::string kOpaqueWhite = "255,255,255,255";
// The ink of an empty plot's note, and of the dotted lines that mark a broken curve.
const std::string kNoteGrey = "80,80,80,255";
const std::string kBreakGrey = "160,160,160,255";

// "r,g,b,a" of a colour as the writers give it.
std::string RgbaOfColour(COLORREF colour) {
  return std::to_string(GetRValue(colour)) + "," + std::to_string(GetGValue(colour)) + "," +
         std::to_string(GetBValue(colour)) + ",255";
}

const std::string kNormalBlue = RgbaOfColour(RGB(0, 80, 255));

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

// The part of a box within an area, or nothing.
std::optional<SvgBox> ClippedTo(const SvgBox& box, const std::optional<SvgBox>& area) {
  if (!area) return box;
  const SvgBox kept{std::max(box[0], (*area)[0]), std::max(box[1], (*area)[1]),
                    std::min(box[2], (*area)[2]), std::min(box[3], (*area)[3])};
  if (kept[0] >= kept[2] || kept[1] >= kept[3]) return std::nullopt;
  return kept;
}

double CentreX(const SvgBox& b) { return (b[0] + b[2]) / 2; }
double CentreY(const SvgBox& b) { return (b[1] + b[3]) / 2; }

// Up to a few failures of one kind are told; the rest counted.
class Tally {
 public:
  explicit Tally(std::string what) : m_what(std::move(what)) {}
  ~Tally() { EXPECT_EQ(m_count, 0) << m_what << "; first: " << m_first; }
  void Add(const std::string& detail) {
    if (m_count++ < 3) m_first += (m_first.empty() ? "" : "; ") + detail;
  }

 private:
  std::string m_what, m_first;
  int m_count = 0;
};

bool HasFinite(const Rhyth::DoubleArray& values) {
  return std::any_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

std::string EmptyViewText(int view, const Rhyth::AnalysisEngine& engine) {
  switch (view) {
    case kTachogram:
    case kRRHistogram:
      return "No interval entered the analysis";
    case kSpectrum:
      return engine.SpectrumResults().coverage < Rhyth::kLeastCoverageForPowers
                 ? "Intervals cover less than half of their span"
                 : "Fewer than three intervals entered the analysis";
    case kDeltaHistogram:
    case kPoincare:
      return "No two successive intervals entered the analysis";
    default:
      return "No beat with an RR interval was found";
  }
}

ReadablePlotViews::ScaleMap ReadablePlotViews::MapOf(ShownView& shown, const SvgLayout& layout) {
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

std::vector<std::string> ReadablePlotViews::DataColours(ShownView& shown) {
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

// No label over the data area meets a mark or a curve where they are drawn (within the area),
// not even over a backing: the data under it would be hidden.
void ReadablePlotViews::ExpectLabelsClearOfData(const SvgLayout& layout,
                                                const std::vector<std::string>& curves) {
  for (const SvgText& label : layout.texts) {
    if (!label.clip) continue;
    Tally meeting(label.text + " " + BoxText(label.box) + " meets the data");
    for (const SvgMark& mark : layout.marks) {
      const std::optional<SvgBox> drawn = ClippedTo(mark.box, layout.dataArea);
      if (drawn && Overlap(*drawn, label.box, 0.0)) meeting.Add("a mark " + BoxText(mark.box));
    }
    for (const SvgStroke& stroke : layout.strokes) {
      if (std::find(curves.begin(), curves.end(), stroke.stroke) == curves.end()) continue;
      for (const auto& segment : stroke.segments) {
        if (SegmentMeetsBox(segment, label.box, 0.0)) meeting.Add("the curve at " + BoxText(segment));
      }
    }
  }
}

// Each of the box's values stands at an end of its edge, on the edge's line, or on that line in
// the margin: a side's value centred on the side, just under its lower end, just over its upper
// end or above the data area; a level's value centred on the level just right of its right end
// or left of its left one, or right of the data area on the level or just outside or inside the
// box's side of it. Where none of those has room, just beside its edge: a side's along it, a
// level's just over or under it, along it or past an end. Every edge within the data area has
// its value, in the digits standard error tells the limit in.
void ReadablePlotViews::ExpectBoxValuesAtTheirEdges(const SvgLayout& layout,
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
  const SvgBox& area = *layout.dataArea;
  constexpr double kCentred = 2.5, kNear = 4.0;
  using Rhyth::LimitSide;
  const struct Edge {
    bool side;
    double at;
    std::string text;
  } edges[] = {{true, box[0], Rhyth::LimitText(limits.rrLow, 1000, LimitSide::kLow)},
               {true, box[2], Rhyth::LimitText(limits.rrHigh, 1000, LimitSide::kHigh)},
               {false, box[3], Rhyth::LimitText(limits.complexityLow, 1, LimitSide::kLow)},
               {false, box[1], Rhyth::LimitText(limits.complexityHigh, 1, LimitSide::kHigh)}};
  // Just beside a line at `at`: a label from `first` to `last` across it begins or ends there.
  const auto beside = [&](double first, double last, double at) {
    return std::abs(first - at) <= kNear || std::abs(last - at) <= kNear;
  };
  const auto atEdge = [&](const SvgBox& b, const Edge& e) {
    if (e.side) {
      const bool centred = std::abs(CentreX(b) - e.at) <= kCentred;
      const bool inMargin = b[3] <= area[1] + 0.5;
      // Near the area's left edge, the margin's value stands as far left as it can.
      const bool clamped = inMargin && std::abs(b[0] - area[0]) <= 1 && b[0] <= e.at + 1 &&
                           e.at <= b[2] + 1;
      const bool along = beside(b[0], b[2], e.at) && b[1] >= box[1] - 1 && b[3] <= box[3] + 1;
      return (centred && (std::abs(b[1] - box[3]) <= kNear || std::abs(b[3] - box[1]) <= kNear ||
                          inMargin)) ||
             clamped || along;
    }
    const bool centred = std::abs(CentreY(b) - e.at) <= kCentred;
    const bool inMargin = b[0] >= area[2] - 0.5;
    const bool outside = beside(b[1], b[3], e.at);
    const bool clamped = std::abs(b[3] - area[3]) <= 1 && b[1] <= e.at + 1 && e.at <= b[3] + 1;
    const bool along = outside && (beside(b[0], b[2], box[2]) || beside(b[0], b[2], box[0]) ||
                                   (b[0] >= box[0] && b[2] <= box[2]));
    return (centred && (std::abs(b[0] - box[2]) <= kNear || std::abs(b[2] - box[0]) <= kNear ||
                        inMargin)) ||
           (inMargin && (outside || clamped)) || along;
  };
  std::vector<int> labelled(4, 0);
  for (const SvgText& label : layout.texts) {
    if (label.fill != red) continue;
    bool named = false;
    for (int k = 0; k < 4; ++k) {
      if (edges[k].text != label.text || !atEdge(label.box, edges[k])) continue;
      ++labelled[k];
      named = true;
      break;
    }
    EXPECT_TRUE(named) << label.text << " " << BoxText(label.box)
                       << " stands at no end of its edge's line, box " << BoxText(box);
  }
  for (int k = 0; k < 4; ++k) {
    const double at = edges[k].at;
    const bool shown = edges[k].side ? at >= area[0] - 1 && at <= area[2] + 1
                                     : at >= area[1] - 1 && at <= area[3] + 1;
    if (shown) {
      EXPECT_EQ(labelled[k], 1) << "the value of edge " << k << " at " << at;
    }
  }
}

// Each band line within the data area has its value beside it in the data area, or centred on
// it above the data area (or as near as the margin lets it).
void ReadablePlotViews::ExpectBandValuesAtTheirLines(ShownView& shown, const SvgLayout& layout) {
  const std::string blue = RgbaOfColour(RGB(0, 0, 255));
  const SvgBox& area = *layout.dataArea;
  const ScaleMap map = MapOf(shown, layout);
  std::map<double, int> labelled;
  for (const SvgText& label : layout.texts) {
    if (label.fill != blue) continue;
    const double value = NumberOf(label.text), line = map.X(value);
    const SvgBox& b = label.box;
    const bool beside = Within(b, area, 0.5) &&
                        (std::abs(b[0] - line) <= 4.0 || std::abs(b[2] - line) <= 4.0);
    // Near the area's left edge, the margin's value stands as far left as it can.
    const bool above = b[3] <= area[1] + 0.5 &&
                       (std::abs(CentreX(b) - line) <= 2.5 ||
                        (std::abs(b[0] - area[0]) <= 1 && line <= b[2] + 1));
    EXPECT_TRUE(beside || above) << label.text << " " << BoxText(b)
                                 << " stands away from its line at " << line;
    ++labelled[value];
  }
  // A line just beyond the area (0 Hz, a frequency step left of the spectrum) has it too.
  const double reach = std::max(1.0, (area[2] - area[0]) / 100);
  for (const double edge : {Settings().spectrum.vlfLow, Settings().spectrum.vlfHigh,
                            Settings().spectrum.lfHigh, Settings().spectrum.hfHigh}) {
    const double line = map.X(edge);
    if (line < area[0] - reach || line > area[2] + reach) continue;
    EXPECT_EQ(labelled[NumberOf(ValueText(edge))], 1) << "the value of the line at " << edge;
  }
}

// A millisecond is as long across as up, and the ellipse lies within the axes.
void ReadablePlotViews::ExpectSquareScalesAndTheEllipseWithin(const SvgLayout& layout) {
  const SvgBox& area = *layout.dataArea;
  std::vector<std::pair<double, double>> across, up;  // value and centre pixel
  for (const SvgText& text : layout.texts) {
    const double value = NumberOf(text.text);
    if (text.clip || std::isnan(value)) continue;
    if (text.box[1] >= area[3]) across.push_back({value, CentreX(text.box)});
    if (text.box[2] <= area[0]) up.push_back({value, CentreY(text.box)});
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
void ReadablePlotViews::ExpectPointsInTheirBeatsColours(ShownView& shown,
                                                        const SvgLayout& layout) {
  const Rhyth::BeatPointArray& points = Analysis().Engine().ClassifierPoints();
  const ScaleMap map = MapOf(shown, layout);
  std::map<std::string, long> wanted;
  Tally undrawn("points not drawn in their beats' colours");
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
          return m.stroke == rgba && std::abs(CentreX(m.box) - x) <= 1.0 &&
                 std::abs(CentreY(m.box) - y) <= 1.0;
        });
    if (!drawn) {
      char flags[16];
      std::snprintf(flags, sizeof flags, "%lx", static_cast<unsigned long>(point.flags));
      undrawn.Add("beat " + std::to_string(point.beatNumber) + " (flags " + flags + ") in " + rgba);
    }
  }
  EXPECT_EQ(layout.marks.size(), points.GetCount());
  for (const auto& [colour, count] : wanted) {
    const auto drawn = std::count_if(layout.marks.begin(), layout.marks.end(),
                                     [&](const SvgMark& m) { return m.stroke == colour; });
    EXPECT_EQ(drawn, count) << "points in " << colour;
  }
}

// No mark of a beat that entered the analysis lies, where it is drawn, under a later mark of a
// beat of another kind.
void ReadablePlotViews::ExpectNormalMarksOnTop(const SvgLayout& layout) {
  std::vector<const SvgMark*> normal, other;
  for (const SvgMark& mark : layout.marks) (mark.stroke == kNormalBlue ? normal : other).push_back(&mark);
  Tally covered("normal beats' marks under a mark of another kind");
  for (const SvgMark* n : normal) {
    const std::optional<SvgBox> drawn = ClippedTo(n->box, layout.dataArea);
    if (!drawn) continue;
    for (const SvgMark* o : other) {
      if (o->order > n->order && Overlap(*drawn, o->box, 0.0)) {
        covered.Add(BoxText(n->box) + " under " + o->stroke + " " + BoxText(o->box));
        break;
      }
    }
  }
}

// At least half of each outlined bar's width shows its fill, where its outline darkens a pixel
// column of it on each side: an outline is at most a quarter as wide as its bar; and when the
// analysis has intervals, some bars are filled.
void ReadablePlotViews::ExpectBarsFilled(const SvgLayout& layout) {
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
void ReadablePlotViews::ExpectWholeIntervals(const SvgLayout& layout) {
  int labels = 0;
  for (const SvgText& text : layout.texts) {
    const double value = NumberOf(text.text);
    if (text.clip || std::isnan(value) || text.box[1] < (*layout.dataArea)[3]) continue;
    ++labels;
    EXPECT_EQ(value, std::floor(value)) << text.text << " is no whole interval";
  }
  EXPECT_GE(labels, 2);
}

// Between two intervals that follow each other the curve runs on; between two that do not
// (beats left out between them, or a new record) it does not, and a dotted grey line marks the
// break; an interval joined to neither neighbour is a dot. Read where the intervals lie apart
// by two pixels or more; the break's line wherever they lie.
void ReadablePlotViews::ExpectBreaksWhereIntervalsWereLeftOut(ShownView& shown,
                                                             const SvgLayout& layout) {
  const Rhyth::DoubleArray& rr = Analysis().Engine().RRIntervals();
  const Rhyth::DoubleArray& delta = Analysis().Engine().DeltaRR();
  const DWORD n = rr.GetCount();
  if (n == 0) return;
  const ScaleMap map = MapOf(shown, layout);
  const SvgBox& area = *layout.dataArea;
  std::vector<std::array<double, 4>> curve, breaks;
  for (const SvgStroke& stroke : layout.strokes) {
    if (stroke.stroke == kNormalBlue) {
      curve.insert(curve.end(), stroke.segments.begin(), stroke.segments.end());
    } else if (stroke.stroke == kBreakGrey) {
      breaks.insert(breaks.end(), stroke.segments.begin(), stroke.segments.end());
    }
  }
  const auto spans = [&](double a, double b) {
    return std::any_of(curve.begin(), curve.end(), [&](const auto& s) {
      return std::min(s[0], s[2]) <= a + 0.5 && std::max(s[0], s[2]) >= b - 0.5;
    });
  };
  const auto follows = [&](DWORD i) { return i > 0 && i < n && !std::isnan(delta[i]); };
  Tally joined("intervals joined across a break"), unjoined("intervals that follow not joined");
  Tally unmarked("breaks not marked"), undotted("lone intervals not dotted");
  int breakCount = 0;
  for (DWORD i = 0; i < n; ++i) {
    const double x = map.X(i);
    if (x < area[0] - 0.5 || x > area[2] + 0.5) continue;
    if (!follows(i) && !follows(i + 1)) {
      const double y = map.Y(rr[i] * 1000.0);
      const bool dotted = std::any_of(layout.fills.begin(), layout.fills.end(), [&](const SvgFill& f) {
        return f.fill == kNormalBlue && f.box[0] <= x + 1 && x - 1 <= f.box[2] && f.box[1] <= y + 1 &&
               y - 1 <= f.box[3];
      });
      if (!dotted && y >= area[1] && y <= area[3]) undotted.Add("interval " + std::to_string(i));
    }
    if (i == 0) continue;
    const double before = map.X(i - 1);
    if (before < area[0] - 0.5) continue;
    const std::string where = "between intervals " + std::to_string(i - 1) + " and " +
                              std::to_string(i) + " at " + std::to_string(before);
    if (!follows(i)) {
      ++breakCount;
      const double mid = (before + x) / 2;
      const bool marked = std::any_of(breaks.begin(), breaks.end(), [&](const auto& s) {
        return std::abs(s[0] - mid) <= 1.0 && std::abs(s[2] - mid) <= 1.0;
      });
      if (!marked) unmarked.Add(where);
      if (x - before >= 2 && spans(before, x)) joined.Add(where);
    } else if (x - before >= 2 && !spans(before, x) && std::isfinite(rr[i - 1]) &&
               std::isfinite(rr[i])) {
      unjoined.Add(where);
    }
  }
  if (breakCount == 0) {
    EXPECT_TRUE(breaks.empty()) << "a break marked where none is";
  }
}

void ReadablePlotViews::ExpectEmptyPlotSaysWhy(int view, const SvgLayout& layout) {
  const Rhyth::AnalysisEngine& engine = Analysis().Engine();
  bool empty = false;
  switch (view) {
    case kTachogram:
      empty = !HasFinite(engine.RRIntervals());
      break;
    case kSpectrum:
      empty = !HasFinite(engine.SpectrumResults().power);
      break;
    case kRRHistogram:
      empty = !HasFinite(engine.TimeDomain().rrHistogram.counts);
      break;
    case kDeltaHistogram:
      empty = !HasFinite(engine.TimeDomain().deltaHistogram.counts);
      break;
    case kClassifier:
      empty = engine.ClassifierPoints().GetCount() == 0;
      break;
    case kPoincare:
      empty = engine.PoincarePoints().GetCount() == 0;
      break;
  }
  std::string said;
  for (const SvgText& text : layout.texts) {
    if (text.fill != kNoteGrey) continue;
    EXPECT_TRUE(text.clip && Within(text.box, *layout.dataArea, 0.5))
        << text.text << " " << BoxText(text.box) << " beyond the data area";
    said += (said.empty() ? "" : " ") + text.text;
  }
  EXPECT_EQ(said, empty ? EmptyViewText(view, engine) : "");
}

void ReadablePlotViews::ExpectEveryViewReadable(
    const std::vector<PendrelHost::ViewFrameSize>& sizes) {
  ShowAll(sizes.front());
  for (const PendrelHost::ViewFrameSize& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    for (ShownView& shown : shownViews) {
      const int view = int(&shown - shownViews.data());
      SCOPED_TRACE("view " + std::to_string(view));
      if (&size != &sizes.front()) Resize(shown, size);
      const SvgLayout layout = LayOut(shown, PrintableSvg(shown));
      ASSERT_TRUE(layout.dataArea);
      ExpectLabelsClearOfData(layout, DataColours(shown));
      ExpectEmptyPlotSaysWhy(view, layout);
      switch (view) {
        case kTachogram:
          ExpectWholeIntervals(layout);
          ExpectBreaksWhereIntervalsWereLeftOut(shown, layout);
          break;
        case kSpectrum:
          ExpectBandValuesAtTheirLines(shown, layout);
          break;
        case kRRHistogram:
        case kDeltaHistogram:
          ExpectBarsFilled(layout);
          break;
        case kClassifier:
          ExpectBoxValuesAtTheirEdges(layout, Settings().classifier);
          ExpectPointsInTheirBeatsColours(shown, layout);
          ExpectNormalMarksOnTop(layout);
          break;
        case kPoincare:
          ExpectSquareScalesAndTheEllipseWithin(layout);
          break;
      }
    }
  }
}

}  // namespace ViewsTest
