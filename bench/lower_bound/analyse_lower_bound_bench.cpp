// What analysing a recording cannot take less than, as a whole process: a one-signal MIT/WFDB
// record (format 212 or 16) read from its file in blocks, each sample converted to a float in
// physical units, one pass of a 135-tap FIR low-pass filter, and an envelope: the absolute value
// of the filtered signal, sample by sample, into a block as the detection's stages keep theirs. No detection, no
// analysis: pendrel_analyse_bench runs this beside `pendrel analyse` on the same record and
// prints the ratio of their times. Prints the samples, the wall time of the work and its
// nanoseconds a sample, and a sum of one envelope value a block (so the work cannot be left out).
//
//   build/release/bin/analyse_lower_bound_bench RECORD.hea
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kTaps = 135;
constexpr std::size_t kBlockSamples = std::size_t(1) << 16;

// The signal line of a one-signal header: its file, format, gain and baseline.
struct SignalSpec {
  std::filesystem::path file;
  int format = 0;
  double gain = 200.0;
  double baseline = 0.0;
};

bool ReadSpec(const std::filesystem::path& header, SignalSpec& spec) {
  std::ifstream in(header);
  std::string recordLine, signalLine;
  if (!std::getline(in, recordLine) || !std::getline(in, signalLine)) return false;
  std::istringstream words(signalLine);
  std::string file, gain;
  if (!(words >> file >> spec.format)) return false;
  spec.file = header.parent_path() / file;
  if (words >> gain) {
    spec.gain = std::stod(gain);  // "200(0)/mV": the gain, then the baseline in parentheses
    const std::size_t open = gain.find('(');
    if (open != std::string::npos) spec.baseline = std::stod(gain.substr(open + 1));
  }
  return spec.format == 212 || spec.format == 16;
}

// A Hamming-windowed sinc low-pass at a fifth of the Nyquist frequency: what the taps are does
// not change the cost, only their count does.
std::vector<float> LowPassTaps() {
  std::vector<float> taps(kTaps);
  const double cutoff = 0.1, middle = double(kTaps - 1) / 2;
  for (std::size_t k = 0; k < kTaps; ++k) {
    const double t = double(k) - middle;
    const double sinc = t == 0 ? 2 * cutoff : std::sin(2 * M_PI * cutoff * t) / (M_PI * t);
    taps[k] = float(sinc * (0.54 - 0.46 * std::cos(2 * M_PI * double(k) / double(kTaps - 1))));
  }
  return taps;
}

// Decodes `bytes` of the signal file into ADC values; returns the bytes used (whole frames).
// `adc` holds room for a block.
std::size_t Decode(int format, const unsigned char* bytes, std::size_t size, int* adc,
                   std::size_t& count) {
  if (format == 16) {
    count = size / 2;
    for (std::size_t i = 0; i < count; ++i) adc[i] = int16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return count * 2;
  }
  const std::size_t frames = size / 3;
  for (std::size_t f = 0; f < frames; ++f) {
    const unsigned char* frame = bytes + 3 * f;
    const int first = frame[0] | (frame[1] & 0x0F) << 8;
    const int second = frame[2] | (frame[1] & 0xF0) << 4;
    adc[2 * f] = first >= 2048 ? first - 4096 : first;
    adc[2 * f + 1] = second >= 2048 ? second - 4096 : second;
  }
  count = frames * 2;
  return frames * 3;
}

// The filter over the block after its history, a tap at a time over the whole block: the loop
// over samples is the inner one, which the compiler vectorises.
void LowPass(const std::vector<float>& taps, const float* input, float* output, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) output[i] = 0.0f;
  for (std::size_t k = 0; k < kTaps; ++k) {
    const float tap = taps[k];
    const float* from = input + k;
    for (std::size_t i = 0; i < count; ++i) output[i] += tap * from[i];
  }
}

}  // namespace

int main(int argc, char** argv) {
  SignalSpec spec;
  if (argc != 2 || !ReadSpec(argv[1], spec)) {
    std::fprintf(stderr, "usage: analyse_lower_bound_bench RECORD.hea (one signal, format 212 or 16)\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const int file = open(spec.file.c_str(), O_RDONLY);
  if (file < 0) {
    std::perror(spec.file.c_str());
    return 1;
  }
  const std::vector<float> taps = LowPassTaps();
  // A block's bytes in the record's format, and the few of an unfinished frame kept before them.
  const std::size_t blockBytes = spec.format == 16 ? kBlockSamples * 2 : kBlockSamples * 3 / 2;
  std::vector<unsigned char> bytes(blockBytes);
  std::vector<int> adc(kBlockSamples);
  // The filter's input: the last kTaps - 1 samples of the block before, then the block.
  std::vector<float> input(kTaps - 1 + kBlockSamples, 0.0f), output(kBlockSamples);
  std::size_t held = 0;  // bytes of an unfinished frame kept from the last read
  uint64_t samples = 0;
  double envelope = 0.0;
  const double gain = 1.0 / spec.gain;
  for (;;) {
    const ssize_t got = read(file, bytes.data() + held, bytes.size() - held);
    if (got <= 0) break;
    const std::size_t size = held + std::size_t(got);
    std::size_t count = 0;
    const std::size_t used = Decode(spec.format, bytes.data(), size, adc.data(), count);
    held = size - used;
    for (std::size_t i = 0; i < held; ++i) bytes[i] = bytes[used + i];
    float* const block = input.data() + kTaps - 1;
    for (std::size_t i = 0; i < count; ++i) block[i] = float((adc[i] - spec.baseline) * gain);
    LowPass(taps, input.data(), output.data(), count);
    for (std::size_t i = 0; i < count; ++i) output[i] = std::fabs(output[i]);
    // One value of each block's envelope is summed: enough that none of it can be left out.
    if (count > 0) envelope += output[count / 2];
    std::copy(block + count - (kTaps - 1), block + count, input.data());
    samples += count;
  }
  close(file);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%llu samples  %.3f s  %.2f ns/sample  envelope sum %.6g\n",
              static_cast<unsigned long long>(samples), seconds, seconds / double(samples) * 1e9,
              envelope);
  return 0;
}
