// The attribute-value patterns of the printable SVG dialect, each matched against the whole
// value: what matches, what each part is, and the near misses that must not match.
#include "plotengine/svg/svg_patterns.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Quor::MatchRgba;
using Quor::MatchRotation;
using Quor::MatchTranslation;

// Joins the four captured parts with '|', or returns "none" when there is no match, so one string
// comparison checks every part.
std::string RgbaParts(const std::string& text) {
  const auto match = MatchRgba(text);
  return match ? match->red + "|" + match->green + "|" + match->blue + "|" + match->alpha : "none";
}

// Each number is kept exactly as written, digits and dots only: "007" and a lone "." are accepted.
// Signs, exponents, spaces, a missing or empty part, a different case and any text outside the
// parentheses all fail.
TEST(SvgPatterns, RgbaTakesFourUnsignedNumbersWithoutSpaces) {
  const struct {
    const char* text;
    const char* parts;
  } cases[] = {
      {"rgba(0,0,200,1.0020)", "0|0|200|1.0020"},
      {"rgba(255,170,0,0.4)", "255|170|0|0.4"},
      {"rgba(007,1,2,.)", "007|1|2|."},
      {"rgba(1,2,3,4)", "1|2|3|4"},
      {"rgba(1, 2,3,4)", "none"},
      {"rgba(1,2,3)", "none"},
      {"rgba(1,2,3,)", "none"},
      {"rgba(,2,3,4)", "none"},
      {"rgba(1,2,3,4) ", "none"},
      {" rgba(1,2,3,4)", "none"},
      {"rgba(-1,2,3,4)", "none"},
      {"rgba(1,2,3,1e2)", "none"},
      {"rgb(1,2,3)", "none"},
      {"RGBA(1,2,3,4)", "none"},
      {"rgba(1,2,3,4))", "none"},
      {"", "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(RgbaParts(c.text), c.parts) << c.text;
}

// UrlReferenceId gives the text between "url(#" and the last ')', so "url(#a)b)" gives "a)b".
// LocalHrefId drops one leading '#'. Both return the value unchanged when it does not match: a
// trailing space, a missing '#', or a line break (spaces and tabs are allowed).
TEST(SvgPatterns, ReferencesGiveTheirIdAndAnythingElseAsItIs) {
  const struct {
    const char* value;
    const char* url;
    const char* href;
  } cases[] = {
      {"url(#etch_clip_1)", "etch_clip_1", "url(#etch_clip_1)"},
      {"url(#)", "", "url(#)"},
      {"url(#a)b)", "a)b", "url(#a)b)"},
      {"url(#a) ", "url(#a) ", "url(#a) "},
      {"url(a)", "url(a)", "url(a)"},
      {"url(#a\nb)", "url(#a\nb)", "url(#a\nb)"},
      {"url(#a\rb)", "url(#a\rb)", "url(#a\rb)"},
      {"#etch_mark_cross_3_1", "#etch_mark_cross_3_1", "etch_mark_cross_3_1"},
      {"#", "#", ""},
      {"##a", "##a", "#a"},
      {"#a b\tc", "#a b\tc", "a b\tc"},
      {"#a\n", "#a\n", "#a\n"},
      {"a#b", "a#b", "a#b"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Quor::UrlReferenceId(c.value), c.url) << c.value;
    EXPECT_EQ(Quor::LocalHrefId(c.value), c.href) << c.value;
  }
}

// Any run of whitespace separates the two offsets. A comma, a sign, space at either end, or a
// single number fail; "translate(12)" is one number, not two.
TEST(SvgPatterns, TranslationsTakeTwoUnsignedOffsetsApart) {
  const struct {
    const char* value;
    const char* offsets;
  } cases[] = {
      {"translate(75 40)", "75|40"},       {"translate(0.5 1.25)", "0.5|1.25"},
      {"translate(1 \t\n\v\f\r2)", "1|2"}, {"translate(. ..)", ".|.."},
      {"translate(1,2)", "none"},          {"translate(1 2 )", "none"},
      {"translate( 1 2)", "none"},         {"translate(1)", "none"},
      {"translate(-1 2)", "none"},         {"translate(12)", "none"},
      {"translate(1 2)x", "none"},         {"", "none"},
  };
  for (const auto& c : cases) {
    const auto match = MatchTranslation(c.value);
    EXPECT_EQ(match ? match->first + "|" + match->second : "none", c.offsets) << c.value;
  }
}

// Each number of a rotation may be empty, so two spaces in a row can stand for an empty middle.
TEST(SvgPatterns, RotationsGiveTheirAngle) {
  // Three numbers need two separators, so "rotate(-90 200)" fails. "rotate(  )" matches three
  // empty numbers with an empty angle, while "rotate( )" has only one separator and fails. A
  // number may hold a sign and at most one dot.
  const struct {
    const char* value;
    const char* angle;
  } cases[] = {
      {"rotate(-90 100 200)", "-90"},
      {"rotate(+1.5 -2. .3)", "+1.5"},
      {"rotate(-90 100 200 )", "none"},
      {"rotate(-90 100 )", "-90"},
      {"rotate(-90  200)", "-90"},
      {"rotate(-90 200)", "none"},
      {"rotate( 1 2)", ""},
      {"rotate(  )", ""},
      {"rotate( )", "none"},
      {"rotate(-90\t100\n200)", "-90"},
      {"rotate(1.2.3 4 5)", "none"},
      {"rotate(1 2.3.4 5)", "none"},
      {"rotate(1 2 3.4.5)", "none"},
      {"rotate(1  2.3.4)", "none"},
      {"rotate(- + .)", "-"},
      {"rotate(1e3 4 5)", "none"},
      {"rotate(1 2 3)x", "none"},
      {"rotate(1 2 3))", "none"},
      {"rotate(1,2,3)", "none"},
      {"", "none"},
  };
  for (const auto& c : cases) {
    // The match returns only the angle; the other two numbers are checked but not returned.
    const std::optional<std::string> angle = MatchRotation(c.value);
    EXPECT_EQ(angle ? *angle : "none", c.angle) << c.value;
  }
}

}  // namespace
