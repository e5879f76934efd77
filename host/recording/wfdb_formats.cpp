#include "host/recording/wfdb_formats.h"

#include <algorithm>
#include <array>

namespace PendrelHost {

namespace {

// The most negative value of a sample of `bits` bits.
constexpr int64_t Lowest(int bits) { return -(int64_t(1) << (bits - 1)); }

const std::array<WfdbFormat, 10> kFormats = {{
    {8, 1, 1, {0, 0, 0, 0}, std::nullopt},  // 8-bit first differences
    {16, 1, 2, {0, 0, 0, 0}, Lowest(16)},   // 16-bit two's complement, low byte first
    {24, 1, 3, {0, 0, 0, 0}, Lowest(24)},   // 24-bit two's complement, low byte first
    {32, 1, 4, {0, 0, 0, 0}, Lowest(32)},   // 32-bit two's complement, low byte first
    {61, 1, 2, {0, 0, 0, 0}, Lowest(16)},   // 16-bit two's complement, high byte first
    {80, 1, 1, {0, 0, 0, 0}, Lowest(8)},    // 8-bit offset binary
    {160, 1, 2, {0, 0, 0, 0}, Lowest(16)},  // 16-bit offset binary, low byte first
    {212, 2, 3, {0, 0, 1, 0}, Lowest(12)},  // two 12-bit samples in three bytes
    {310, 3, 4, {0, 0, 1, 1}, Lowest(10)},  // three 10-bit samples in two 16-bit words
    {311, 3, 4, {0, 0, 1, 2}, Lowest(10)},  // three 10-bit samples in one 32-bit word
}};

// The two's-complement value of the low `bits` bits of `raw`.
constexpr int64_t Signed(uint32_t raw, int bits) {
  const uint32_t sign = 1u << (bits - 1);
  raw &= (sign << 1) - 1;
  return static_cast<int64_t>(raw ^ sign) - static_cast<int64_t>(sign);
}

uint32_t Word16(const unsigned char* bytes) { return bytes[0] | uint32_t(bytes[1]) << 8; }

uint32_t Word24(const unsigned char* bytes) {
  return bytes[0] | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16;
}

uint32_t Word32(const unsigned char* bytes) {
  return bytes[0] | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// The samples of one group (or of a cut last group: the bytes it lacks read as 0 and the
// samples they touch are not used).
inline void DecodeGroup(int format, const unsigned char* bytes, int64_t* samples) {
  switch (format) {
    case 16:
      samples[0] = Signed(Word16(bytes), 16);
      break;
    case 24:
      samples[0] = Signed(Word24(bytes), 24);
      break;
    case 32:
      samples[0] = int32_t(Word32(bytes));
      break;
    case 61:
      samples[0] = Signed(uint32_t(bytes[0]) << 8 | bytes[1], 16);
      break;
    case 80:
      samples[0] = int64_t(bytes[0]) - 128;
      break;
    case 160:
      samples[0] = int64_t(Word16(bytes)) - 32768;
      break;
    case 212:
      samples[0] = Signed(bytes[0] | uint32_t(bytes[1] & 0x0F) << 8, 12);
      samples[1] = Signed(uint32_t(bytes[1] & 0xF0) << 4 | bytes[2], 12);
      break;
    case 310: {
      const uint32_t first = Word16(bytes), second = Word16(bytes + 2);
      samples[0] = Signed(first >> 1, 10);
      samples[1] = Signed(second >> 1, 10);
      samples[2] = Signed((first >> 11) | (second >> 11) << 5, 10);
      break;
    }
    case 311: {
      const uint32_t word = Word32(bytes);
      samples[0] = Signed(word, 10);
      samples[1] = Signed(word >> 10, 10);
      samples[2] = Signed(word >> 20, 10);
      break;
    }
  }
}

// Whole groups of one format: the format is known at compile time, so that the loop holds the
// arithmetic of that format alone.
template <int kFormat, std::size_t kGroupBytes, std::size_t kGroupSamples>
void DecodeGroupsOf(const unsigned char* bytes, std::size_t groups, int64_t* samples) {
  for (std::size_t group = 0; group < groups; ++group) {
    DecodeGroup(kFormat, bytes + group * kGroupBytes, samples + group * kGroupSamples);
  }
}

void DecodeGroups(int format, const unsigned char* bytes, std::size_t groups, int64_t* samples) {
  switch (format) {
    case 16:
      return DecodeGroupsOf<16, 2, 1>(bytes, groups, samples);
    case 24:
      return DecodeGroupsOf<24, 3, 1>(bytes, groups, samples);
    case 32:
      return DecodeGroupsOf<32, 4, 1>(bytes, groups, samples);
    case 61:
      return DecodeGroupsOf<61, 2, 1>(bytes, groups, samples);
    case 80:
      return DecodeGroupsOf<80, 1, 1>(bytes, groups, samples);
    case 160:
      return DecodeGroupsOf<160, 2, 1>(bytes, groups, samples);
    case 212:
      return DecodeGroupsOf<212, 3, 2>(bytes, groups, samples);
    case 310:
      return DecodeGroupsOf<310, 4, 3>(bytes, groups, samples);
    case 311:
      return DecodeGroupsOf<311, 4, 3>(bytes, groups, samples);
  }
}

}  // namespace

const WfdbFormat* FindWfdbFormat(int number) {
  const auto found =
      std::find_if(kFormats.begin(), kFormats.end(),
                   [number](const WfdbFormat& format) { return format.number == number; });
  return found == kFormats.end() ? nullptr : &*found;
}

uint64_t WfdbSamplesIn(const WfdbFormat& format, uint64_t bytes) {
  const uint64_t groups = bytes / uint64_t(format.bytesPerGroup);
  return groups * uint64_t(format.samplesPerGroup) +
         uint64_t(format.samplesInCutGroup[bytes % uint64_t(format.bytesPerGroup)]);
}

uint64_t WfdbFewestBytesFor(const WfdbFormat& format, uint64_t samples) {
  const uint64_t groups = samples / uint64_t(format.samplesPerGroup);
  const int left = int(samples % uint64_t(format.samplesPerGroup));
  // The shortest cut of a group that holds the samples left; when no cut does (two samples of
  // format 310 need both words), the loop ends at the whole group.
  int cut = 0;
  while (left > 0 && cut < format.bytesPerGroup && format.samplesInCutGroup[cut] < left) ++cut;
  return groups * uint64_t(format.bytesPerGroup) + uint64_t(cut);
}

uint64_t WfdbMostBytesFor(const WfdbFormat& format, uint64_t samples) {
  const uint64_t perGroup = uint64_t(format.samplesPerGroup);
  return (samples + perGroup - 1) / perGroup * uint64_t(format.bytesPerGroup);
}

WfdbSampleDecoder::WfdbSampleDecoder(const WfdbFormat& format, std::vector<int64_t> initialValues)
    : m_format(format), m_values(std::move(initialValues)) {
  if (m_values.empty()) m_values.push_back(0);
}

std::size_t WfdbSampleDecoder::Decode(std::span<const unsigned char> bytes,
                                      std::span<int64_t> samples) {
  if (m_format.number == 8) return DecodeDifferences(bytes, samples);
  const std::size_t groupBytes = std::size_t(m_format.bytesPerGroup);
  const std::size_t groupSamples = std::size_t(m_format.samplesPerGroup);
  const std::size_t groups = bytes.size() / groupBytes;
  DecodeGroups(m_format.number, bytes.data(), groups, samples.data());
  int64_t* out = samples.data() + groups * groupSamples;
  const std::size_t cut = bytes.size() % groupBytes;
  const std::size_t cutSamples = std::size_t(m_format.samplesInCutGroup[cut]);
  if (cutSamples > 0) {
    unsigned char last[4] = {};
    std::copy_n(bytes.data() + groups * groupBytes, cut, last);
    int64_t decoded[3] = {};
    DecodeGroup(m_format.number, last, decoded);
    out = std::copy_n(decoded, cutSamples, out);
  }
  return std::size_t(out - samples.data());
}

// Each byte is the signed difference from the same signal's previous sample.
std::size_t WfdbSampleDecoder::DecodeDifferences(std::span<const unsigned char> bytes,
                                                 std::span<int64_t> samples) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    int64_t& value = m_values[m_nextSignal];
    value += static_cast<signed char>(bytes[i]);
    samples[i] = value;
    if (++m_nextSignal == m_values.size()) m_nextSignal = 0;
  }
  return bytes.size();
}

namespace {

// Groups summed in 32 bits at a time: a byte's sum over them stays below 2^32.
constexpr std::size_t kGroupsPerRun = std::size_t{1} << 16;

// A group's first sample is its first byte and the low half of its second as 12 bits, negative
// when bit 3 of the second byte is set; its second sample the third byte and the high half.
// Built twice, for processors with AVX2 and for any other: the sums are integers either way.
__attribute__((target_clones("avx2", "default")))
void SumRun(const unsigned char* bytes, std::size_t groups, Format212Sums& sums) {
  uint32_t low0 = 0, low2 = 0, nibble0 = 0, nibble1 = 0, negative0 = 0, negative1 = 0, invalid = 0;
  for (std::size_t g = 0; g < groups; ++g) {
    const uint32_t b0 = bytes[3 * g], b1 = bytes[3 * g + 1], b2 = bytes[3 * g + 2];
    low0 += b0;
    low2 += b2;
    nibble0 += b1 & 15;
    nibble1 += b1 >> 4;
    negative0 += (b1 >> 3) & 1;
    negative1 += b1 >> 7;
    // -2048 is 0x800: a zero byte beside a half byte of 8.
    invalid += uint32_t(b0 == 0 && (b1 & 15) == 8) + uint32_t(b2 == 0 && (b1 >> 4) == 8);
  }
  sums.first += int64_t(low0) + 256 * int64_t(nibble0) - 4096 * int64_t(negative0);
  sums.second += int64_t(low2) + 256 * int64_t(nibble1) - 4096 * int64_t(negative1);
  sums.invalid += invalid;
}

}  // namespace

Format212Sums SumFormat212(std::span<const unsigned char> bytes) {
  Format212Sums sums;
  const std::size_t groups = bytes.size() / 3;
  for (std::size_t from = 0; from < groups; from += kGroupsPerRun) {
    const std::size_t count = std::min(kGroupsPerRun, groups - from);
    const uint64_t before = sums.invalid;
    SumRun(bytes.data() + 3 * from, count, sums);
    if (before > 0 || sums.invalid == before) continue;
    // The first invalid sample, looked for only where there is one.
    for (std::size_t g = from; g < from + count; ++g) {
      const unsigned char* group = bytes.data() + 3 * g;
      if (group[0] == 0 && (group[1] & 15) == 8) {
        sums.firstInvalid = 2 * g;
        break;
      }
      if (group[2] == 0 && (group[1] >> 4) == 8) {
        sums.firstInvalid = 2 * g + 1;
        break;
      }
    }
  }
  return sums;
}

}  // namespace PendrelHost
