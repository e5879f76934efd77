// `pendrel run` lines that work a plot view's own controls: a scale range typed into its dialog,
// its zoom buttons, its copy and its print. Each change shows in the view's next picture, read
// back by the axes it labels: from the SVG text of a copy, from its metafile through
// emf2svg-conv, from its printed page through pdftotext.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The numbers that label a plot's axes in its SVG: the vertical scale's are written to end at
// their tick (text-anchor end), the horizontal scale's centred under theirs.
struct AxisLabels {
  std::vector<double> x, y;
};

AxisLabels AxisLabelsOf(const std::string& svg) {
  AxisLabels labels;
  const std::regex text(R"re(<text [^>]*text-anchor="(end|middle)"[^>]*>\s*(-?[0-9][0-9.]*)\s*</text>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it) {
    ((*it)[1] == "end" ? labels.y : labels.x).push_back(std::stod((*it)[2]));
  }
  std::sort(labels.x.begin(), labels.x.end());
  std::sort(labels.y.begin(), labels.y.end());
  return labels;
}

class PlotViewLines : public InTempFolder {
 protected:
  ProcessResult RunScript(const std::string& lines) {
    const fs::path script = folder / "session.txt";
    WriteText(script, "open sample --duration 60\nmenu Rhyth|Analyse\n" + lines);
    return RunPendrel({"run", script.string()});
  }
  bool NoBrowser(const ProcessResult& result) {
    return result.err.find("is a browser installed") != std::string::npos;
  }
  AxisLabels Labels(const std::string& name) { return AxisLabelsOf(ReadText(folder / name)); }
};

TEST_F(PlotViewLines, ARangeTypedIntoTheDialogAndTheZoomButtonsShowInTheNextPicture) {
  const ProcessResult result = RunScript(
      "copy tachogram " + File("before.svg") + "\n"
      "scale tachogram y Bottom=900 Top=1100\n"
      "copy tachogram " + File("ranged.svg") + "\n"
      "zoom tachogram x\n"
      "copy tachogram " + File("zoomed.svg") + "\n"
      "unzoom tachogram y\n"
      "copy tachogram " + File("unzoomed.svg") + "\n");
  if (NoBrowser(result)) GTEST_SKIP() << result.err;
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr("tachogram y scale: "));
  EXPECT_THAT(result.out, HasSubstr(" -> 900 to 1100\n"));
  EXPECT_THAT(result.out, HasSubstr("tachogram y scale: 900 to 1100 -> 800 to 1200\n"));

  const AxisLabels before = Labels("before.svg"), ranged = Labels("ranged.svg"),
                   zoomed = Labels("zoomed.svg"), unzoomed = Labels("unzoomed.svg");
  ASSERT_GE(before.y.size(), 2u);
  ASSERT_GE(ranged.y.size(), 2u);
  EXPECT_NE(before.y, ranged.y);
  EXPECT_EQ(ranged.y.front(), 900);
  EXPECT_EQ(ranged.y.back(), 1100);
  EXPECT_EQ(ranged.x, before.x) << "the other scale as it was";
  // Zooming in on x halves its range about its middle: the last label about half as far out.
  ASSERT_GE(zoomed.x.size(), 2u);
  EXPECT_GT(zoomed.x.front(), before.x.front());
  EXPECT_LT(zoomed.x.back(), before.x.back());
  EXPECT_EQ(zoomed.y, ranged.y);
  // Zooming out on y doubles its range: 800 to 1200.
  ASSERT_GE(unzoomed.y.size(), 2u);
  EXPECT_EQ(unzoomed.y.front(), 800);
  EXPECT_EQ(unzoomed.y.back(), 1200);
  EXPECT_EQ(unzoomed.x, zoomed.x);
}

TEST_F(PlotViewLines, ACopyWritesTheMetafileAndAPrintThePage) {
  if (CommandOutput("command -v emf2svg-conv pdftotext").empty()) {
    GTEST_SKIP() << "emf2svg-conv and pdftotext are needed";
  }
  const ProcessResult result = RunScript("scale spectrum x Left=0 Right=0.3\n"
                                         "copy spectrum " + File("spectrum.emf") + "\n"
                                         "print spectrum " + File("spectrum.pdf") + "\n");
  if (NoBrowser(result)) GTEST_SKIP() << result.err;
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr("copied the spectrum view to " + File("spectrum.emf")));
  EXPECT_THAT(result.out, HasSubstr("printed the spectrum view to " + File("spectrum.pdf")));
  // The metafile, read back by another program (which writes each text as character data),
  // labels the range set: 0.3 Hz is the last.
  const std::string emf = CommandOutput("emf2svg-conv -i '" + File("spectrum.emf") + "' -o '" +
                                   File("spectrum-emf.svg") + "' && cat '" + File("spectrum-emf.svg") + "'");
  EXPECT_THAT(emf, HasSubstr("[0.3]]"));
  EXPECT_THAT(emf, ::testing::Not(HasSubstr("[0.35]]")));
  EXPECT_THAT(emf, HasSubstr("[Frequency (Hz)]]"));
  // The page, read back by pdftotext: the view's title, its axis titles and the range set.
  const std::string page = CommandOutput("pdftotext -layout '" + File("spectrum.pdf") + "' -");
  EXPECT_THAT(page, HasSubstr("Power Spectrum"));
  EXPECT_THAT(page, HasSubstr("Frequency (Hz)"));
  EXPECT_THAT(page, HasSubstr("0.3"));
  EXPECT_THAT(page, ::testing::Not(HasSubstr("0.35")));
}

// A copy and a print go to the file the rest of their line names, blanks and all, and through a
// link to the file it names, which stays a link; a link to what takes no file is refused.
TEST_F(PlotViewLines, ACopyAndAPrintTakeNamesWithBlanksAndWriteThroughLinks) {
  fs::create_directory(folder / "files");
  fs::create_symlink("files/copied.svg", folder / "copy-link.svg");
  fs::create_symlink("files/printed.pdf", folder / "print-link.pdf");
  const ProcessResult result = RunScript("copy spectrum " + File("a  copy.svg") + "\n"
                                         "print tachogram \t" + File("a print.pdf") + " \n"
                                         "copy spectrum " + File("copy-link.svg") + "\n"
                                         "print tachogram " + File("print-link.pdf") + "\n");
  if (NoBrowser(result)) GTEST_SKIP() << result.err;
  ASSERT_EQ(result.status, 0) << result.err;
  for (const char* name : {"a  copy.svg", "files/copied.svg"}) {
    EXPECT_THAT(ReadText(folder / name), HasSubstr("<svg")) << name;
  }
  for (const char* name : {"a print.pdf", "files/printed.pdf"}) {
    EXPECT_EQ(ReadText(folder / name).rfind("%PDF", 0), 0u) << name;
  }
  EXPECT_EQ(fs::read_symlink(folder / "copy-link.svg"), "files/copied.svg");
  EXPECT_EQ(fs::read_symlink(folder / "print-link.pdf"), "files/printed.pdf");

  fs::create_symlink("/dev/null", folder / "null.svg");
  const ProcessResult refused = RunScript("copy spectrum " + File("null.svg") + "\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.err, HasSubstr("cannot write " + File("null.svg") + ": it is not a regular file\n"));
  EXPECT_EQ(fs::read_symlink(folder / "null.svg"), "/dev/null");
}

TEST_F(PlotViewLines, WhatTheDialogOrTheLineRefusesStopsTheScript) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"scale tachogram y Top=many\n", "tachogram view's y scale range was refused"},
      {"scale tachogram y Middle=1000\n", "no end named Middle"},
      {"scale tachogram z Top=1\n", "a plot has the scales x and y, not 'z'"},
      {"copy tachogram picture.png\n", "copy writes FILE.emf (the picture) or FILE.svg"},
      {"print tachogram picture.ps\n", "print VIEW writes a FILE.pdf"},
      {"zoom histogram\n", "no plot view is named 'histogram'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ProcessResult result = RunScript(std::string(c.line) + "print\n");
    if (NoBrowser(result)) GTEST_SKIP() << result.err;
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr(c.message));
    EXPECT_THAT(result.out, ::testing::Not(HasSubstr("Average RR"))) << "the script stopped there";
  }
}

}  // namespace
}  // namespace CliTest
