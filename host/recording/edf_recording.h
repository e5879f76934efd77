// Recordings in EDF and BDF, and in their EDF+ and BDF+ forms, read by the host's own reader:
// every signal becomes a channel in physical units, at the rate of the file's fastest signal
// (brought within the host's limits) with the slower ones interpolated to it and named in a
// reading note. Annotation signals hold no samples and are not channels; the BDF Status signal
// (trigger and status bits, not a measurement) is left out, named in a note. The data records
// of an EDF+D or BDF+D file that follow one another without a pause form one record of the
// recording each, starting when its first data record does.
//
// A signal at the recording's rate stays in the file, read a stretch at a time as it is asked
// for (edf_stored_signal.h), so that a long recording, or a channel nobody reads, costs no
// memory. Read whole when the file is opened, as they must be: signals interpolated or filtered
// to the recording's rate (each tick depends on the samples before it), and every signal of an
// EDF+D or BDF+D file (its records are known only once every data record's time is read).
#pragma once

#include <filesystem>
#include <memory>

#include "host/recording/byte_source.h"
#include "host/recording/recording.h"

namespace PendrelHost {

// Throws RecordingError naming the file and the reason.
Recording LoadEdfRecording(const std::filesystem::path& path);

// The same from any source of bytes. With SampleHolding::kInFiles the recording keeps the
// source and reads it for as long as it lives (bytes in memory must outlive it); with kInMemory
// every signal is read whole and the source may go once this returns.
Recording ReadEdfRecording(std::unique_ptr<ByteSource> file, SampleHolding holding);

}  // namespace PendrelHost
