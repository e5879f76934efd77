#include "core/plain_decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Quor {

namespace {

// The most decimals a double's fixed text needs: the digits below the point of the smallest
// subnormal and the 17 of its mantissa.
constexpr int kMostDecimals = -std::numeric_limits<double>::min_exponent10 + 17 + 17;
// Room for the whole part of any double, its sign, the point and the decimals.
constexpr int kTextRoom = std::numeric_limits<double>::max_exponent10 + 4 + kMostDecimals;

std::string Trimmed(std::string text) {
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

std::string NotANumberText(double value) {
  if (std::isnan(value)) return "nan";
  return value < 0 ? "-inf" : "inf";
}

}  // namespace

std::string PlainDecimal(double value, int decimals) {
  if (!std::isfinite(value)) return NotANumberText(value);
  char text[kTextRoom];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                    std::clamp(decimals, 0, kMostDecimals));
  return Trimmed(std::string(text, result.ptr));
}

std::string PlainDecimal(double value) {
  if (!std::isfinite(value)) return NotANumberText(value);
  char text[kTextRoom];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return Trimmed(std::string(text, result.ptr));
}

}  // namespace Quor
