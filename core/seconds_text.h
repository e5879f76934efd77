// A time in seconds as the module and the host write it for a person to read: a plain decimal
// (plain_decimal.h) and the unit ("296.9 s"), never with an exponent, so that a day reads
// "86400 s", not "8.64e+04 s", and a sample a million seconds in "1000000.003 s", not
// "1e+06 s"; a value that is no number reads "nan s" or "inf s". Plain functions of their
// arguments: the module's messages and the host's share them.
#pragma once

#include <string>

namespace Quor {

// The shortest text that reads back as `seconds`: "12.5 s", "1000000 s", "0.00001 s".
std::string SecondsText(double seconds);

// To `significant` significant digits (1 to 17), never coarser than the whole second, trailing
// zeros left off: "296.9 s", "10000 s" for 9999.6 s, "86400 s" for a day, to four.
std::string SecondsText(double seconds, int significant);

// The time of a sample recorded at `rate` samples a second, to as many decimals as tell it from
// its neighbours (three from 101 to 1000 Hz), trailing zeros left off: "1805.556 s". A time
// computed as ticks over the rate carries no tail of digits that no sample gives.
std::string SampleSecondsText(double seconds, double rate);

}  // namespace Quor
