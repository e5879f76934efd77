/*
 * Turns one option of the built-in sample and its value into a field of SyntheticEcgSettings. A
 * plain number option is looked up in a table of pointers to members, --seed is read as a whole
 * number, and each remaining option adds one timed rhythm event. An option none of these know
 * gives false, so the caller can report it; a --seed value that is not a whole number throws
 * std::invalid_argument.
 */
#include "host/cli/sample_options.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>

#include "host/cli/option_values.h"

namespace PendrelHost {

namespace {

using NumberSetting = double SyntheticEcgSettings::*;

struct NumberOption {
  const char* name;
  NumberSetting setting;
};

// Each entry binds an option's exact name to the double member it sets, so a new number option
// needs only one line here.
constexpr NumberOption kNumberOptions[] = {
    {"--sample-rate", &SyntheticEcgSettings::sampleRate},
    {"--duration", &SyntheticEcgSettings::duration},
    {"--heart-rate", &SyntheticEcgSettings::meanHeartRate},
    {"--heart-rate-sd", &SyntheticEcgSettings::heartRateStd},
    {"--qrs-duration", &SyntheticEcgSettings::qrsDuration},
    {"--noise", &SyntheticEcgSettings::noise},
    {"--baseline-wander", &SyntheticEcgSettings::baselineWander},
    {"--mains", &SyntheticEcgSettings::mains},
    {"--mains-frequency", &SyntheticEcgSettings::mainsFrequency},
};

// Options that add an event at a time: "S,VALUE".
bool ParseRhythmOption(const std::string& option, const std::string& value,
                       RhythmEvents& rhythm) {
  // The value is read only once an option has matched, so an unknown option returns false without
  // its value ever being parsed.
  const auto event = [&] { return NumberPairArgument(option, value); };
  if (option == "--rate-change") {
    const auto [time, rate] = event();
    rhythm.rateChanges.push_back({time, rate});
  } else if (option == "--pause") {
    const auto [time, length] = event();
    rhythm.pauses.push_back({time, length});
  } else if (option == "--premature") {
    const auto [time, coupling] = event();
    rhythm.prematureBeats.push_back({time, coupling});
  } else if (option == "--beat-height") {
    const auto [time, factor] = event();
    rhythm.beatHeights.push_back({time, factor});
  } else {
    // Not taken: the caller decides what an unknown option means.
    return false;
  }
  return true;
}

}  // namespace

bool ParseSampleOption(const std::string& option, const std::string& value,
                       SyntheticEcgSettings& sample) {
  for (const NumberOption& number : kNumberOptions) {
    if (option == number.name) {
      sample.*number.setting = NumberArgument(option, value);
      return true;
    }
  }
  if (option == "--seed") {
    // Read as the whole number it is: a number of any other kind would be cut to one silently.
    const char* const last = value.data() + value.size();
    // from_chars takes no blanks or '+', and end != last catches text left over: "1.5" stops at
    // '.', and "12abc" stops at 'a', so both are refused instead of read as 1 or 12; a number too
    // large for the seed gives result_out_of_range.
    const auto [end, error] = std::from_chars(value.data(), last, sample.seed);
    if (error != std::errc() || end != last) {
      throw std::invalid_argument("--seed needs a whole number from 0 to 2^64 - 1, not '" + value +
                                  "'");
    }
    return true;
  }
  // The rhythm options are the last tried, and their false is this function's.
  return ParseRhythmOption(option, value, sample.rhythm);
}

}  // namespace PendrelHost
