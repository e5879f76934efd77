// Recordings in EDF and BDF, and in their EDF+ and BDF+ forms, read by the host's own reader:
// every signal becomes a channel in physical units, at the rate of the file's fastest signal
// (brought within the host's limits) with the slower ones interpolated to it and named in a
// reading note. Annotation signals hold no samples and are not channels; the BDF Status signal
// (trigger and status bits, not a measurement) is left out, named in a note. The data records
// of an EDF+D or BDF+D file that follow one another without a pause form one record of the
// recording each, starting when its first data record does.
#pragma once

#include <filesystem>

#include "host/recording/byte_source.h"
#include "host/recording/recording.h"

namespace PendrelHost {

// Throws RecordingError naming the file and the reason.
Recording LoadEdfRecording(const std::filesystem::path& path);

// The same from any source of bytes.
Recording ReadEdfRecording(ByteSource& file);

}  // namespace PendrelHost
