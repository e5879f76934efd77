// `pendrel analyse --plots`: the six plot views opened on the analysis by the command line, each
// written as a PNG through its plot window and as the SVG its page hands over for a copy, read
// back by tools of their own (PIL, xmllint, rsvg-convert); and what the options refuse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const std::vector<std::string> kPlotIds = {
    "rhyth_tachogram_view",  "rhyth_rr_histogram_view", "rhyth_delta_rr_histogram_view",
    "rhyth_poincare_view",   "rhyth_spectrum_view",     "rhyth_classifier_view"};

// "WIDTH HEIGHT" of a PNG as PIL decodes it.
std::string PngSize(const fs::path& png) {
  return CommandOutput("/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]);"
                       " im.load(); print(im.size[0], im.size[1])\" '" + png.string() + "'");
}

bool SvgWellFormed(const fs::path& svg) {
  return std::system(("xmllint --noout '" + svg.string() + "' 2>/dev/null").c_str()) == 0;
}

// How many pixels of a PNG, laid over white, show one of the colours ("R,G,B") laid over white
// at 40 % or more: a line's smoothed edges and a translucent fill count, a grey grid does not.
int InkedPixels(const fs::path& png, const std::vector<std::string>& colours) {
  std::string list;
  for (const std::string& colour : colours) list += " " + colour;
  const std::string counted = CommandOutput(
      "/usr/bin/python3 -c \"import sys; from PIL import Image\n"
      "wanted = [tuple(255 - int(v) for v in c.split(',')) for c in sys.argv[2:]]\n"
      "image = Image.open(sys.argv[1]).convert('RGBA')\n"
      "page = Image.new('RGBA', image.size, 'white'); page.alpha_composite(image)\n"
      "def inked(p):\n"
      "  q = [255 - v for v in p]\n"
      "  for d in wanted:\n"
      "    t = sum(a * b for a, b in zip(q, d)) / sum(a * a for a in d)\n"
      "    if t >= 0.4 and max(abs(a - t * b) for a, b in zip(q, d)) <= 8: return True\n"
      "  return False\n"
      "print(sum(inked(p) for p in page.convert('RGB').getdata()))\""
      " '" + png.string() + "'" + list);
  try {
    return std::stoi(counted);
  } catch (const std::exception&) {
    ADD_FAILURE() << counted;
    return 0;
  }
}

class PlotsCommand : public InTempFolder {
 protected:
  // Analyses a minute of the built-in sample with these plot options.
  ProcessResult Analyse(const std::vector<std::string>& options) {
    std::vector<std::string> arguments{"analyse", "--duration", "60"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return RunPendrel(arguments);
  }
};

// The browser that pendrel starts (the one PENDREL_BROWSER names, if any), through a stand-in
// that notes its command line; PENDREL_BROWSER is as it was afterwards.
class NotedBrowser {
 public:
  explicit NotedBrowser(const fs::path& folder)
      : m_script(folder / "browser.sh"), m_line(folder / "browser-line") {
    if (const char* named = std::getenv("PENDREL_BROWSER"); named && *named) m_previous = named;
    const std::string candidates =
        m_previous ? "'" + *m_previous + "'" : "/usr/bin/chromium-headless-shell /usr/bin/chromium";
    WriteText(m_script, "#!/bin/sh\necho \"$@\" > '" + m_line.string() + "'\nfor b in " +
                            candidates +
                            "; do\n  [ -x \"$b\" ] && exec \"$b\" \"$@\"\ndone\nexit 1\n");
    fs::permissions(m_script, fs::perms::owner_all);
    setenv("PENDREL_BROWSER", m_script.c_str(), 1);
  }
  ~NotedBrowser() {
    if (m_previous) {
      setenv("PENDREL_BROWSER", m_previous->c_str(), 1);
    } else {
      unsetenv("PENDREL_BROWSER");
    }
  }
  std::string Line() const { return ReadText(m_line); }

 private:
  fs::path m_script, m_line;
  std::optional<std::string> m_previous;
};

// In a folder whose name holds a line break, a byte that is no UTF-8 and letters beyond ASCII,
// with the printed report beside them: the folder is made for the plots and the report alike.
TEST_F(PlotsCommand, WritesEachViewAsPngAndSvgAtThePlotSize) {
  const fs::path plots = folder / "plots \xFF\n\xC3\x96";
  const NotedBrowser browser(folder);
  const ProcessResult result = Analyse({"--plots", plots.string(), "--plot-size", "640x480",
                                        "--report", (plots / "report \xE9.pdf").string()});
  if (result.err.find("is a browser installed") != std::string::npos) GTEST_SKIP() << result.err;
  ASSERT_EQ(result.status, 0) << result.err;
  // Each renderer process costs more to start than a plot page's work: the pages of each of
  // the two renderer groups share one.
  EXPECT_THAT(browser.Line(), HasSubstr("--renderer-process-limit=1"));
  for (const std::string& id : kPlotIds) {
    SCOPED_TRACE(id);
    EXPECT_EQ(PngSize(plots / (id + ".png")), "640 480\n");
    EXPECT_TRUE(SvgWellFormed(plots / (id + ".svg")));
  }
  EXPECT_GT(fs::file_size(plots / "report \xE9.pdf"), 0u);
  EXPECT_EQ(std::distance(fs::directory_iterator(plots), fs::directory_iterator()), 13)
      << "nothing but the twelve files and the report is left behind";
}

// A plot folder named by a link is the folder it names, a plot file that is a link is written
// through it, and so is a report: each link stays a link.
TEST_F(PlotsCommand, LinksAreWrittenThroughAndStayLinks) {
  fs::create_directory(folder / "real plots");
  fs::create_directory(folder / "elsewhere");
  fs::create_symlink("real plots", folder / "plots");
  fs::create_symlink("../elsewhere/spectrum.png", folder / "real plots" / "rhyth_spectrum_view.png");
  fs::create_symlink("elsewhere/report.html", folder / "report.html");
  const ProcessResult result =
      Analyse({"--plots", (folder / "plots").string(), "--report", (folder / "report.html").string()});
  if (result.err.find("is a browser installed") != std::string::npos) GTEST_SKIP() << result.err;
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(fs::read_symlink(folder / "plots"), "real plots");
  EXPECT_EQ(fs::read_symlink(folder / "real plots" / "rhyth_spectrum_view.png"), "../elsewhere/spectrum.png");
  EXPECT_EQ(fs::read_symlink(folder / "report.html"), "elsewhere/report.html");
  EXPECT_EQ(ReadText(folder / "elsewhere" / "spectrum.png").substr(1, 3), "PNG");
  EXPECT_NE(ReadText(folder / "elsewhere" / "report.html").find("<html"), std::string::npos);
  for (const std::string& id : kPlotIds) {
    EXPECT_TRUE(fs::exists(folder / "real plots" / (id + ".svg"))) << id;
  }
}

// The colours each view draws its data in: the intervals that entered the analysis in the blue
// of a normal beat's mark (the histograms' bars at 80 %), the spectrum in the host's channel
// colour, the classifier's points in their class colours but the red of its box.
const std::vector<std::pair<std::string, std::vector<std::string>>> kSeriesColours = {
    {"rhyth_tachogram_view", {"0,80,255"}},
    {"rhyth_rr_histogram_view", {"0,80,255"}},
    {"rhyth_delta_rr_histogram_view", {"0,80,255"}},
    {"rhyth_poincare_view", {"0,80,255"}},
    {"rhyth_spectrum_view", {"0,0,200"}},
    {"rhyth_classifier_view", {"0,80,255", "255,0,170", "255,170,0"}}};

// The SVG a view hands over draws its series in another reader too (rsvg-convert), and fills
// no shape black that names no fill: only texts, axes and outlines are black.
void ExpectRenderedElsewhere(const fs::path& folder, const std::string& id, const fs::path& svg,
                             const std::vector<std::string>& colours) {
  const fs::path rendered = folder / (id + ".rendered.png");
  ASSERT_EQ(std::system(("rsvg-convert -o '" + rendered.string() + "' '" + svg.string() + "'")
                            .c_str()),
            0);
  EXPECT_GT(InkedPixels(rendered, colours), 200) << "the SVG draws the series too";
  EXPECT_LT(InkedPixels(rendered, {"0,0,0"}), 700 * 500 / 50) << "a shape filled black";
}

TEST_F(PlotsCommand, TheExcerptsPlotsShowTheirSeriesAndTheSvgRendersElsewhere) {
  if (!fs::exists(MitdbExcerpt())) GTEST_SKIP() << "no shared data at " << SharedDataFolder();
  const fs::path plots = folder / "plots";
  const ProcessResult result = RunPendrel(
      {"analyse", MitdbExcerpt().string(), "--plots", plots.string(), "--plot-size", "700x500"});
  if (result.err.find("is a browser installed") != std::string::npos) GTEST_SKIP() << result.err;
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(std::distance(fs::directory_iterator(plots), fs::directory_iterator()), 12);
  for (const auto& [id, colours] : kSeriesColours) {
    SCOPED_TRACE(id);
    const fs::path png = plots / (id + ".png");
    const fs::path svg = plots / (id + ".svg");
    EXPECT_EQ(PngSize(png), "700 500\n");
    ASSERT_TRUE(SvgWellFormed(svg));
    if (id == "rhyth_spectrum_view") {
      // Of the excerpt's beats the default limits let a third enter: their intervals cover less
      // than half of their span, where the gaps would shape any density, and the plot says so.
      EXPECT_THAT(ReadText(svg), HasSubstr("Intervals cover less than half of their span"));
      EXPECT_LT(InkedPixels(png, colours), 20) << "no density is drawn";
      continue;
    }
    EXPECT_GT(InkedPixels(png, colours), 200) << "the series is drawn";
    ExpectRenderedElsewhere(folder, id, svg, colours);
  }
  // With every beat entered the intervals cover their span: the spectrum has its density, drawn
  // in the PNG and in the SVG another reader renders.
  const fs::path all = folder / "all normal";
  const ProcessResult allNormal =
      RunPendrel({"analyse", MitdbExcerpt().string(), "--all-normal", "--plots", all.string(),
                  "--plot-size", "700x500"});
  ASSERT_EQ(allNormal.status, 0) << allNormal.err;
  const std::vector<std::string>& colours = kSeriesColours[4].second;
  ASSERT_EQ(kSeriesColours[4].first, "rhyth_spectrum_view");
  const fs::path svg = all / "rhyth_spectrum_view.svg";
  ASSERT_TRUE(SvgWellFormed(svg));
  EXPECT_THAT(ReadText(svg), testing::Not(HasSubstr("Intervals cover less than half")));
  EXPECT_GT(InkedPixels(all / "rhyth_spectrum_view.png", colours), 200) << "the density is drawn";
  ExpectRenderedElsewhere(folder, "rhyth_spectrum_view", svg, colours);
}

TEST_F(PlotsCommand, AViewThatFailsIsNamedAndTheOthersAreStillWritten) {
  const fs::path plots = folder / "plots";
  // A folder where the spectrum's image should go: its image cannot be written.
  fs::create_directories(plots / "rhyth_spectrum_view.png");
  const ProcessResult result = Analyse({"--plots", plots.string()});
  if (result.err.find("is a browser installed") != std::string::npos) GTEST_SKIP() << result.err;
  EXPECT_NE(result.status, 0);
  EXPECT_THAT(result.err, HasSubstr("rhyth_spectrum_view: cannot write"));
  EXPECT_TRUE(fs::is_directory(plots / "rhyth_spectrum_view.png")) << "left as it was";
  for (const std::string& id : kPlotIds) {
    SCOPED_TRACE(id);
    if (id != "rhyth_spectrum_view") {
      EXPECT_EQ(PngSize(plots / (id + ".png")), "800 600\n");
    }
    EXPECT_TRUE(SvgWellFormed(plots / (id + ".svg")));
  }
  EXPECT_THAT(result.out, HasSubstr("Average RR")) << "the measurements are printed all the same";
}

TEST_F(PlotsCommand, RefusesPlotSizesAndFoldersThatCannotBeUsed) {
  const fs::path file = folder / "a-file";
  WriteText(file, "kept");
  struct Case {
    std::vector<std::string> options;
    int status;
    const char* message;
  };
  const std::string plots = (folder / "plots").string();
  const std::vector<Case> cases = {
      {{"--plots", plots, "--plot-size", "800"}, 2, "--plot-size takes WIDTHxHEIGHT"},
      {{"--plots", plots, "--plot-size", "800x"}, 2, "--plot-size takes WIDTHxHEIGHT"},
      {{"--plots", plots, "--plot-size", "x600"}, 2, "--plot-size takes WIDTHxHEIGHT"},
      {{"--plots", plots, "--plot-size", "wide x tall"}, 2, "--plot-size takes WIDTHxHEIGHT"},
      {{"--plots", plots, "--plot-size", "800x600x2"}, 2, "--plot-size takes WIDTHxHEIGHT"},
      {{"--plots", plots, "--plot-size", "50x600"}, 2, "the smallest plot is 240x180 pixels"},
      {{"--plots", plots, "--plot-size", "100x100"}, 2, "the smallest plot is 240x180 pixels"},
      {{"--plots", plots, "--plot-size", "239x600"}, 2, "the smallest plot is 240x180 pixels"},
      {{"--plots", plots, "--plot-size", "800x179"}, 2, "the smallest plot is 240x180 pixels"},
      {{"--plots", plots, "--plot-size", "-800x600"}, 2, "the smallest plot is 240x180 pixels"},
      {{"--plots", plots, "--plot-size", "800x5000"}, 2, "each side is at most 4000 pixels"},
      {{"--plot-size", "800x600"}, 2, "--plot-size applies to --plots"},
      {{"--plots"}, 2, "--plots needs a value"},
      {{"--plots", file.string()}, 1, "cannot write plots into"},
      // No plot folder is made for a command that another output stops.
      {{"--plots", plots, "--beats", (folder / "missing" / "b.csv").string()}, 1, "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    const ProcessResult result = Analyse(c.options);
    EXPECT_EQ(result.status, c.status);
    EXPECT_THAT(result.err, HasSubstr(c.message));
    EXPECT_EQ(result.out, "") << "nothing is analysed";
  }
  EXPECT_EQ(ReadText(file), "kept");
  EXPECT_FALSE(fs::exists(plots));
}

}  // namespace
}  // namespace CliTest
