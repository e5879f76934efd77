// The rate a recording takes when a file's signals come at rates of their own, and the note that
// tells the user which signals were put on it. The recording takes the rate of the fastest
// signal, divided by the smallest whole number that brings it within the host's limits; every
// other signal is converted to that rate (rate_converter.h). Plain values and functions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace PendrelHost {

struct SignalRate {
  std::string name;
  double rate;  // Hz
};

struct RecordingRate {
  double rate;                // Hz
  int64_t fastestPerTick;     // samples of the fastest signal per tick
};

// Throws RecordingError when even the fastest signal is slower than the host's limit.
RecordingRate RecordingRateFor(const std::vector<SignalRate>& signals);

// One line for the signals raised to `recordingRate` by interpolation and one for those
// filtered down to it, each naming the signals with their own rates; `file` opens each line.
std::vector<std::string> RateChangeNotes(const std::string& file, const std::vector<SignalRate>& signals,
                                         double recordingRate);

}  // namespace PendrelHost
