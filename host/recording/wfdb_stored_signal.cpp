#include "host/recording/wfdb_stored_signal.h"

#include <algorithm>
#include <vector>

namespace PendrelHost {

bool WfdbReadsAnywhere(const WfdbFormat& format) { return format.number != 8; }

WfdbSignalFile::WfdbSignalFile(std::unique_ptr<ByteSource> file, const WfdbFormat& format,
                               uint64_t byteOffset, std::size_t signalCount)
    : m_file(std::move(file)),
      m_format(format),
      m_byteOffset(byteOffset),
      m_signalCount(signalCount) {}

std::size_t WfdbSignalFile::ReadSignal(std::size_t signal, int64_t start,
                                       std::span<int64_t> samples) const {
  if (samples.empty()) return 0;
  const uint64_t perGroup = uint64_t(m_format.samplesPerGroup);
  const uint64_t first = uint64_t(start) * m_signalCount + signal;
  const uint64_t last = first + (samples.size() - 1) * m_signalCount;
  const uint64_t firstGroup = first / perGroup;
  const uint64_t groups = last / perGroup + 1 - firstGroup;
  std::vector<char> bytes(groups * uint64_t(m_format.bytesPerGroup));
  const std::size_t read =
      m_file.ReadAt(m_byteOffset + firstGroup * uint64_t(m_format.bytesPerGroup), bytes);
  std::vector<int64_t> decoded(groups * perGroup);
  WfdbSampleDecoder decoder(m_format, {});
  const std::size_t count = decoder.Decode(
      std::span(reinterpret_cast<const unsigned char*>(bytes.data()), read), decoded);
  std::size_t at = std::size_t(first - firstGroup * perGroup);
  std::size_t held = 0;
  for (; held < samples.size() && at < count; ++held, at += m_signalCount)
    samples[held] = decoded[at];
  return held;
}

void WfdbStoredSignal::Read(int64_t start, std::span<float> values) const {
  const std::size_t stretch =
      std::max<std::size_t>(1, kStoredSamplesPerStretch / m_file->SignalCount());
  std::vector<int64_t> samples(std::min(stretch, values.size()));
  for (std::size_t done = 0; done < values.size();) {
    const std::size_t wanted = std::min(samples.size(), values.size() - done);
    const std::size_t held =
        m_file->ReadSignal(m_signal, start + int64_t(done), std::span(samples).first(wanted));
    for (std::size_t i = 0; i < held; ++i)
      values[done + i] = WfdbPhysical(m_spec, m_file->Format(), samples[i]);
    // A file cut short since it was loaded holds no signal past its end.
    std::fill(values.begin() + std::ptrdiff_t(done + held),
              values.begin() + std::ptrdiff_t(done + wanted),
              std::numeric_limits<float>::quiet_NaN());
    done += wanted;
  }
}

}  // namespace PendrelHost
