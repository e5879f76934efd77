/*
 * Reads one signal's samples from the shared file on demand. The constructor copies the layout and
 * scaling it needs from the header, PositionOf turns a sample index into a byte offset, and Read
 * fetches runs of whole data records and decodes only this signal's part of each.
 */
#include "host/recording/edf_stored_signal.h"

#include <algorithm>
#include <vector>

namespace PendrelHost {

namespace {

// Bytes read from the file at once: the data records of a stretch hold every other signal's
// samples too, which are read past rather than asked for a data record at a time.
constexpr uint64_t kEdfBytesPerRead = uint64_t{1} << 20;

}  // namespace

EdfStoredSignal::EdfStoredSignal(std::shared_ptr<const SharedBytes> file, const EdfHeader& header,
                                 std::size_t signal)
    : m_file(std::move(file)),
      m_dataStart(header.headerBytes),
      m_recordBytes(header.recordBytes),
      m_offsetInRecord(header.signals.at(signal).offsetInRecord),
      m_perRecord(uint64_t(header.signals[signal].samplesPerRecord)),
      m_bytesPerSample(header.bytesPerSample),
      m_gain(header.signals[signal].Gain()),
      m_offset(header.signals[signal].Offset()),
      m_count(int64_t(header.records * m_perRecord)) {}

uint64_t EdfStoredSignal::PositionOf(uint64_t sample) const {
  // The data record comes from the quotient, the place within it from the remainder: with 256
  // samples per record, 2000-byte records, offset 512 and 2 bytes, sample 300 lies at m_dataStart
  // + 2000 + 512 + 88.
  return m_dataStart + sample / m_perRecord * m_recordBytes + m_offsetInRecord +
         sample % m_perRecord * uint64_t(m_bytesPerSample);
}

void EdfStoredSignal::Read(int64_t start, std::span<float> values) const {
  // At least one data record per read, even when one record is larger than kEdfBytesPerRead.
  const uint64_t recordsPerRead = std::max<uint64_t>(1, kEdfBytesPerRead / m_recordBytes);
  std::vector<char> bytes;
  for (std::size_t done = 0; done < values.size();) {
    const uint64_t first = uint64_t(start) + done;
    // A pass stops at whichever comes first: the samples still wanted, the end of the
    // recordsPerRead-th record counted from first's, or one stretch.
    const uint64_t count = std::min<uint64_t>({values.size() - done,
                                               recordsPerRead * m_perRecord - first % m_perRecord,
                                               kStoredSamplesPerStretch});
    const uint64_t from = PositionOf(first);
    // One read spans from the first sample's first byte to the last sample's last byte, taking in
    // other signals' samples between them.
    bytes.resize(PositionOf(first + count - 1) + uint64_t(m_bytesPerSample) - from);
    m_file->ReadUnchangedAt(from, bytes);
    // The signal's part of each data record in turn.
    for (uint64_t sample = first; sample < first + count;) {
      // With 256 per record, first 300 and count 500, the parts are 212, 256 and 32.
      const uint64_t part = std::min(m_perRecord - sample % m_perRecord, first + count - sample);
      const auto* at =
          reinterpret_cast<const unsigned char*>(bytes.data()) + (PositionOf(sample) - from);
      float* out = values.data() + (sample - uint64_t(start));
      for (uint64_t i = 0; i < part; ++i) {
        out[i] = EdfPhysical(EdfDigital(at + i * uint64_t(m_bytesPerSample), m_bytesPerSample),
                             m_gain, m_offset);
      }
      sample += part;
    }
    done += std::size_t(count);
  }
}

}  // namespace PendrelHost
