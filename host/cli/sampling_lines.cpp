/*
 * Turns a script's sampling lines into calls on a simulated device. Open loads a recording from a
 * file or the built-in sample, opens an empty document shaped like it in the session, and builds
 * the device over both. TakeLine then starts the device, advances it and stops it. The recording
 * and the device live in this object, so Forget must run before the document they feed goes away,
 * and the destructor runs it too.
 */
#include "host/cli/sampling_lines.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "host/cli/analysis_session.h"
#include "host/cli/online_replay.h"
#include "host/cli/option_values.h"
#include "host/cli/sample_options.h"
#include "host/recording/empty_recording.h"

namespace PendrelHost {

ScriptedSampling::ScriptedSampling() = default;

ScriptedSampling::~ScriptedSampling() { Forget(); }

// Closes first, then lets the device go before the recording, since the device was built over
// *m_source.
void ScriptedSampling::Forget() {
  if (m_device && m_device->IsOpen()) m_device->Close();
  m_device.reset();
  m_source.reset();
}

SamplingSimulator& ScriptedSampling::Device() {
  if (!m_device) throw SessionError("no device is open: open one with open device FILE");
  return *m_device;
}

void ScriptedSampling::Open(AnalysisSession& session, const std::vector<std::string>& words) {
  if (words.size() < 3) {
    throw std::invalid_argument("expected: open device FILE, or open device sample [OPTION VALUE]...");
  }
  std::optional<std::string> file;
  SyntheticEcgSettings sample;
  if (words[2] == "sample") {
    // After "open device sample" the words come in pairs, so a complete line has an odd count: 5
    // words hold one pair, and 4 leave an option without its value.
    if (words.size() % 2 == 0) throw std::invalid_argument("each sample option needs a value");
    for (std::size_t i = 3; i < words.size(); i += 2) {
      if (!ParseSampleOption(words[i], words[i + 1], sample)) {
        throw std::invalid_argument("unknown sample option " + words[i]);
      }
    }
  } else {
    if (words.size() != 3) throw std::invalid_argument("expected: open device FILE");
    file = words[2];
  }
  // Runs only after every option has parsed, so a refused line leaves the previous device and
  // document in place.
  Forget();
  m_source = std::make_unique<Recording>(LoadSamplingSource(session, file, sample));
  DataDocument& data =
      session.OpenForSampling(EmptyRecordingLike(*m_source), SamplingSourceName(file));
  m_device = std::make_unique<SamplingSimulator>(*m_source, data.SharedSource(), data);
}

bool ScriptedSampling::TakeLine(AnalysisSession& session, const std::vector<std::string>& words) {
  const std::string& verb = words[0];
  if (verb == "open" && words.size() > 1 && words[1] == "device") {
    Open(session, words);
    return true;
  }
  const bool start = verb == "start", stop = verb == "stop";
  if (start || stop) {
    if (words.size() != 2 || words[1] != "sampling") {
      throw std::invalid_argument(std::string("expected: ") + verb + " sampling");
    }
    SamplingSimulator& device = Device();
    if (start) {
      if (device.IsOpen()) throw SessionError("the device is sampling already");
      if (device.Finished()) throw SessionError("the device has replayed the whole recording");
      if (!device.Open()) throw SessionError("sampling did not start: the analysis module refused it");
    } else {
      if (!device.IsOpen()) throw SessionError("the device is not sampling");
      device.Close();
    }
    return true;
  }
  if (verb == "sample") {
    if (words.size() != 2) throw std::invalid_argument("expected: sample SECONDS");
    const double seconds = NumberArgument("sample", words[1]);
    // Written as a negation so that NaN is refused as well as 0 and negative numbers.
    if (!(seconds > 0)) {
      throw std::invalid_argument("sample takes a number of seconds above 0, not '" + words[1] + "'");
    }
    SamplingSimulator& device = Device();
    if (!device.IsOpen()) throw SessionError("the device is not sampling: start sampling first");
    // More than any recording holds samples the rest of it; the count stays one a tick counter holds.
    constexpr double kMostTicks = 1e15;
    // 2.5 s at 250 Hz advances 625 ticks; a tiny positive time that rounds to 0 still advances 1,
    // and the clamp keeps llround within long long.
    device.Advance(std::max<int64_t>(1, std::llround(std::min(seconds * m_source->SampleRate(), kMostTicks))));
    return true;
  }
  // Leaves any other line to the script's other handlers.
  return false;
}

}  // namespace PendrelHost
