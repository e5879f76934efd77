/*
 * Folds names, trims values and puts the two halves of a range low first, for the settings
 * dialog's text answers; plain text in, plain text out.
 */
#include "analysis/dialogs/answer_words.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace Rhyth {

std::string FoldedName(const std::string& text) {
  std::string folded;
  for (const char c : text) {
    // Every space and tab is dropped, not just the outer ones, so "Large Dog" and "largedog" both
    // fold to "largedog".
    if (c != ' ' && c != '\t') folded += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded;
}

std::string TrimmedText(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  // Example: " 0.5\r" gives begin 1 and last 3, so "0.5".
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

std::pair<std::string, std::string> LowFirst(std::pair<std::string, std::string> halves) {
  const auto number = [](const std::string& text) -> std::optional<double> {
    char* end = nullptr;
    const double value = text.empty() ? NAN : std::strtod(text.c_str(), &end);
    if (std::isnan(value) || *end != '\0') return std::nullopt;
    return value;
  };
  const std::optional<double> low = number(halves.first), high = number(halves.second);
  // Example: ("0.3", "0.04") becomes ("0.04", "0.3"); "0.3x" stops strtod at 'x', counts as no
  // number and leaves the pair unswapped.
  if (low && high && *low > *high) std::swap(halves.first, halves.second);
  return halves;
}

}  // namespace Rhyth
