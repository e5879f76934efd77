// Recordings in comma-separated text: a header row whose first column is `time_s`, followed by
// one column per channel, then one row per sample. A column named `<title>_<unit>` with a known
// unit (`MLII_mV`) gives the channel's title and unit. Times must increase on a regular grid;
// the first time is the record's start; rows faster than the host's limit are filtered and
// decimated, saying so in a reading note. A `nan` sample is missing; so is a value that no sample
// can be (not finite, or beyond its unit's limit, sample_limit.h), and a reading note says how
// many there were and where the first stood. Files are read a stretch of rows at a time, by several workers at once (csv_row_pass.h); a line of
// names wider than a recording can hold is refused before its columns are kept. A file opened
// by its path leaves its samples in the file, read again when they are asked for
// (csv_stored_signal.h): what it holds is where every 128th row lies, 8 bytes, not 4 bytes a
// sample and channel. Text read from memory keeps its samples as float32.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "host/recording/byte_source.h"
#include "host/recording/csv_row_pass.h"
#include "host/recording/recording.h"
#include "host/recording/stored_samples.h"

namespace PendrelHost {

// Throws RecordingError naming the file (and the line, for a bad row) and the reason.
Recording LoadCsvRecording(const std::filesystem::path& path);

// The same, from text already read; `name` stands for the file in messages.
Recording ParseCsvRecording(std::string_view text, std::string_view name);

// The same, from any source of bytes, the samples held in memory. `reading` says how many
// workers read the rows (csv_row_pass.h): what is read is the same whatever it says.
Recording ReadCsvRecording(ByteSource& source, const CsvReading& reading = {});

// The same; with SampleHolding::kInFiles the recording keeps the source and reads its samples
// from it when asked for (bytes in memory must outlive it), holding only where every 128th row
// lies; rows faster than the host's limit are read whole then, to be filtered and decimated.
Recording ReadCsvRecording(std::unique_ptr<ByteSource> file, SampleHolding holding,
                           const CsvReading& reading = {});

}  // namespace PendrelHost
