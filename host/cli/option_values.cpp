/*
 * Reads option values as finite doubles, alone or as a comma-separated pair, and throws
 * std::invalid_argument with a message naming the option.
 */
#include "host/cli/option_values.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace PendrelHost {

double NumberArgument(const std::string& option, const std::string& text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars refuses leading spaces and a plus sign, and reports values beyond a double's range
  // as an error; the end check refuses trailing text, so "12ms" fails.
  if (error != std::errc() || end != text.data() + text.size()) {
    throw std::invalid_argument(option + " needs a number, not '" + text + "'");
  }
  // "nan" and "inf" read as numbers, but no time, rate, count or size is one.
  if (!std::isfinite(value)) throw std::invalid_argument(option + " needs a finite number, not '" + text + "'");
  return value;
}

std::pair<double, double> NumberPairArgument(const std::string& option, const std::string& text) {
  // Only the first comma splits: in "1,2,3" the second half "2,3" is refused.
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) {
    throw std::invalid_argument(option + " needs two numbers separated by a comma, not '" +
                                text + "'");
  }
  return {NumberArgument(option, text.substr(0, comma)),
          NumberArgument(option, text.substr(comma + 1))};
}

}  // namespace PendrelHost
