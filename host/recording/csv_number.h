// A number in the text of a CSV recording, read exactly as std::from_chars reads it: the same
// double (the nearest to the decimal written) and the same end, or the same failure; a number
// beyond a double's range is read too (see ReadCsvNumberBeyondPlain). Samples are
// mostly plain decimals of a few digits (`-0.145`, `12.000000`); such a number is read on a fast
// path, its digits gathered into an integer that is then divided by a power of ten: both are
// exact in a double (at most 2^53 and 10^22), so the one rounding of the division gives the
// nearest double, as from_chars does. Everything else (exponents, `nan`, `inf`, more digits, a
// point without digits on one side) is left to from_chars. A field's number, with the blanks and
// the sign a field may have around it, is read by CsvFieldNumber, the fields of a line split by
// NextCsvField; ReadCsvFieldInPlace reads one where it stands in a row. Pure functions of their
// arguments.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

namespace PendrelHost {

// A number from_chars reads, or one beyond a double's range: that is still a number written in
// the file. Too large, it reads as the largest double of its sign, which lies beyond any
// channel's limit, so the reader makes it a gap and names the limit; too small, as the nearest
// double (zero or a denormal). Past even a long double's range it reads as NaN, a gap.
inline std::from_chars_result ReadCsvNumberBeyondPlain(const char* at, const char* end, double& value) {
  const std::from_chars_result read = std::from_chars(at, end, value);
  if (read.ec != std::errc::result_out_of_range) return read;
  long double wide = 0;
  if (std::from_chars(at, end, wide).ec != std::errc()) {
    value = std::numeric_limits<double>::quiet_NaN();
  } else if (std::fabs(wide) > std::numeric_limits<double>::max()) {
    value = std::copysign(std::numeric_limits<double>::max(), double(wide));
  } else {
    value = double(wide);
  }
  return {read.ptr, std::errc()};
}

// A plain decimal's digits, read without a rounding: `digits` / 10^`fractionDigits` is its
// magnitude, exact in a double, and `whole` its whole part.
struct PlainCsvNumber {
  uint64_t digits = 0;
  uint64_t whole = 0;
  long fractionDigits = 0;
  bool negative = false;
};

// Reads a plain decimal at `at` into `number`, leaving `at` after it; false (and `at` where it
// was) for anything else, which ReadCsvNumber leaves to from_chars.
inline bool ReadPlainCsvNumber(const char*& at, const char* end, PlainCsvNumber& number) {
  constexpr int kMostDigits = 19;  // whose integer fits 64 bits
  constexpr uint64_t kExactInteger = uint64_t(1) << 53;
  const char* p = at;
  number.negative = p < end && *p == '-';
  if (number.negative) ++p;
  uint64_t digits = 0;
  const char* const whole = p;
  while (p < end && unsigned(*p - '0') < 10) digits = digits * 10 + unsigned(*p++ - '0');
  const long wholeDigits = p - whole;
  number.whole = digits;
  long fractionDigits = 0;
  bool point = false;
  if (p < end && *p == '.') {
    point = true;
    const char* const fraction = ++p;
    while (p < end && unsigned(*p - '0') < 10) digits = digits * 10 + unsigned(*p++ - '0');
    fractionDigits = p - fraction;
  }
  const bool plain = wholeDigits > 0 && (!point || fractionDigits > 0) &&
                     wholeDigits + fractionDigits <= kMostDigits &&
                     !(p < end && (*p == 'e' || *p == 'E')) && digits <= kExactInteger;
  if (!plain) return false;
  number.digits = digits;
  number.fractionDigits = fractionDigits;
  at = p;
  return true;
}

inline std::from_chars_result ReadCsvNumber(const char* at, const char* end, double& value) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = at;
  PlainCsvNumber number;
  if (!ReadPlainCsvNumber(p, end, number)) return ReadCsvNumberBeyondPlain(at, end, value);
  const double magnitude = double(number.digits) / kPowersOfTen[number.fractionDigits];
  value = number.negative ? -magnitude : magnitude;
  return {p, std::errc()};
}

inline std::string_view TrimCsvBlanks(std::string_view field) {
  while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
  while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
  return field;
}

// A line of blanks alone, which holds no row.
inline bool IsBlankCsvLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The first byte at or after `at` that is no blank (space or tab) of a field.
inline const char* SkipCsvBlanks(const char* at, const char* end) {
  while (at < end && (*at == ' ' || *at == '\t')) ++at;
  return at;
}

// A field's number read in place from `at`, with the blanks around it and a leading '+';
// leaves `at` after the blanks that follow it, where a comma or the line's end should stand.
// False when no number starts the field.
inline bool ReadCsvFieldInPlace(const char*& at, const char* end, double& value) {
  at = SkipCsvBlanks(at, end);
  if (at < end && *at == '+') ++at;
  const auto [after, error] = ReadCsvNumber(at, end, value);
  if (error != std::errc()) return false;
  at = SkipCsvBlanks(after, end);
  return true;
}

// The field up to the next comma (or the line's end), and the rest after that comma.
inline std::string_view NextCsvField(std::string_view& rest) {
  const auto* comma = static_cast<const char*>(std::memchr(rest.data(), ',', rest.size()));
  const std::size_t length = comma ? std::size_t(comma - rest.data()) : rest.size();
  const std::string_view field = rest.substr(0, length);
  rest.remove_prefix(comma ? length + 1 : length);
  return field;
}

// The fields of a line: one more than its commas.
inline std::size_t CsvFieldCount(std::string_view line) {
  return std::size_t(std::count(line.begin(), line.end(), ',')) + 1;
}

// A whole field as a number: blanks around it and a leading '+' allowed, nothing else.
inline std::optional<double> CsvFieldNumber(std::string_view field) {
  field = TrimCsvBlanks(field);
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = ReadCsvNumber(field.data(), field.data() + field.size(), value);
  const bool whole = error == std::errc() && end == field.data() + field.size();
  return whole && !field.empty() ? std::optional<double>(value) : std::nullopt;
}

}  // namespace PendrelHost
