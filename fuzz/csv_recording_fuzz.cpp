// A CSV recording read as a stream. The reader must end with a recording or a RecordingError
// naming the line; any other exception, crash or hang is a finding, and so is a sample read
// again from the text (the samples left where they are) that differs from the one held.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_input.h"
#include "host/recording/csv_recording.h"
#include "host/recording/recording_error.h"

using namespace PendrelHost;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const std::string text(RhythFuzz::AsText(data, size));
    const auto source = MemoryBytes(text, "fuzz.csv");
    const Recording recording = ReadCsvRecording(*source);
    const Recording stored = ReadCsvRecording(MemoryBytes(text, "fuzz.csv"), SampleHolding::kInFiles);
    for (std::size_t record = 0; record < recording.RecordCount(); ++record) {
      for (std::size_t channel = 0; channel < recording.ChannelCount(); ++channel) {
        const auto held = recording.Samples(record, channel), read = stored.Samples(record, channel);
        RhythFuzz::Touch(held);
        if (read.size() != held.size() || std::memcmp(read.data(), held.data(), held.size_bytes()) != 0)
          std::abort();
      }
    }
  } catch (const RecordingError&) {
  }
  return 0;
}
