// Recordings in GDF, read by Debian's libbiosig after the host has checked their headers
// (biosig_file_check.h): other files never reach the library. The recording takes the rate of
// the file's fastest signal, as the host's own readers put a file, with a note naming the signals
// put on it; samples are in physical units. Every signal is read whole when the file is opened:
// the library reads right only from a file's first data record on.
#pragma once

#include <filesystem>

#include "host/recording/recording.h"

namespace PendrelHost {

// Throws RecordingError naming the file and the reason.
Recording LoadBiosigRecording(const std::filesystem::path& path);

// Whatever libbiosig reads, without the host's checks: only for files known to be sound, as
// when tests hold the host's own readers against the library.
Recording LoadBiosigRecordingUnchecked(const std::filesystem::path& path);

}  // namespace PendrelHost
