// The header of an EDF or BDF file, and of their EDF+ and BDF+ forms: a fixed part (version,
// patient, recording, start, sizes, the number of data records, their duration and the number of
// signals) and one part per signal (label, transducer, physical dimension and range, digital
// range, prefiltering, samples per data record), every number written as ASCII text. The data
// records that follow hold each signal's samples in turn, 16-bit (EDF) or 24-bit (BDF)
// two's complement, low byte first. The header is checked as it is read, so that a reader
// that trusts it never reads past the file's end. Plain data, owned by whoever read it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/recording/byte_source.h"

namespace PendrelHost {

struct EdfSignalHeader {
  std::string label;  // without the padding blanks, as the other texts
  std::string transducer;
  std::string physicalDimension;
  double physicalMinimum = 0.0;
  double physicalMaximum = 0.0;
  double digitalMinimum = 0.0;
  double digitalMaximum = 0.0;
  std::string prefiltering;
  int64_t samplesPerRecord = 0;
  // Where the signal's samples start within a data record, in bytes.
  uint64_t offsetInRecord = 0;

  // The physical value of a digital sample: the digital range maps onto the physical range.
  double Gain() const;
  double Offset() const;
  // The EDF+ and BDF+ signal that holds annotations and the data records' times.
  bool IsAnnotations() const;
};

struct EdfHeader {
  int bytesPerSample = 2;      // 2 in EDF, 3 in BDF
  bool plus = false;           // EDF+ or BDF+
  bool discontinuous = false;  // EDF+D or BDF+D: the data records' times say where they lie
  std::string patient;
  std::string recording;
  // Local clock time without a zone, in seconds since 1970-01-01 00:00, when the header gives one.
  std::optional<double> startDateTime;
  uint64_t headerBytes = 0;
  uint64_t records = 0;
  double recordDuration = 0.0;  // seconds
  uint64_t recordBytes = 0;
  std::vector<EdfSignalHeader> signals;
};

// Whether the bytes open as an EDF or BDF file does (its version field).
bool IsEdfVersion(std::string_view firstBytes);

// Throws RecordingError "NAME: cannot be read as a recording: REASON" for a file whose header
// does not hold together, whose data records the file does not hold or holds at another size than
// the header makes them, or that holds no signals.
EdfHeader ReadEdfHeader(ByteSource& file);

}  // namespace PendrelHost
