// The patterns are matched by hand: a plot of a day's beats has a hundred thousand markers, each
// with a colour and a reference, and a general matcher made them a large part of its drawing.
#include "plotengine/svg/svg_patterns.h"

#include <string_view>

namespace Quor {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsDigitOrPoint(char c) { return IsDigit(c) || c == '.'; }
// White space as the C locale has it.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The text between `prefix` and `suffix` when the text begins and ends with them.
std::optional<std::string_view> Between(std::string_view text, std::string_view prefix,
                                        std::string_view suffix) {
  if (text.size() < prefix.size() + suffix.size() || !text.starts_with(prefix) ||
      !text.ends_with(suffix)) {
    return std::nullopt;
  }
  return text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
}

// Takes the longest run of at least one character of the class off the front of `text`.
std::optional<std::string_view> TakeRun(std::string_view& text, bool (*inClass)(char)) {
  std::size_t length = 0;
  while (length < text.size() && inClass(text[length])) ++length;
  if (length == 0) return std::nullopt;
  const std::string_view run = text.substr(0, length);
  text.remove_prefix(length);
  return run;
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// An identifier runs to the end of the value but not over a line end.
bool IsOneLine(std::string_view text) {
  return text.find_first_of("\n\r") == std::string_view::npos;
}

// A number of a rotation: an optional sign, digits, an optional point and digits; it may be
// empty.
bool IsLooseNumber(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  while (!text.empty() && IsDigit(text.front())) text.remove_prefix(1);
  if (!text.empty() && text.front() == '.') text.remove_prefix(1);
  while (!text.empty() && IsDigit(text.front())) text.remove_prefix(1);
  return text.empty();
}

// Splits off the characters up to the first white space.
std::string_view TakeWord(std::string_view& text) {
  std::size_t length = 0;
  while (length < text.size() && !IsSpace(text[length])) ++length;
  const std::string_view word = text.substr(0, length);
  text.remove_prefix(length);
  return word;
}

}  // namespace

std::optional<RgbaText> MatchRgba(const std::string& text) {
  std::optional<std::string_view> inside = Between(text, "rgba(", ")");
  if (!inside) return std::nullopt;
  std::string_view rest = *inside;
  const auto red = TakeRun(rest, IsDigit);
  if (!red || !TakeChar(rest, ',')) return std::nullopt;
  const auto green = TakeRun(rest, IsDigit);
  if (!green || !TakeChar(rest, ',')) return std::nullopt;
  const auto blue = TakeRun(rest, IsDigit);
  if (!blue || !TakeChar(rest, ',')) return std::nullopt;
  const auto alpha = TakeRun(rest, IsDigitOrPoint);
  if (!alpha || !rest.empty()) return std::nullopt;
  return RgbaText{std::string(*red), std::string(*green), std::string(*blue), std::string(*alpha)};
}

std::string UrlReferenceId(const std::string& value) {
  const std::optional<std::string_view> id = Between(value, "url(#", ")");
  return id && IsOneLine(*id) ? std::string(*id) : value;
}

std::string_view LocalHrefId(const std::string& value) {
  const std::optional<std::string_view> id = Between(value, "#", "");
  return id && IsOneLine(*id) ? *id : std::string_view(value);
}

std::optional<std::pair<std::string, std::string>> MatchTranslation(const std::string& value) {
  std::optional<std::string_view> inside = Between(value, "translate(", ")");
  if (!inside) return std::nullopt;
  std::string_view rest = *inside;
  const auto x = TakeRun(rest, IsDigitOrPoint);
  if (!x || !TakeRun(rest, IsSpace)) return std::nullopt;
  const auto y = TakeRun(rest, IsDigitOrPoint);
  if (!y || !rest.empty()) return std::nullopt;
  return std::make_pair(std::string(*x), std::string(*y));
}

// "rotate(a cx cy)", where each number may be empty and white space separates them: with the
// centre's first number empty, the two separations are one run of two or more.
std::optional<std::string> MatchRotation(const std::string& value) {
  std::optional<std::string_view> inside = Between(value, "rotate(", ")");
  if (!inside) return std::nullopt;
  std::string_view rest = *inside;
  const std::string_view angle = TakeWord(rest);
  const std::optional<std::string_view> gap = TakeRun(rest, IsSpace);
  if (!IsLooseNumber(angle) || !gap) return std::nullopt;
  // The last number runs to the end: it holds no white space.
  if (gap->size() >= 2 && IsLooseNumber(rest)) return std::string(angle);
  const std::string_view middle = TakeWord(rest);
  if (middle.empty() || !IsLooseNumber(middle) || !TakeRun(rest, IsSpace)) return std::nullopt;
  if (!IsLooseNumber(rest)) return std::nullopt;
  return std::string(angle);
}

}  // namespace Quor
