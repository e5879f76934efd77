// Numbers as the command line's CSV output writes them, in the classic locale whatever the
// user's: values in their shortest exact form, times in seconds with six decimals. A value that
// is no number (NaN, an infinity) is written as nothing: an empty cell. (Times for a person to
// read are core/seconds_text.h's.)
#pragma once

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace PendrelHost {

template <typename Number>
void AppendShortest(std::string& line, Number value) {
  if (!std::isfinite(value)) return;
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  if (result.ec == std::errc()) line.append(text, result.ptr);
}

inline void AppendTime(std::string& line, double seconds) {
  if (!std::isfinite(seconds)) return;
  // Room for the whole part of any double, its sign and the six decimals.
  char text[std::numeric_limits<double>::max_exponent10 + 16];
  const auto result = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 6);
  if (result.ec == std::errc()) line.append(text, result.ptr);
}

}  // namespace PendrelHost
