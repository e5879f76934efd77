#include "plotengine/svg/svg_tree_reader.h"

#include <gtest/gtest.h>

#include <boost/property_tree/xml_parser.hpp>

#include <sstream>
#include <string>

#include "plotengine/tests/svg/svg_scene.h"

namespace {

using Tree = boost::property_tree::ptree;
using namespace std::string_literals;

// What read_xml without flags makes of the text: its tree, or its error and line.
struct Reading {
  Tree tree;
  std::string error;
};

Reading ByReadXml(const std::string& text) {
  Reading reading;
  try {
    std::istringstream stream(text);
    boost::property_tree::read_xml(stream, reading.tree, 0);
  } catch (const boost::property_tree::xml_parser_error& e) {
    reading.error = e.message() + " at line " + std::to_string(e.line());
  }
  return reading;
}

Reading ByReader(std::string text) {
  Reading reading;
  try {
    reading.tree = Quor::ReadSvgTree(text);
  } catch (const boost::property_tree::xml_parser_error& e) {
    reading.error = e.message() + " at line " + std::to_string(e.line());
  }
  return reading;
}

// A plot's text large enough to be read in many pieces: 8,000 markers under the root, or within
// a clipped group inside another (as the plots draw them), with white space between elements,
// groups and text with entities among them, and quoted '>' and '<' in attribute values.
std::string LargePlot(bool grouped, const std::string& groupText = "") {
  std::string svg =
      "\n <svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\"\theight=\"600\">\n"
      "<defs><path id=\"m\" style=\"fill:none\" d=\"M 0 0 L 6 6\"/></defs>";
  if (grouped) svg += "<g>\n <g clip-path=\"url(#c)\">" + groupText;
  for (int i = 0; i < 8000; ++i) {
    svg += "<use xlink:href=\"#m\" x=\"" + std::to_string(i % 700) +
           "\" y=\"3\" style=\"stroke:rgba(0,80,255,1)\"/>";
    if (i % 1000 == 0) {
      svg +=
          "\r\n  <g clip-path=\"url(#c)\" data-x='a>b<c'><g><text x=\"1\" y=\"2\">  "
          "&lt;R&amp;R&gt; " +
          std::to_string(i) + " </text></g>\n</g >  ";
    }
  }
  if (grouped) svg += "</g></g >\n";
  return svg + "\n</svg >\n\n";
}

TEST(SvgTreeReader, ReadsEveryTextAsReadXmlDoes) {
  svg_test::SvgScene scene(120, 80);
  scene.MarkerDefinitions();
  scene.OpenClippedGroup("clip", 10, 10, 50, 40);
  scene.Marker("etch_mark_cross_3_1", 5, 5, "#0000ff");
  scene.Text(20, 20, "label", 10, "middle");
  scene.CloseGroup();
  const std::string large = LargePlot(false), grouped = LargePlot(true);
  // The markers twenty groups deep: the groups past the deepest one opened are parsed whole.
  const std::string deep = "<svg width=\"1\">" + std::string(20 * 3, ' ') + [&] {
    std::string groups;
    for (int i = 0; i < 20; ++i) groups += "<g>";
    groups += large.substr(large.find("<defs>"), large.rfind("</svg") - large.find("<defs>"));
    for (int i = 0; i < 20; ++i) groups += "</g>";
    return groups;
  }() + "</svg>";
  const std::string cases[] = {
      scene.Dialect(),
      large,
      grouped,
      deep,
      // Shapes the plots do not write: a declaration, comments, the root's own text, CDATA,
      // content after the root, a root that closes itself, end tags of other names.
      "<?xml version=\"1.0\"?><svg width=\"1\" height=\"1\"><rect/></svg>",
      "<svg width=\"1\"><!-- a > b --><rect/></svg>",
      "<svg width=\"1\"><rect/>some text<rect/></svg>",
      LargePlot(true, "text of a large group"),
      LargePlot(true, "<!-- a comment in a large group -->"),
      "<svg width=\"1\"><text><![CDATA[<x>]]></text></svg>",
      "<svg width=\"1\"><rect/></svg><!-- after -->",
      "<svg width=\"1\"><rect/></svg><svg width=\"2\"/>",
      "<svg width=\"1\" height=\"2\"/>",
      "<svg width=\"1\"><g></h></svg>",
      "<svg width=\"1\"><rect/></svgx>",
      "<svgx width=\"1\"><rect/></svgx>",
      "<svg><rect/></svg>\0<junk"s,
      // Not well-formed: the error and its line are read_xml's, wherever in the text it lies.
      "<svg width=\"1\">\n<rect x=\"1\"\n/><g></svg>",
      "<svg width=\"1\"\n height=\"2\">\n<rect x=1/></svg>",
      "<svg width=\"1\">\n<rect/>\n<g>\n",
      "<svg width=\"1\" <rect/></svg>",
      "<svg width=\"1\"><rect/></svg>\n<",
      large.substr(0, large.size() / 2) + "\n<rect x=\"1\" y=\"2\"\n<" +
          large.substr(large.size() / 2),
      large.substr(0, large.size() - 20),
      grouped.substr(0, grouped.size() / 3) + "<use x=\"1\"/ >" +
          grouped.substr(grouped.size() / 3),
  };
  // What the plots write is read a piece at a time.
  for (const std::string& text : {scene.Dialect(), large, grouped, deep}) {
    Tree tree;
    EXPECT_TRUE(Quor::ReadSvgTreeInPieces(text, tree)) << text.substr(0, 200);
  }
  for (const std::string& text : cases) {
    const Reading expected = ByReadXml(text);
    const Reading read = ByReader(text);
    EXPECT_EQ(read.error, expected.error) << text.substr(0, 200);
    EXPECT_TRUE(read.tree == expected.tree) << text.substr(0, 200);
  }
}

TEST(SvgTreeReader, NestingCountsElementsNotCommentsQuotesOrDeclarations) {
  const struct {
    const char* text;
    std::size_t deepest;
  } cases[] = {
      {"<svg><g><g/></g><g></g></svg>", 2},
      {"<?xml version=\"1.0\"?><!DOCTYPE svg><svg><!-- <g><g><g> --><g t='<g>'/></svg>", 1},
      {"</a></a><svg><g>", 2},
      {"<svg><g", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(Quor::SvgElementNesting(c.text), c.deepest) << c.text;
}

}  // namespace
