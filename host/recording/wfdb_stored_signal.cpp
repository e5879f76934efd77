/*
 * Reads one signal of an interleaved WFDB signal file a stretch at a time. WfdbStoredSignal::Read
 * splits a request into stretches, and WfdbSignalFile::ReadSignal reads only the byte groups
 * covering a stretch, decodes them and takes every m_signalCount-th sample. WfdbPhysicalScale
 * turns each sample into physical units, from a table worked out once when the format's values are
 * few. Samples past the file's end become NaN.
 */
#include "host/recording/wfdb_stored_signal.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace PendrelHost {

namespace {

// The most values a format may have for WfdbPhysicalScale to keep a table of them: 12 bits.
constexpr int64_t kMostTabledValues = int64_t{1} << 12;

}  // namespace

bool WfdbReadsAnywhere(const WfdbFormat& format) { return format.number != 8; }

WfdbPhysicalScale::WfdbPhysicalScale(const WfdbSignal& spec, const WfdbFormat& format)
    : m_spec(spec), m_format(format) {
  // Formats that keep an invalid value keep their lowest there: their values are
  // [lowest, -lowest).
  if (!format.invalidSample || -2 * *format.invalidSample > kMostTabledValues) return;
  // Example: an invalid value of -2048 gives a table of 4096 entries, where entry i holds the
  // value -2048 + i.
  m_lowest = *format.invalidSample;
  m_table.resize(std::size_t(-2 * m_lowest));
  for (std::size_t i = 0; i < m_table.size(); ++i) {
    m_table[i] = WfdbPhysical(spec, format, m_lowest + int64_t(i));
  }
}

WfdbSignalFile::WfdbSignalFile(std::unique_ptr<ByteSource> file, const WfdbFormat& format,
                               uint64_t byteOffset, std::size_t signalCount)
    : m_file(std::move(file)),
      m_format(format),
      m_byteOffset(byteOffset),
      m_signalCount(signalCount) {}

std::size_t WfdbSignalFile::ReadSignal(std::size_t signal, const WfdbPhysicalScale& scale,
                                       int64_t start, std::span<float> values) const {
  if (values.empty()) return 0;
  const uint64_t perGroup = uint64_t(m_format.samplesPerGroup);
  // Samples are interleaved frame by frame. Example: 2 signals, signal 1, start 3, 4 values, 2
  // samples per group gives first 7, last 13, firstGroup 3, groups 4, and at 1.
  const uint64_t first = uint64_t(start) * m_signalCount + signal;
  const uint64_t last = first + (values.size() - 1) * m_signalCount;
  const uint64_t firstGroup = first / perGroup;
  const uint64_t groups = last / perGroup + 1 - firstGroup;
  // Left unset: the file's bytes and their samples fill them.
  const std::size_t byteCount = std::size_t(groups * uint64_t(m_format.bytesPerGroup));
  const std::unique_ptr<char[]> bytes(new char[byteCount]);
  const std::size_t read = m_file.ReadAt(
      m_byteOffset + firstGroup * uint64_t(m_format.bytesPerGroup), std::span(bytes.get(), byteCount));
  const std::unique_ptr<int64_t[]> decoded(new int64_t[groups * perGroup]);
  // A fresh decoder for each call carries no state from earlier bytes.
  WfdbSampleDecoder decoder(m_format, {});
  const std::size_t count = decoder.Decode(
      std::span(reinterpret_cast<const unsigned char*>(bytes.get()), read),
      std::span(decoded.get(), groups * perGroup));
  const std::size_t at = std::size_t(first - firstGroup * perGroup);
  // Ceiling division counts this signal's samples among those decoded from `at` on. Example: count
  // 5, at 1, 2 signals gives 2 (indices 1 and 3).
  const std::size_t held =
      at < count ? std::min(values.size(), (count - at + m_signalCount - 1) / m_signalCount) : 0;
  for (std::size_t i = 0; i < held; ++i) values[i] = scale(decoded[at + i * m_signalCount]);
  return held;
}

void WfdbStoredSignal::Read(int64_t start, std::span<float> values) const {
  // Frames per stretch, so that one stretch spans about kStoredSamplesPerStretch interleaved
  // samples across all the file's signals.
  const std::size_t stretch =
      std::max<std::size_t>(1, kStoredSamplesPerStretch / m_file->SignalCount());
  for (std::size_t done = 0; done < values.size();) {
    const std::span<float> wanted = values.subspan(done, std::min(stretch, values.size() - done));
    const std::size_t held = m_file->ReadSignal(m_signal, m_scale, start + int64_t(done), wanted);
    // A file cut short since it was loaded holds no signal past its end.
    std::fill(wanted.begin() + std::ptrdiff_t(held), wanted.end(),
              std::numeric_limits<float>::quiet_NaN());
    done += wanted.size();
  }
}

}  // namespace PendrelHost
