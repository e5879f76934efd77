// Measuring detected beats against reference beats, as detectors are usually compared: each
// reference beat matches the nearest detected beat within a tolerance; detected beats that
// match none are false. The offsets of the matched marks from their reference beats (mark less
// reference, in s) tell how steadily the marks sit on the same point of each complex: their
// standard deviation is what each RR interval's error is made of.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/channels/computed_channels.h"
#include "host/tests/signal/signal_test_support.h"

namespace PendrelHost::Testing {

struct BeatMatch {
  std::size_t matched = 0;
  std::size_t falseBeats = 0;
  double worstOffset = 0.0;      // s, the largest offset either way
  double meanOffset = 0.0;       // s
  double offsetDeviation = 0.0;  // s, the offsets' standard deviation
};

inline BeatMatch MatchBeats(const std::vector<double>& reference, const std::vector<double>& detected,
                            double tolerance) {
  BeatMatch result;
  std::vector<bool> used(detected.size(), false);
  double sum = 0.0, squares = 0.0;
  for (double beat : reference) {
    // The marks are in time order: the nearest is one of the two around the beat.
    const auto after = std::lower_bound(detected.begin(), detected.end(), beat);
    auto nearest = after;
    if (after != detected.begin() && (after == detected.end() || beat - *(after - 1) < *after - beat))
      nearest = after - 1;
    if (nearest == detected.end() || std::abs(*nearest - beat) > tolerance) continue;
    ++result.matched;
    used[static_cast<std::size_t>(nearest - detected.begin())] = true;
    const double offset = *nearest - beat;
    result.worstOffset = std::max(result.worstOffset, std::abs(offset));
    sum += offset;
    squares += offset * offset;
  }
  result.falseBeats = static_cast<std::size_t>(std::count(used.begin(), used.end(), false));
  if (result.matched > 0) {
    const double n = static_cast<double>(result.matched);
    result.meanOffset = sum / n;
    result.offsetDeviation = std::sqrt(std::max(0.0, squares / n - result.meanOffset * result.meanOffset));
  }
  return result;
}

// The folder of the MIT-BIH excerpt among the shared test recordings.
inline std::filesystem::path MitBihExcerptFolder() { return SharedDataFolder() / "mitdb-100s"; }

// The times, in seconds, of the excerpt's reference beats (its annotations at 360 Hz).
inline std::vector<double> MitBihReferenceBeats() {
  std::vector<double> times;
  std::ifstream beats(MitBihExcerptFolder() / "100s-beats.csv");
  std::string line;
  std::getline(beats, line);
  while (std::getline(beats, line)) times.push_back(std::stod(line.substr(0, line.find(','))) / 360.0);
  return times;
}

// The times, in seconds, of the events of the detection chain's peak detector over channel 1.
inline std::vector<double> ChainPeakTimes(const Recording& recording) {
  const EventEnumeratorRegistry registry;
  ComputedChannels channels(recording, registry);
  DefineDetectionChain(channels, recording.SampleRate());
  std::vector<double> times;
  for (int64_t tick : EventTicks(channels.Channel(*channels.Find("Rhyth_vDET")))) {
    times.push_back(static_cast<double>(tick) * recording.TickPeriod());
  }
  return times;
}

}  // namespace PendrelHost::Testing
