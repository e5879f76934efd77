// An EDF or BDF file (EDF+ and BDF+ too) read by the host's own reader, signals of other rates
// brought to the recording's. Whatever the header says, the reader must not read past the bytes,
// hang, or allocate beyond what the file can hold; a file it cannot read ends in a
// RecordingError.
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "host/recording/edf_recording.h"
#include "host/recording/recording_error.h"

using namespace PendrelHost;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    // Read from the bytes as they are asked for, which stay for as long as the recording.
    const Recording recording = ReadEdfRecording(
        MemoryBytes(RhythFuzz::AsText(data, size), "fuzz.edf"), SampleHolding::kInFiles);
    for (std::size_t record = 0; record < recording.RecordCount(); ++record) {
      for (std::size_t channel = 0; channel < recording.ChannelCount(); ++channel) {
        RhythFuzz::Touch(recording.Samples(record, channel));
      }
    }
  } catch (const RecordingError&) {
  }
  return 0;
}
