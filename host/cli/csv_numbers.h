// Numbers as the command line's CSV output writes them, in the classic locale whatever the
// user's: values in their shortest exact form, times in seconds with six decimals. A value that
// is no number (NaN, an infinity) is written as nothing: an empty cell. And times for a person
// to read in the command's messages and pictures.
#pragma once

#include <algorithm>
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

// "12.5 s": a time for a person to read, in its shortest exact form.
inline std::string SecondsText(double seconds) {
  std::string text;
  AppendShortest(text, seconds);
  return text + " s";
}

// "1805.556 s": the time of a sample recorded at `rate` samples a second, to as many decimals as
// tell it from its neighbours (three from 101 to 1000 Hz), trailing zeros left off; a time
// computed as ticks over the rate carries no tail of digits that no sample gives.
inline std::string SampleSecondsText(double seconds, double rate) {
  if (!std::isfinite(seconds) || !(rate > 0) || !std::isfinite(rate)) return SecondsText(seconds);
  const int decimals = std::clamp(int(std::ceil(std::log10(rate) - 1e-9)), 0, 9);
  char text[std::numeric_limits<double>::max_exponent10 + 16];
  const auto result =
      std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return SecondsText(seconds);
  std::string shown(text, result.ptr);
  if (shown.find('.') != std::string::npos) {
    shown.erase(shown.find_last_not_of('0') + 1);
    if (shown.back() == '.') shown.pop_back();
  }
  // A time just below 0 rounds to "-0".
  if (shown == "-0") shown = "0";
  return shown + " s";
}

inline void AppendTime(std::string& line, double seconds) {
  if (!std::isfinite(seconds)) return;
  // Room for the whole part of any double, its sign and the six decimals.
  char text[std::numeric_limits<double>::max_exponent10 + 16];
  const auto result = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 6);
  if (result.ec == std::errc()) line.append(text, result.ptr);
}

}  // namespace PendrelHost
