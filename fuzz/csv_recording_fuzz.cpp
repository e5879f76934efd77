// A CSV recording read as a stream. The reader must end with a recording or a RecordingError
// naming the line; any other exception, crash or hang is a finding, and so is a sample read
// again from the text (the samples left where they are) that differs from the one held, or a
// reading by several workers in short stretches that differs from one by one worker in one
// stretch (another sample, note or message).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_input.h"
#include "host/recording/csv_recording.h"
#include "host/recording/recording_error.h"

using namespace PendrelHost;

namespace {

// The samples and notes of a recording, or the message it was refused with.
std::string Outcome(const std::string& text, SampleHolding holding, const CsvReading& reading) {
  try {
    const Recording recording = ReadCsvRecording(MemoryBytes(text, "fuzz.csv"), holding, reading);
    std::string outcome;
    for (const std::string& note : recording.ReadingNotes()) outcome += note + "\n";
    for (std::size_t record = 0; record < recording.RecordCount(); ++record) {
      for (std::size_t channel = 0; channel < recording.ChannelCount(); ++channel) {
        const auto samples = recording.Samples(record, channel);
        RhythFuzz::Touch(samples);
        outcome.append(reinterpret_cast<const char*>(samples.data()), samples.size_bytes());
      }
    }
    return outcome;
  } catch (const RecordingError& error) {
    return std::string("refused: ") + error.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(RhythFuzz::AsText(data, size));
  const std::string held = Outcome(text, SampleHolding::kInMemory, {1, uint64_t(1) << 30});
  if (Outcome(text, SampleHolding::kInFiles, {1, uint64_t(1) << 30}) != held) std::abort();
  if (Outcome(text, SampleHolding::kInFiles, {3, 5}) != held) std::abort();
  return 0;
}
