// A number as a plain decimal for a person to read: fixed notation, never an exponent (a day's
// seconds read 86400, not 8.64e+04), the decimals' trailing zeros left off, a zero below 0 read
// as 0, in the classic locale whatever the user's; a value that is no number reads "nan", "inf"
// or "-inf". Plain functions of their arguments, shared by the module's texts and the host's.
#pragma once

#include <string>

namespace Quor {

// To `decimals` places (0 or more), rounded to the nearest.
std::string PlainDecimal(double value, int decimals);

// The shortest plain decimal that reads back as `value`.
std::string PlainDecimal(double value);

}  // namespace Quor
