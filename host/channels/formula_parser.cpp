/*
 * Turns a formula's text into a Formula tree by recursive descent. Sum takes + and -, Product
 * takes * and /, Unary takes leading signs, and Primary takes numbers, names, channel references
 * such as Ch3 or RCh3, quoted names, calls and brackets. Binary operators group from the left, and
 * each node keeps the offset at which it starts. Errors throw ChannelError naming the 1-based
 * character. Input that nests past kMaxDepth, or counts more than kMaxTerms values and binary
 * operations, is refused.
 */
#include "host/channels/formula_parser.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

#include "host/channels/channel_error.h"
#include "host/channels/name_compare.h"

namespace PendrelHost {

namespace {

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Formulas deeper or larger than this are refused rather than risk the stack of the stages
// that walk them.
constexpr int kMaxDepth = 256;
constexpr int kMaxTerms = 1000;

// "Ch12" or "rch3": the channel number as written, or nothing when the name is not such a
// reference.
std::optional<std::size_t> ChannelNumber(std::string_view name, bool& raw) {
  // The r is taken as a prefix only when something follows it.
  raw = name.size() > 1 && (name[0] == 'r' || name[0] == 'R');
  const std::string_view rest = name.substr(raw ? 1 : 0);
  // At least one character must follow Ch, and the loop below requires all of them to be digits;
  // otherwise the text is an ordinary name.
  if (rest.size() < 3 || !SameName(rest.substr(0, 2), "ch")) return std::nullopt;
  const std::string_view digits = rest.substr(2);
  for (char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
  }
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Too many digits for size_t give the largest number rather than nothing, so the name still
  // reads as a channel reference.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::numeric_limits<std::size_t>::max();
  return number;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : m_text(text) {}

  Formula Parse() {
    SkipSpace();
    if (AtEnd()) throw ChannelError("the formula is empty");
    Formula formula = Sum();
    SkipSpace();
    if (!AtEnd()) Fail(std::string("unexpected '") + m_text[m_at] + "'");
    return formula;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw ChannelError("at character " + std::to_string(m_at + 1) + ": " + what);
  }

  void CountTerm() {
    // Both values and binary operations count, so 1 + 2 counts three terms.
    if (++m_terms > kMaxTerms) Fail("the formula has more than " + std::to_string(kMaxTerms) + " terms");
  }

  bool AtEnd() const { return m_at >= m_text.size(); }
  char Peek() const { return AtEnd() ? '\0' : m_text[m_at]; }
  void SkipSpace() {
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(m_text[m_at]))) ++m_at;
  }
  bool Take(char c) {
    SkipSpace();
    if (Peek() != c) return false;
    ++m_at;
    return true;
  }

  Formula Operation(char operation, Formula left, Formula right) {
    CountTerm();
    Formula node;
    node.kind = Formula::Kind::Operation;
    node.position = left.position;
    node.operation = operation;
    node.operands.push_back(std::move(left));
    node.operands.push_back(std::move(right));
    return node;
  }

  // Counts the nesting of the rule it guards.
  struct Depth {
    explicit Depth(Parser& parser) : m_parser(parser) {
      // Sum and Unary each take a level, so every bracket and every leading sign counts against
      // kMaxDepth.
      if (++m_parser.m_depth > kMaxDepth) m_parser.Fail("the formula nests too deeply");
    }
    ~Depth() { --m_parser.m_depth; }
    Parser& m_parser;
  };

  Formula Sum() {
    const Depth depth(*this);
    return LeftToRight("+-", &Parser::Product);
  }

  Formula Product() { return LeftToRight("*/", &Parser::Unary); }

  // operand (op operand)*, grouped from the left: 1 - 2 - 3 is (1 - 2) - 3.
  Formula LeftToRight(std::string_view operations, Formula (Parser::*operand)()) {
    Formula left = (this->*operand)();
    while (true) {
      SkipSpace();
      const char c = Peek();
      if (AtEnd() || operations.find(c) == std::string_view::npos) return left;
      ++m_at;
      left = Operation(c, std::move(left), (this->*operand)());
    }
  }

  Formula Unary() {
    const Depth depth(*this);
    SkipSpace();
    const std::size_t start = m_at;
    // A leading + adds no node. A leading - makes a Negate node that binds tighter than * and /,
    // so --1 nests two Negate nodes.
    if (Take('+')) return Unary();
    if (!Take('-')) return Primary();
    Formula node;
    node.kind = Formula::Kind::Negate;
    node.position = start;
    node.operands.push_back(Unary());
    return node;
  }

  Formula Primary() {
    CountTerm();
    SkipSpace();
    const char c = Peek();
    if (AtEnd()) Fail("the formula ends where a value is expected");
    // A leading dot starts a number, as in .5.
    if (IsDigit(c) || c == '.') return Number();
    if (IsNameStart(c)) return NameOrCall();
    if (c == '"') return QuotedName();
    if (Take('(')) {
      Formula inner = Sum();
      if (!Take(')')) Fail("expected ')'");
      return inner;
    }
    Fail(std::string("unexpected '") + c + "' where a value is expected");
  }

  Formula Number() {
    const std::size_t start = m_at;
    while (IsDigit(Peek())) ++m_at;
    // At most one dot is taken. Both 1. and .5 scan, and a lone . is refused by from_chars below.
    if (Peek() == '.') ++m_at;
    while (IsDigit(Peek())) ++m_at;
    // An exponent only when digits follow it: "2e" is a number followed by a name.
    if (Peek() == 'e' || Peek() == 'E') {
      std::size_t after = m_at + 1;
      if (after < m_text.size() && (m_text[after] == '+' || m_text[after] == '-')) ++after;
      if (after < m_text.size() && IsDigit(m_text[after])) {
        // In 2e+5 the exponent is taken, while in 2e+x the number ends before the e.
        m_at = after;
        while (IsDigit(Peek())) ++m_at;
      }
    }
    Formula node;
    node.kind = Formula::Kind::Number;
    node.position = start;
    const std::string_view digits = m_text.substr(start, m_at - start);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), node.number);
    // from_chars fails on a lone dot or on a value out of the number's range.
    if (error != std::errc() || end != digits.data() + digits.size()) {
      // The error points at the number's first character.
      m_at = start;
      Fail("'" + std::string(digits) + "' is not a number");
    }
    return node;
  }

  Formula NameOrCall() {
    const std::size_t start = m_at;
    while (IsNamePart(Peek())) ++m_at;
    Formula node;
    node.position = start;
    node.name = std::string(m_text.substr(start, m_at - start));
    SkipSpace();
    // A name followed by '(' is a call, even with spaces in between. This applies to Ch3( too,
    // which is then never read as a channel number.
    if (Peek() == '(') {
      node.kind = Formula::Kind::Call;
      ++m_at;
      Arguments(node);
      return node;
    }
    const std::optional<std::size_t> channel = ChannelNumber(node.name, node.raw);
    if (!channel) {
      node.kind = Formula::Kind::Name;
      return node;
    }
    // Ch0 and RCh0 are reported at the start of the name.
    if (*channel == 0) {
      m_at = start;
      Fail("channels are numbered from 1, as in Ch1");
    }
    node.kind = Formula::Kind::ChannelNumber;
    node.channel = *channel;
    return node;
  }

  // A name in quotes is a channel's name, whatever it holds: never a number or a call.
  Formula QuotedName() {
    Formula node;
    node.kind = Formula::Kind::Name;
    node.position = m_at;
    ++m_at;
    while (true) {
      if (AtEnd()) {
        m_at = node.position;
        Fail("the quoted name has no closing '\"'");
      }
      const char c = m_text[m_at++];
      // Inside quotes a doubled quote stands for one quote character, so "a""b" names a"b.
      if (c != '"') {
        node.name += c;
      } else if (Peek() == '"') {
        node.name += '"';
        ++m_at;
      } else {
        break;
      }
    }
    // "" is refused, and the error points at the opening quote.
    if (node.name.empty()) {
      m_at = node.position;
      Fail("the quoted name is empty");
    }
    return node;
  }

  void Arguments(Formula& call) {
    // For f() the call has no operands.
    if (Take(')')) return;
    while (true) {
      // Each argument is a full Sum, so it may be any expression.
      call.operands.push_back(Sum());
      if (Take(')')) return;
      if (!Take(',')) Fail("expected ',' or ')' in the arguments of " + call.name);
    }
  }

  std::string_view m_text;
  std::size_t m_at = 0;
  int m_depth = 0;
  int m_terms = 0;
};

}  // namespace

// Each call starts with fresh counters, so the limits apply to each formula on its own.
Formula ParseFormula(std::string_view text) { return Parser(text).Parse(); }

}  // namespace PendrelHost
