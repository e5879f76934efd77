// The six views' printable SVG read by other programs: the browser and rsvg-convert draw it
// alike, every label inside the picture and its clip, no tick mark through a number; and from
// the smallest plot size the command line takes up, on the sample's heart, on one with many
// premature ventricular beats and with classifier limits far from the beats, no two labels
// overlap or stand so close that they read as one. Boxes are the browser's layout of the SVG,
// in the view's own page.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/cli/plot_output.h"
#include "host/recording/synthetic_ecg.h"
#include "views/plots/plot_view_classes.h"
#include "views/tests/report_checks.h"
#include "views/tests/browser/svg_layout_probe.h"

namespace ViewsTest {
namespace {

namespace fs = std::filesystem;

// How alike two readers' pictures of one SVG are: the share of pixels that differ clearly, and
// for each label the ink each picture has in its box and how far apart its centres are, across
// the text's line and along it.
struct Agreement {
  double differing = 1.0;
  struct Label {
    int first = 0, second = 0;
    double across = 0, along = 0;
  };
  std::vector<Label> labels;
};

Agreement Compare(const fs::path& first, const fs::path& second, const SvgLayout& layout,
                  const fs::path& folder) {
  nlohmann::json boxes = nlohmann::json::array();
  for (const SvgText& text : layout.texts) boxes.push_back(text.box);
  const fs::path labels = folder / "labels.json";
  std::ofstream(labels) << boxes.dump();
  std::string answer;
  RunCommand(std::string(kPython) + " " VIEWS_TEST_DIR "/browser/svg_renders_agree.py '" + first.string() +
                 "' '" + second.string() + "' '" + labels.string() + "'",
             answer);
  Agreement agreement;
  try {
    const nlohmann::json read = nlohmann::json::parse(answer);
    agreement.differing = read.at("differing").get<double>();
    for (const nlohmann::json& label : read.at("labels")) {
      agreement.labels.push_back({label.at("first").get<int>(), label.at("second").get<int>(),
                                  label.at("across").get<double>(), label.at("along").get<double>()});
    }
  } catch (const std::exception&) {
    ADD_FAILURE() << answer;
  }
  return agreement;
}

class PlotViewSvg : public PlotViewsInBrowser {
 protected:
  void SetUp() override {
    PlotViewsInBrowser::SetUp();
    if (IsSkipped()) return;
    folder = fs::path(testing::TempDir()) / ("rhyth-plot-svg-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    PlotViewsInBrowser::TearDown();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // No two labels share more than a sliver, and two side by side keep about a space apart
  // (closer, "800" and "1200" read as "8001200").
  static void ExpectNoLabelsOverlap(const SvgLayout& layout) {
    constexpr double kSpace = 2.5;
    for (std::size_t i = 0; i < layout.texts.size(); ++i) {
      for (std::size_t j = i + 1; j < layout.texts.size(); ++j) {
        const SvgText &a = layout.texts[i], &b = layout.texts[j];
        const SvgBox spaced{a.box[0] - kSpace, a.box[1], a.box[2] + kSpace, a.box[3]};
        EXPECT_FALSE(Overlap(spaced, b.box))
            << a.text << " " << BoxText(a.box) << " and " << b.text << " " << BoxText(b.box);
      }
    }
  }
  // Both scales of the view's page show at least two labelled ticks.
  void ExpectTwoLabelsOnEachScale(ShownView& shown) {
    for (const char* scale : {"kXScale", "kYScale"}) {
      const double labels = Number(
          shown, std::string("etch.get_plot('local').get_scales()[etch.") + scale + "].ticks().labelled.length");
      EXPECT_GE(labels, 2) << scale;
    }
  }
  // Every label inside the picture and under its clip.
  static void ExpectNoLabelClipped(const SvgLayout& layout) {
    const SvgBox picture{0, 0, layout.width, layout.height};
    for (const SvgText& text : layout.texts) {
      EXPECT_TRUE(Within(text.box, picture)) << text.text << " " << BoxText(text.box);
      if (text.clip) {
        EXPECT_TRUE(Within(text.box, *text.clip)) << text.text << " " << BoxText(text.box)
                                                  << " clipped by " << BoxText(*text.clip);
      }
    }
  }

  fs::path folder;
};

TEST_F(PlotViewSvg, TheBrowserAndRsvgConvertDrawEachViewsSvgAlike) {
  ShowAll();
  for (ShownView& shown : shownViews) {
    const std::string svg = PrintableSvg(shown);
    ASSERT_FALSE(svg.empty());
    const std::string id = std::to_string(&shown - shownViews.data());
    SCOPED_TRACE("view " + id);
    const SvgLayout layout = LayOut(shown, svg);
    ASSERT_GE(layout.texts.size(), 6u) << "the tick labels and titles";
    for (const SvgText& text : layout.texts) {
      EXPECT_FALSE(text.namesBaseline) << text.text << ": a reader may not know the attribute";
      EXPECT_GT(text.box[2] - text.box[0], 1.0) << text.text;
      for (const SvgBox& tick : layout.ticks) {
        EXPECT_FALSE(Overlap(text.box, tick, 0.0))
            << "a tick mark " << BoxText(tick) << " through " << text.text << " " << BoxText(text.box);
      }
    }
    ExpectNoLabelClipped(layout);
    ExpectNoLabelsOverlap(layout);
    // Both draw the same picture, each label's text where the other has it.
    const fs::path file = folder / (id + ".svg"), byRsvg = folder / (id + ".rsvg.png"),
                   byBrowser = folder / (id + ".browser.png");
    std::ofstream(file) << svg;
    ASSERT_EQ(std::system(("rsvg-convert -b white -o '" + byRsvg.string() + "' '" + file.string() + "'").c_str()), 0);
    ASSERT_TRUE(DrawInBrowser(shown, svg, byBrowser));
    const Agreement agreement = Compare(byRsvg, byBrowser, layout, folder);
    EXPECT_LT(agreement.differing, 0.004);
    ASSERT_EQ(agreement.labels.size(), layout.texts.size());
    for (std::size_t i = 0; i < layout.texts.size(); ++i) {
      const Agreement::Label& label = agreement.labels[i];
      SCOPED_TRACE(layout.texts[i].text + " " + BoxText(layout.texts[i].box));
      EXPECT_GT(label.first, 0) << "rsvg-convert draws the label";
      EXPECT_GT(label.second, 0) << "the browser draws the label";
      // On the same baseline; along it the readers' glyph advances may differ a little.
      EXPECT_LT(label.across, 1.5) << "where the other draws it";
      EXPECT_LT(label.along, 3.0) << "where the other draws it";
    }
  }
}

// The sample's heart for two minutes, with a fifth of its beats premature ventricular ones when
// asked.
PendrelHost::Recording Heart(bool ectopic) {
  PendrelHost::SyntheticEcgSettings heart;
  heart.duration = 120.0;
  if (ectopic) {
    heart.rhythm.ventricular.share = 0.2;
    heart.rhythm.ventricular.shapes = {{PendrelHost::ComplexForm::kVentricular, 0.14, 1.5}};
  }
  return PendrelHost::MakeSyntheticEcg(heart).recording;
}

// A recording and the classifier's limits it is analysed with. With limits far from the beats
// none enters the analysis, and the other views show their empty ranges.
struct LabelCase {
  const char* name;
  bool ectopic;
  double rrLow, rrHigh, complexityLow, complexityHigh;  // s, and no unit
  bool classifierOnly;  // the other views show the same as in the case before it
};

const LabelCase kLabelCases[] = {{"DefaultLimits", false, 0.8, 1.2, 1.0, 1.5, false},
                                 {"VentricularBeats", true, 0.8, 1.2, 1.0, 1.5, false},
                                 {"LimitsLeftOfAndOverTheBeats", false, 0.3, 0.4, 2.0, 2.2, false},
                                 {"LimitsRightOfAndUnderTheBeats", false, 1.9, 2.0, 0.1, 0.2, true}};

class PlotViewLabels : public PlotViewSvg, public testing::WithParamInterface<LabelCase> {};

TEST_P(PlotViewLabels, NoTwoRunIntoOneAnotherAtAnySize) {
  const LabelCase& c = GetParam();
  const PendrelHost::ViewFrameSize sizes[] = {
      {PendrelHost::kMinimumPlotWidth, PendrelHost::kMinimumPlotHeight}, {400, 300}, {800, 600}};
  Open(Heart(c.ectopic));
  Rhyth::ClassifierLimits& limits = Settings().classifier;
  limits.rrLow = c.rrLow;
  limits.rrHigh = c.rrHigh;
  limits.complexityLow = c.complexityLow;
  limits.complexityHigh = c.complexityHigh;
  Analyse();
  // Each view opens at the first size and is then resized to the others.
  if (c.classifierOnly) {
    Show<Rhyth::ClassifierView>(sizes[0]);
  } else {
    ShowAll(sizes[0]);
  }
  for (const PendrelHost::ViewFrameSize& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    for (ShownView& shown : shownViews) {
      SCOPED_TRACE("view " + std::to_string(&shown - shownViews.data()));
      if (&size != sizes) Resize(shown, size);
      const SvgLayout layout = LayOut(shown, PrintableSvg(shown));
      ASSERT_EQ(layout.width, size.width);
      ASSERT_EQ(layout.height, size.height);
      ExpectNoLabelsOverlap(layout);
      ExpectNoLabelClipped(layout);
      ExpectTwoLabelsOnEachScale(shown);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlotViewLabels, testing::ValuesIn(kLabelCases),
                         [](const testing::TestParamInfo<LabelCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ViewsTest
