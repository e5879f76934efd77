/*
 * Picks a recording's rate from its fastest signal and writes the notes that report each
 * conversion. RecordingRateFor divides the fastest rate by the whole number from
 * SamplesPerTickFor. RateChangeNotes then sorts each signal against that result: near-equal rates
 * are left alone, slower ones are listed as interpolated up and faster ones as filtered down.
 */
#include "host/recording/signal_rates.h"

#include <algorithm>
#include <cstdio>

#include "host/recording/rate_converter.h"
#include "host/recording/recording.h"
#include "host/recording/recording_error.h"

namespace PendrelHost {

namespace {

// Rates read from files that stand for the same rate may differ in their last digits.
bool SameRate(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(a, b); }

std::string Listed(const std::vector<SignalRate>& signals) {
  std::string text;
  for (const SignalRate& signal : signals) {
    if (!text.empty()) text += ", ";
    text += "\"" + signal.name + "\" (" + RateText(signal.rate) + ")";
  }
  return text;
}

}  // namespace

RecordingRate RecordingRateFor(const std::vector<SignalRate>& signals) {
  const auto fastest = std::max_element(signals.begin(), signals.end(),
                                        [](const SignalRate& a, const SignalRate& b) { return a.rate < b.rate; });
  if (fastest == signals.end()) throw RecordingError("there are no signals");
  try {
    const int64_t perTick = SamplesPerTickFor(fastest->rate);
    return {fastest->rate / double(perTick), perTick};
  } catch (const RecordingError& error) {
    // A lone signal's own error is rethrown unchanged. With several signals, it is reworded to
    // name the fastest one, because if that one is below the minimum, so are all the others.
    if (signals.size() == 1) throw;
    throw RecordingError("its fastest signal, \"" + fastest->name + "\", is sampled at " + RateText(fastest->rate) +
                         ", below the host's " + RateText(Recording::kMinSampleRate));
  }
}

std::vector<std::string> RateChangeNotes(const std::string& file, const std::vector<SignalRate>& signals,
                                         double recordingRate) {
  std::vector<SignalRate> raised, lowered;
  for (const SignalRate& signal : signals) {
    // The tolerance is relative, at 1e-9. At 1000 Hz, 999.9999995 differs by 5e-7, within 1e-6, so
    // it counts as the same rate and gets no note.
    if (SameRate(signal.rate, recordingRate)) continue;
    (signal.rate < recordingRate ? raised : lowered).push_back(signal);
  }
  std::vector<std::string> notes;
  if (!raised.empty()) {
    // When nothing was lowered, no signal is faster than the recording, so the recording kept the
    // fastest signal's rate and the note says so.
    notes.push_back(file + ": interpolated to the recording's " + RateText(recordingRate) +
                    (lowered.empty() ? ", the rate of its fastest signal: " : ": ") + Listed(raised));
  }
  if (!lowered.empty()) {
    notes.push_back(file + ": low-pass filtered and resampled to " + RateText(recordingRate) +
                    ", within the host's " + RateText(Recording::kMaxSampleRate) + ": " + Listed(lowered));
  }
  return notes;
}

}  // namespace PendrelHost
