/*
 * Writes doubles as script literals in two ways: the shortest text that reads back the same via
 * std::to_chars, or six significant digits via a classic-locale stream. Values that are not finite
 * take the script's own words either way.
 */
#include "plotengine/markup/script_number.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

namespace Quor {

void AppendScriptNumber(std::string& script, double value) {
  if (std::isnan(value)) {
    script += "NaN";
  } else if (std::isinf(value)) {
    script += value > 0 ? "Infinity" : "-Infinity";
  } else {
    char digits[32];
    // 32 characters hold any shortest double text.
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    script.append(digits, result.ptr);
  }
}

void AppendSixDigitScriptNumber(std::string& script, double value) {
  if (!std::isfinite(value)) return AppendScriptNumber(script, value);
  // A stream's default settings: general notation, six digits, no grouping.
  std::ostringstream digits;
  // The classic locale keeps '.' as the decimal point and adds no grouping, whatever the global
  // locale is; 1234567.0 becomes "1.23457e+06".
  digits.imbue(std::locale::classic());
  digits << value;
  script += digits.str();
}

std::string ScriptNumberText(double value) {
  std::string script;
  AppendScriptNumber(script, value);
  return script;
}

}  // namespace Quor
