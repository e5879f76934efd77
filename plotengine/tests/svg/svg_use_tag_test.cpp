/*
 * Tests the fast reader for single `<use>` elements. `Read` accepts a narrow form: exactly the
 * four attributes `xlink:href`, `x`, `y` and `style`, each quoted and present once, in any order,
 * separated by any whitespace, with the element closed by `/>`. Every other form makes `Read`
 * return false so the XML reader handles it. The first test checks the parsed values and the
 * second checks the refusals.
 */
#include "plotengine/svg/svg_use_tag.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each case pairs a tag with the href, style and co-ordinates it should yield. A numeric prefix is
// read as the number ("7px" gives 7), and text with no number gives 0 ("abc"). A '>' inside a
// quoted value does not end the tag.
TEST(SvgUseTag, ReadsThePlainFormAsTheXmlReaderReadsIt) {
  const struct {
    std::string tag, href, style;
    float x, y;
  } cases[] = {
      {R"(<use xlink:href="#m" x="0" y="0" style="stroke:#ff0000"/>)", "#m", "stroke:#ff0000", 0, 0},
      {R"t(<use xlink:href="#etch_mark_cross_3_1" x="431.8" y="335.89" style="stroke:rgba(0,80,255,1.0020)"/>)t",
       "#etch_mark_cross_3_1", "stroke:rgba(0,80,255,1.0020)", 431.8f, 335.89f},
      {"<use\tstyle='a'\n y='-2.5' x='12.5' xlink:href='#q' />", "#q", "a", 12.5f, -2.5f},
      {R"(<use xlink:href="" x="abc" y="7px" style=""/>)", "", "", 0, 7},
      {R"(<use xlink:href="#a>b" x="1" y="2" style="x"/>)", "#a>b", "x", 1, 2},
  };
  // A fresh reader for each case keeps values from an earlier case out of the checks, and the tag
  // text is streamed with each failure.
  for (const auto& c : cases) {
    Quor::SvgUseTag tag;
    ASSERT_TRUE(tag.Read(c.tag)) << c.tag;
    EXPECT_EQ(tag.Href(), c.href) << c.tag;
    EXPECT_EQ(tag.Style(), c.style) << c.tag;
    EXPECT_FLOAT_EQ(tag.X(), c.x) << c.tag;
    EXPECT_FLOAT_EQ(tag.Y(), c.y) << c.tag;
  }
}

// One case for each way a tag can leave the accepted form, including the empty text and a `<use/>`
// with no attributes.
TEST(SvgUseTag, LeavesEveryOtherFormToTheXmlReader) {
  const std::string declined[] = {
      R"(<use xlink:href="#m" x="1" y="2"/>)",                             // an attribute missing
      R"(<use xlink:href="#m" x="1" y="2" style="a" id="b"/>)",            // another attribute
      R"(<use xlink:href="#m" x="1" x="3" y="2" style="a"/>)",             // an attribute twice
      R"(<use xlink:href="#m" x="1"y="2" style="a"/>)",                    // no space between
      R"(<use xlink:href="#m" x = "1" y="2" style="a"/>)",                 // spaces around '='
      R"(<use xlink:href="#m" x=1 y="2" style="a"/>)",                     // unquoted
      R"(<use xlink:href="#m" x="1" y="2" style="a&amp;b"/>)",             // an entity
      R"(<use xlink:href="#m" x="1" y="2" style="a<b"/>)",                 // a '<'
      R"(<use xlink:href="#m" x="1" y="2" style="a></use>)",               // not closed by itself
      R"(<user xlink:href="#m" x="1" y="2" style="a"/>)",                  // another element
      R"(<use/>)",
      "",
  };
  for (const std::string& text : declined) {
    Quor::SvgUseTag tag;
    EXPECT_FALSE(tag.Read(text)) << text;
  }
}

}  // namespace
