#include "plotengine/svg/svg_piece_drawer.h"

#include <gtest/gtest.h>

#include <boost/property_tree/exceptions.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "plotengine/svg/bad_svg_exception.h"
#include "plotengine/svg/render_plot_svg.h"
#include "plotengine/svg/svg_element_visitor.h"
#include "plotengine/svg/svg_tree_reader.h"
#include "plotengine/tests/svg/svg_scene.h"
#include "svg_test_support.h"

namespace {

using Tree = boost::property_tree::ptree;

std::string Bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A plot of thousands of markers, far more text than one piece, in a clipped and translated
// group inside another as the plots draw them, with lines, text and a path among them and
// markers at the root after the groups. `inGroup` goes into the inner group before its markers.
std::string LargePlot(const std::string& inGroup = "", int groupDepth = 0) {
  svg_test::SvgScene scene(300, 200);
  scene.Rect(0, 0, 300, 200, "fill:#ffffff;fill-opacity:1;stroke:none;stroke-width:1");
  scene.MarkerDefinitions();
  scene.OpenClippedGroup("outer", 10, 10, 260, 170);
  scene.OpenClippedGroup("inner", 5, 5, 200, 150);
  const std::string colours[] = {"#c00000", "#0000c0", "#008000"};
  std::string markers;
  for (int i = 0; i < 6000; ++i) {
    svg_test::SvgScene part(1, 1);
    part.Marker(i % 2 ? "square" : "ring", (i * 37) % 280, (i * 53) % 190, colours[i % 3]);
    if (i % 700 == 0) {
      part.Line(0, i % 190, 280, (i * 3) % 190, "#808080", "4,2");
      part.Text(20 + i % 200, 30, std::to_string(i), 9, "middle");
      part.Path("M 0 0 L " + std::to_string(i % 250) + " 150", "#000000", 1);
    }
    const std::string text = part.Dialect();
    markers += text.substr(text.find(">\n") + 2, text.rfind("</svg>") - text.find(">\n") - 2);
  }
  std::string deep = markers;
  for (int i = 0; i < groupDepth; ++i) deep = "<g>" + deep + "</g>\n";
  std::string dialect = scene.Dialect();
  const std::size_t groupsOpen = dialect.rfind("</svg>");
  dialect.insert(groupsOpen, inGroup + deep + "</g>\n</g>\n" +
                                 markers.substr(0, markers.find("<use", 20000)) + "\n");
  return dialect;
}

// What drawing the whole tree writes, as the renderer did before it drew in pieces.
void DrawWhole(std::string svg, const std::u16string& file) {
  const Tree tree = Quor::ReadSvgTree(svg);
  const Tree& root = tree.get_child("svg");
  const auto renderer = Quor::SvgCanvasFor(root, "", file);
  Quor::SvgElementVisitor(*renderer).VisitChildren(root);
  renderer->Finish();
}

// The kind and text of what the call throws; empty when nothing is thrown.
std::string FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const boost::property_tree::xml_parser_error& e) {
    return "xml: " + std::string(e.what()) + " at line " + std::to_string(e.line());
  } catch (const boost::property_tree::ptree_bad_path& e) {
    return "path: " + std::string(e.what());
  } catch (const Quor::bad_svg_exception& e) {
    return "bad svg: " + std::string(e.what());
  } catch (const std::exception& e) {
    return "runtime: " + std::string(e.what());
  }
  return "";
}

class SvgPieceDrawer : public svg_test::SvgFiles {};

// A plot drawn in pieces, the case `index` of those below, and whether it can be.
struct PieceCase {
  std::string what, svg;
  bool inPieces;
};

PieceCase WholeTreeCase(std::size_t index) {
  // A large <defs>: not a group, so read whole with its run.
  const auto manyDefinitions = [] {
    std::string definitions = "<defs>";
    for (int i = 0; i < 3000; ++i) {
      definitions += "<circle id=\"d" + std::to_string(i) +
                     "\" style=\"fill:none;stroke-width:1\" cx=\"0\" cy=\"0\" r=\"2\"/>";
    }
    return definitions + "</defs>\n<use xlink:href=\"#d2999\" x=\"50\" y=\"50\" style=\"stroke:#0000ff\"/>";
  };
  switch (index) {
    case 0:
      return {"a typical plot", svg_test::TypicalPlotDialect(300, 10), true};
    case 1:
      return {"markers in nested clipped groups", LargePlot(), true};
    case 2:
      // Found only when their definition came before, whole or in pieces.
      return {"markers used before their definition",
              LargePlot("<use xlink:href=\"#late\" x=\"9\" y=\"9\" style=\"stroke:#ff00ff\"/>"
                        "<defs><circle id=\"late\" style=\"fill:none;stroke-width:1\" cx=\"0\" cy=\"0\" "
                        "r=\"5\"/></defs><use xlink:href=\"#late\" x=\"40\" y=\"9\" "
                        "style=\"stroke:#ff00ff\"/>"),
              true};
    case 3:
      return {"markers beyond the deepest group opened", LargePlot("", 12), true};
    case 4:
      return {"a large definition list", LargePlot(manyDefinitions()), true};
    default:
      return {"a comment in a large group", LargePlot("<!-- markers -->"), false};
  }
}
constexpr std::size_t kWholeTreeCases = 6;

// Each case takes seconds to draw three times: each is run apart.
class SvgPieceDrawerCase : public SvgPieceDrawer, public testing::WithParamInterface<std::size_t> {};

TEST_P(SvgPieceDrawerCase, DrawsWhatTheWholeTreeDraws) {
  const PieceCase c = WholeTreeCase(GetParam());
  const std::string whole = PathOf("whole.png"), pieces = PathOf("pieces.png");
  ASSERT_GT(c.svg.size(), c.what == "a typical plot" ? 0u : 200'000u) << c.what;
  EXPECT_EQ(Quor::DrawSvgInPieces(c.svg, "", Wide(pieces)) != nullptr, c.inPieces) << c.what;
  DrawWhole(c.svg, Wide(whole));
  Quor::RenderPlotSvg(c.svg, "", Wide(pieces));
  const std::string drawn = Bytes(pieces);
  EXPECT_FALSE(drawn.empty()) << c.what;
  EXPECT_TRUE(drawn == Bytes(whole)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Apart, SvgPieceDrawerCase, testing::Range(std::size_t(0), kWholeTreeCases));

// Markers are drawn from their tags' text where the tag has the plain form the plots write, and
// left to the XML reader otherwise: either way, as the whole tree draws them, at the root and in
// a group, at 0 and elsewhere, among few markers and among thousands.
TEST_F(SvgPieceDrawer, DrawsMarkersAsTheWholeTreeDrawsThem) {
  const std::string forms =
      "<use xlink:href=\"#ring\" x=\"0\" y=\"0\" style=\"fill:none;stroke:#ff0000\"/>"
      // Another order, single quotes, line breaks and tabs between attributes, space before />.
      "<use style='fill:none;stroke:#00a000' y='20.5' x='30.25'\n\txlink:href='#ring' />"
      // Left to the reader: an entity, another attribute, an attribute twice, no space between.
      "<use xlink:href=\"#ring\" x=\"40\" y=\"40\" style=\"fill:none;stroke:#0000ff&#59;\"/>"
      "<use xlink:href=\"#ring\" x=\"50\" y=\"40\" style=\"fill:none;stroke:#0000ff\" "
      "transform=\"translate(3,3)\"/>"
      "<use xlink:href=\"#ring\" x=\"60\" x=\"70\" y=\"40\" style=\"fill:none;stroke:#0000ff\"/>"
      "<use xlink:href=\"#ring\" x=\"80\"y=\"40\" style=\"fill:none;stroke:#0000ff\"/>"
      // Unreadable coordinates read as 0; an unknown definition draws nothing.
      "<use xlink:href=\"#ring\" x=\"abc\" y=\"12px\" style=\"fill:none;stroke:#ff00ff\"/>"
      "<use xlink:href=\"#none\" x=\"5\" y=\"5\" style=\"fill:none;stroke:#ff00ff\"/>"
      // Overlapping markers of two colours: the later one stays on top.
      "<use xlink:href=\"#square\" x=\"90\" y=\"90\" style=\"fill:#ff0000;stroke:none\"/>"
      "<use xlink:href=\"#square\" x=\"91\" y=\"90\" style=\"fill:#0000ff;stroke:none\"/>";
  svg_test::SvgScene small(120, 120);
  small.MarkerDefinitions();
  std::string atRoot = small.Dialect();
  atRoot.insert(atRoot.rfind("</svg>"), forms);
  const struct {
    std::string what, svg;
  } cases[] = {{"at the root among few", atRoot}, {"in a group among thousands", LargePlot(forms)}};
  const std::string whole = PathOf("whole.png"), pieces = PathOf("pieces.png");
  for (const auto& c : cases) {
    ASSERT_NE(Quor::DrawSvgInPieces(c.svg, "", Wide(pieces)), nullptr) << c.what;
    DrawWhole(c.svg, Wide(whole));
    Quor::RenderPlotSvg(c.svg, "", Wide(pieces));
    const std::string drawn = Bytes(pieces);
    EXPECT_FALSE(drawn.empty()) << c.what;
    EXPECT_TRUE(drawn == Bytes(whole)) << c.what;
  }
}

// A fault halfway through a plot is found after half of it is drawn: the render still fails as
// a whole read fails, with the same error, and leaves no file.
TEST_F(SvgPieceDrawer, FailsAsAWholeReadFails) {
  const std::string plot = LargePlot();
  const std::size_t half = plot.find("<use", plot.size() / 2);
  const std::string missing =
      plot.substr(0, half) + "<use xlink:href=\"#ring\" y=\"1\" style=\"\"/>\n" + plot.substr(half);
  const std::string cases[] = {
      missing,
      // A missing attribute early, and a parse error after it: a whole read finds the second.
      missing.substr(0, missing.size() - 5000) + "\n<rect x=\"1\"\n<" +
          missing.substr(missing.size() - 5000),
      // The text ends two thirds of the way through.
      plot.substr(0, plot.size() * 2 / 3),
      LargePlot("<defs><g id=\"a\"><use xlink:href=\"#a\" x=\"1\" y=\"1\" style=\"\"/></g></defs>"
                "<use xlink:href=\"#a\" x=\"0\" y=\"0\" style=\"\"/>"),
  };
  const std::string target = PathOf("existing.png");
  for (const std::string& svg : cases) {
    const std::string expected = FailureOf([&] { DrawWhole(svg, Wide(PathOf("whole.png"))); });
    ASSERT_NE(expected, "") << svg.size();
    { std::ofstream(target) << "kept"; }
    EXPECT_EQ(FailureOf([&] { Quor::RenderPlotSvg(svg, "", Wide(target)); }), expected);
    EXPECT_EQ(Bytes(target), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 1) << expected;
  }
}

}  // namespace
