// The lines of a session script that sample, as a person does with an acquisition device: a
// document opened over the simulated device, which replays a recording into it, and sampling
// started, run for a while and stopped, so that the module's online mode ("Analyze while
// Sampling") and its views follow the recording as it grows. One object per script run keeps
// the device between lines; it must go before the session's document does.
//
//   open device FILE                  an empty document that the device fills from FILE
//   open device sample [OPTION VALUE]...   ... from the built-in sample
//   start sampling                    the device starts (the module may refuse, saying why)
//   sample SECONDS                    the device records SECONDS more of the recording
//   stop sampling                     the device stops
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/recording/recording.h"
#include "host/sampling/sampling_simulator.h"

namespace PendrelHost {

class AnalysisSession;

class ScriptedSampling {
 public:
  ScriptedSampling();
  ~ScriptedSampling();

  // Takes the line when it is one of the above; false for any other. Throws
  // std::invalid_argument for a line out of its form or place, SessionError when the device
  // cannot do it.
  bool TakeLine(AnalysisSession& session, const std::vector<std::string>& words);
  // Stops sampling, if it runs, and lets the device go, before the session opens another
  // document or ends.
  void Forget();

 private:
  void Open(AnalysisSession& session, const std::vector<std::string>& words);
  SamplingSimulator& Device();

  std::unique_ptr<Recording> m_source;
  std::unique_ptr<SamplingSimulator> m_device;
};

}  // namespace PendrelHost
