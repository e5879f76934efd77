// A recording kept inside a document file: its rate, start, channels, records with their
// samples and events, and the selection, in one stream.
#pragma once

#include "host/recording/recording.h"
#include "platform/win32/stream.h"

namespace PendrelHost {

// Throws DocumentFileError when the stream cannot take it all, or samples the recording left in
// a file cannot be read.
void WriteRecording(const Recording& recording, IStream* stream);
// Throws DocumentFileError for a stream that is damaged, ends early or is of a newer version.
// With SampleHolding::kInFiles the samples of closed records stay in the stream, which the
// recording keeps (through a clone of its own) and reads when they are asked for; the stream's
// bytes must then stay as they are. An open record, which may still grow, is read into memory.
Recording ReadRecording(IStream* stream, SampleHolding holding = SampleHolding::kInMemory);

}  // namespace PendrelHost
