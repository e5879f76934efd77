/*
 * Tests how ApplySvgStyle folds style declaration text into an SvgStyle that persists between
 * calls: colours and opacities, sizes, widths, font families, dash arrays and backslashes. It also
 * tests the number parsers and SplitEscapedList. Finally it checks that SvgStyleMemo gives exactly
 * what ApplySvgStyle gives, whatever style each text meets. The fixture starts GDI+ for each test
 * and releases it afterwards.
 */
#include "plotengine/svg/svg_style.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/gdiplus_starter.h"
#include "plotengine/svg/svg_style_memo.h"

namespace {

using Quor::SvgStyle;

class SvgStyles : public ::testing::Test {
 protected:
  // Family lookups go through GDI+.
  void SetUp() override { EnsureGdiplusStarter(); }
  void TearDown() override { ReleaseGdiplusStarter(); }
};

// Applies each text in turn to a default style, so a later text overrides an earlier one.
SvgStyle Styled(std::initializer_list<const char*> attributes) {
  SvgStyle style;
  for (const char* text : attributes) Quor::ApplySvgStyle(style, text);
  return style;
}

TEST_F(SvgStyles, ColoursAndOpacities) {
  const struct {
    std::vector<const char*> attributes;
    Gdiplus::ARGB fill, stroke;
  } cases[] = {
      {{"fill:#ff0000;fill-opacity:0.5"}, 0x7FFF0000, 0xFF000000},
      {{"fill:none", "fill:#ff0000"}, 0x00FF0000, 0xFF000000},  // the alpha of none stays
      {{"fill-opacity:1.5"}, 0xFF000000, 0xFF000000},
      {{"fill:#00ff00;fill-opacity:-0.2"}, 0x0000FF00, 0xFF000000},
      {{"stroke:rgba(0,0,0,1)"}, 0xFF000000, 0xFF000000},
      {{"stroke:rgba(10,20,30,0.2)"}, 0xFF000000, 0x330A141E},
      {{"stroke:#123456", "stroke:rgba(0, 0, 0, 1)"}, 0xFF000000, 0xFF123456},  // spaces: no colour
      {{"stroke:#123456", "stroke:rgba(256,0,0,1)"}, 0xFF000000, 0xFF000000},  // the low eight bits
      {{"stroke:#123456", "stroke:rgba(1,2,3,1.2.3)"}, 0xFF000000, 0xFF010203},  // leading number 1.2
      {{"stroke:#123456", "stroke:rgba(100000000000000000000,0,0,1)"}, 0xFF000000, 0xFF123456},
      {{"fill:#abc"}, 0xFF000000, 0xFF000000},
      {{"fill:color #0a0b0c"}, 0xFF0A0B0C, 0xFF000000},
      {{"stroke:#123456;stroke:none"}, 0xFF000000, 0xFF123456},
      {{"stroke:#123456;stroke-opacity:0.2"}, 0xFF000000, 0x33123456},
      {{"Fill:#ff0000"}, 0xFF000000, 0xFF000000},
      {{"fill:#ff0000;;bogus;fill-opacity:"}, 0xFFFF0000, 0xFF000000},  // empty and colon-less tokens
      {{"fill:#ff0000"}, 0xFFFF0000, 0xFF000000},
  };
  // The failure message shows only the last text of a case.
  for (const auto& c : cases) {
    SvgStyle style;
    for (const char* text : c.attributes) Quor::ApplySvgStyle(style, text);
    EXPECT_EQ(style.fill, c.fill) << c.attributes.back();
    EXPECT_EQ(style.stroke, c.stroke) << c.attributes.back();
  }
}

TEST_F(SvgStyles, SizesWidthsFamiliesAndLaterDeclarationsWin) {
  EXPECT_EQ(Styled({"font-size:12px"}).fontSize, 12.0f);
  // A later declaration in the same text wins, and a width with no leading number reads as 0.
  EXPECT_EQ(Styled({"stroke-width: 2.5 ; stroke-width:3"}).strokeWidth, 3.0f);
  EXPECT_EQ(Styled({"stroke-width:wide"}).strokeWidth, 0.0f);
  EXPECT_EQ(Styled({}).fontFamily, "Arial");
  EXPECT_EQ(Styled({"font-family:No Such Face, Arial"}).fontFamily, "Liberation Sans");
  EXPECT_EQ(Styled({"font-family:\"No Such Face\",'Arial',sans-serif"}).fontFamily, "Arial");
  EXPECT_EQ(Styled({"font-family:Unknown One, Unknown Two"}).fontFamily, "Arial");
  EXPECT_EQ(Styled({"font-family: \"Liberation Sans\""}).fontFamily, "Liberation Sans");
  // A quoted separator does not split a declaration.
  EXPECT_EQ(Styled({"font-family:\"a;b\", Arial;font-size:9"}).fontSize, 9.0f);
}

// From the cases: "5 5" reduces to {5}, a non-number becomes 0, units are dropped, and at most 16
// of 17 entries are kept.
TEST_F(SvgStyles, DashArrays) {
  const struct {
    const char* text;
    std::vector<float> pattern;
  } cases[] = {
      {"4, 2", {4, 2}},
      {"5 5", {5}},
      {"3,x,1.5px", {3, 0, 1.5f}},
      {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
  };
  for (const auto& c : cases) EXPECT_EQ(Quor::ParseDashArray(c.text), c.pattern) << c.text;
  EXPECT_EQ(Styled({"stroke-dasharray:4, 2"}).dashPattern, (std::vector<float>{4, 2}));
}

TEST_F(SvgStyles, StrayBackslashesArePlainCharacters) {
  const SvgStyle style = Styled({"fill:#ff0000;font-size:1\\2;stroke:#00ff00\\"});
  EXPECT_EQ(style.fill, 0xFFFF0000u);
  // The size reads the leading number 1 and ignores the rest.
  EXPECT_EQ(style.fontSize, 1.0f);
  EXPECT_EQ(style.stroke, 0xFF00FF00u);
  // A backslash before the separator escapes nothing: it stays, and the separator splits.
  EXPECT_EQ(Quor::SplitEscapedList("a\\;b;c\\\\;\"d;e\"", ';'), (std::vector<std::string>{"a\\", "b", "c\\", "d;e"}));
  EXPECT_EQ(Quor::SplitEscapedList("x\\q", ';'), (std::vector<std::string>{"x\\q"}));
}

// Texts whose outcome depends on the style they meet (an opacity on the fill before it, a "#"
// colour keeping the alpha before it) among ones that do not, met again over other styles, and
// more distinct texts than the memo keeps, then earlier ones again.
TEST_F(SvgStyles, TheMemoGivesWhatApplyingTheTextGivesWhateverStyleItMeets) {
  std::vector<std::string> texts = {"fill:#ff0000",
                                    "fill-opacity:0.5",
                                    "stroke:rgba(0,80,255,1.0020)",
                                    "fill:none;stroke-width:1",
                                    "stroke:#123456",
                                    "stroke-opacity:0.25",
                                    "fill:#00ff00",
                                    "stroke-dasharray:1,2;stroke-width:3",
                                    "fill-opacity:0.5"};
  // Each of these texts is distinct, which pushes the memo past its capacity.
  for (int i = 0; i < 300; ++i)
    texts.push_back("stroke-width:" + std::to_string(i) + ";fill-opacity:0.5");
  for (int round = 0; round < 3; ++round) {
    // Each round replays 20 earlier texts, picked by (i × 7 + round) modulo the current size.
    for (std::size_t i = 0; i < 20; ++i) texts.push_back(texts[(i * 7 + round) % texts.size()]);
  }
  // The two styles evolve side by side and are compared after every text. ASSERT stops at the
  // first divergence, since the styles differ from then on.
  SvgStyle applied, memoised;
  Quor::SvgStyleMemo memo;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    Quor::ApplySvgStyle(applied, texts[i]);
    memo.Apply(memoised, texts[i]);
    ASSERT_TRUE(memoised == applied) << "after text " << i << ": " << texts[i];
  }
}

// ParseFloat gives 0 for infinity, nan, no number, and values beyond float range such as 1e99,
// which ParseDouble keeps.
TEST(SvgNumbers, LeadingNumbersAndFallbacks) {
  const struct {
    const char* text;
    float value;
  } cases[] = {{"12", 12}, {" 3.5px", 3.5f}, {"-2e1", -20}, {"+.5", 0.5f}, {"1.2.3", 1.2f}, {"px", 0},
               {"", 0},    {"inf", 0},       {"nan", 0},    {"--1", 0},   {"1e99", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Quor::ParseFloat(c.text), c.value) << c.text;
    const double expected = c.text == std::string("1e99") ? 1e99 : double(c.value);
    // The tolerance is relative, so 1e99 is compared within 1e93.
    EXPECT_NEAR(Quor::ParseDouble(c.text), expected, 1e-6 * std::max(1.0, expected)) << c.text;
  }
  EXPECT_EQ(Quor::ParseFloatClassic("abc", 1.0f), 1.0f);
  // A comma ends the number, so "7,5" reads as 7 and the fallback is not used.
  EXPECT_EQ(Quor::ParseFloatClassic("7,5", 1.0f), 7.0f);
}

}  // namespace
