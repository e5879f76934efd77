// Prints a recording file as the host reads it, for the independent format checks of the Python
// scripts beside it: the rate, then for each record a line of its start time and tick count and
// one line of samples per channel ("nan" for a missing sample); the reading notes go to the
// standard error, one a line.
#include <cstdio>
#include <exception>

#include "host/recording/recording_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: recording_reference_driver RECORDING\n", stderr);
    return 2;
  }
  try {
    const PendrelHost::Recording recording = PendrelHost::LoadRecordingFile(argv[1]);
    for (const std::string& note : recording.ReadingNotes()) std::fprintf(stderr, "%s\n", note.c_str());
    std::printf("%.17g\n", recording.SampleRate());
    for (std::size_t record = 0; record < recording.RecordCount(); ++record) {
      std::printf("record %.17g %lld\n", recording.RecordStartTime(record),
                  static_cast<long long>(recording.TickCount(record)));
      for (std::size_t channel = 0; channel < recording.ChannelCount(); ++channel) {
        std::printf("%s:", recording.Channel(channel).title.c_str());
        for (const float sample : recording.Samples(record, channel)) std::printf(" %.9g", double(sample));
        std::printf("\n");
      }
    }
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
