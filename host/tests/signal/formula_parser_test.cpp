// The channel language's syntax: what parses to what, and where the text goes wrong.
#include "host/channels/formula_parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/channels/channel_error.h"
#include "host/tests/signal/signal_test_support.h"

namespace PendrelHost {
namespace {

std::string Repeated(const std::string& text, int times) {
  std::string result;
  // A count of zero or less returns an empty string.
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// The parse tree in prefix form: "(+ 1 (* Ch2 x))". Written to a stream: GCC 12 warns falsely
// (-Wrestrict) about chains of string + in optimised builds.
void WriteShape(std::ostream& out, const Formula& f) {
  switch (f.kind) {
    // Leaves are written bare and return here; the other kinds open a parenthesis and fall through
    // to the operand loop.
    case Formula::Kind::Number: out << f.number; return;
    case Formula::Kind::ChannelNumber: out << (f.raw ? "RCh" : "Ch") << f.channel; return;
    case Formula::Kind::Name: out << f.name; return;
    case Formula::Kind::Negate: out << "(neg "; break;
    case Formula::Kind::Operation: out << '(' << f.operation; break;
    case Formula::Kind::Call: out << '(' << f.name; break;
  }
  for (const Formula& operand : f.operands) {
    // "(neg " already ends in a space, so a negation is written "(neg Ch2)" and not with two
    // spaces.
    if (f.kind != Formula::Kind::Negate) out << ' ';
    WriteShape(out, operand);
  }
  out << ')';
}

std::string Shape(const Formula& formula) {
  std::ostringstream out;
  WriteShape(out, formula);
  return out.str();
}

TEST(FormulaParser, ParsesTheLanguage) {
  struct Case {
    const char* text;
    const char* shape;
  };
  const Case cases[] = {
      {"lowpass(Ch1,30)", "(lowpass Ch1 30)"},
      {"differentiate(Rhyth_vLPF,3)", "(differentiate Rhyth_vLPF 3)"},
      {"Rhyth_vDIF * Rhyth_vDIF + Rhyth_vHLB * Rhyth_vHLB",
       "(+ (* Rhyth_vDIF Rhyth_vDIF) (* Rhyth_vHLB Rhyth_vHLB))"},
      {"normalizeSec(Rhyth_vENV,5,2.5,0)", "(normalizeSec Rhyth_vENV 5 2.5 0)"},
      {"1 - 2 - 3", "(- (- 1 2) 3)"},
      {"8 / 4 / 2", "(/ (/ 8 4) 2)"},
      {"-ch2 * (RCH10 + 1.5e3)", "(* (neg Ch2) (+ RCh10 1500))"},
      {"rch3 - -.5", "(- RCh3 (neg 0.5))"},
      {"  f( ) ", "(f)"},
      {"g(h(1, 2), 3e-1)", "(g (h 1 2) 0.3)"},
      {"Chan1 + Ch", "(+ Chan1 Ch)"},
      // Names that hold blanks, hyphens, quotes or what would read as a reference, in quotes.
      {"lowpass(\"EEG Fpz-Cz\", 30)", "(lowpass EEG Fpz-Cz 30)"},
      {"\"say \"\"a\"\"\"*2", "(* say \"a\" 2)"},
      {"\"ch1\" - \"f(x)\"", "(- ch1 f(x))"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shape(ParseFormula(c.text)), c.shape) << c.text;
  }
}

TEST(FormulaParser, SaysWhereTheTextGoesWrong) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Positions count from 1 and may point one past the end, as with character 12 for the 11
  // characters of "lowpass(Ch1".
  const Case cases[] = {
      {"", "the formula is empty"},
      {"   ", "the formula is empty"},
      {"lowpass(Ch1", "at character 12: expected ',' or ')' in the arguments of lowpass"},
      {"lowpass(Ch1,)", "at character 13: unexpected ')' where a value is expected"},
      {"(Ch1 + 2", "at character 9: expected ')'"},
      {"Ch1 +", "at character 6: the formula ends where a value is expected"},
      {"Ch1 2", "at character 5: unexpected '2'"},
      {"2e", "at character 2: unexpected 'e'"},  // an exponent needs digits
      {"Ch1 # 2", "at character 5: unexpected '#'"},
      {"1,5", "at character 2: unexpected ','"},
      {"Ch0 + 1", "at character 1: channels are numbered from 1, as in Ch1"},
      {"..5", "at character 1: '.' is not a number"},
      {"1 + \"EEG", "at character 5: the quoted name has no closing '\"'"},
      {"\"\" + 1", "at character 1: the quoted name is empty"},
      {std::string(300, '(') + "1" + std::string(300, ')'), "the formula nests too deeply"},
      {Repeated("1+", 1200) + "1", "the formula has more than 1000 terms"},
  };
  for (const Case& c : cases) {
    // FailureOf runs the parse and yields the ChannelError's message, which need only contain the
    // expected text; the text shown on failure is cut to 40 characters for the long cases.
    EXPECT_THAT(Testing::FailureOf<ChannelError>([&] { ParseFormula(c.text); }), testing::HasSubstr(c.message))
        << c.text.substr(0, 40);
  }
}

}  // namespace
}  // namespace PendrelHost
