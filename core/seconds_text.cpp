#include "core/seconds_text.h"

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

std::string NotANumberText(double seconds) {
  if (std::isnan(seconds)) return "nan s";
  return seconds < 0 ? "-inf s" : "inf s";
}

// Trailing zeros of the decimals, and the point they leave alone, left off; "-0" is 0.
std::string Trimmed(std::string text) {
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text + " s";
}

std::string Fixed(double seconds, int decimals) {
  char text[kTextRoom];
  const auto result = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed,
                                    std::clamp(decimals, 0, kMostDecimals));
  return Trimmed(std::string(text, result.ptr));
}

}  // namespace

std::string SecondsText(double seconds) {
  if (!std::isfinite(seconds)) return NotANumberText(seconds);
  char text[kTextRoom];
  const auto result =
      std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed);
  return Trimmed(std::string(text, result.ptr));
}

std::string SecondsText(double seconds, int significant) {
  if (!std::isfinite(seconds)) return NotANumberText(seconds);
  if (seconds == 0) return "0 s";
  const int order = int(std::floor(std::log10(std::fabs(seconds))));
  return Fixed(seconds, std::clamp(significant, 1, 17) - 1 - order);
}

std::string SampleSecondsText(double seconds, double rate) {
  if (!std::isfinite(seconds) || !(rate > 0) || !std::isfinite(rate)) return SecondsText(seconds);
  return Fixed(seconds, std::clamp(int(std::ceil(std::log10(rate) - 1e-9)), 0, 9));
}

}  // namespace Quor
