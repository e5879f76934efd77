// The FIR filter, formed several outputs at a time in vector instructions, gives each output to
// the bit as the plain sum over its taps in the order fir_filter.h states: at the first and last
// outputs, at gaps, at any position and over any length, in every instruction set that the
// processor running the test has.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "host/channels/fir_filter.h"
#include "host/recording/seeded_random.h"

namespace PendrelHost {
namespace {

constexpr float kMissingInput = std::numeric_limits<float>::quiet_NaN();

float PairProduct(const FirTaps& taps, const FirTaps::Pair& pair, const float* under) {
  const float later = under[pair.offset], earlier = under[-pair.offset];
  return pair.weight * (taps.antisymmetric ? later - earlier : later + earlier);
}

// One output as a plain loop over the taps, in the order fir_filter.h states.
float PlainFilterOutput(const FirTaps& taps, const float* under) {
  float sum = taps.centre * under[0];
  std::size_t k = 0;
  for (; k + 4 <= taps.pairs.size(); k += 4) {
    float four = PairProduct(taps, taps.pairs[k], under);
    for (std::size_t j = 1; j < 4; ++j) four += PairProduct(taps, taps.pairs[k + j], under);
    sum += four;
  }
  for (; k < taps.pairs.size(); ++k) sum += PairProduct(taps, taps.pairs[k], under);
  return sum;
}

bool SameBitsOrBothNaN(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

TEST(FirFilter, EveryOutputIsThePlainSumToTheBit) {
  enum class Input { kNoise, kGaps, kSignedZeros };
  struct Case {
    const char* name;
    FirTaps taps;
    std::size_t count;
    std::size_t first;  // where the stretch starts in its buffers
    Input input;
  };
  const FirTaps lowpass = LowpassTaps(30.0, 1000.0);  // 67 pairs: fours and three left over
  const FirTaps hilbert = HilbertTaps(161);            // 40 pairs, odd offsets only
  const FirTaps slope = SlopeTaps(3, 1000.0);          // one pair, no four
  const FirTaps wideSlope = SlopeTaps(11, 360.0);      // five pairs: one four and one left over
  const Case cases[] = {
      {"one output", lowpass, 1, 0, Input::kNoise},
      {"fewer outputs than taps", lowpass, 5, 3, Input::kNoise},
      {"a vector short of a chunk", hilbert, 47, 0, Input::kNoise},
      {"a chunk and one", hilbert, 49, 1, Input::kNoise},
      {"a wide chunk, short of one", lowpass, 127, 0, Input::kNoise},
      {"a wide chunk and one", lowpass, 129, 2, Input::kNoise},
      {"two chunks and a few", slope, 101, 0, Input::kNoise},
      {"several chunks, elsewhere", wideSlope, 1000, 13, Input::kNoise},
      {"a long span", lowpass, 16384 + 7, 5, Input::kNoise},
      {"a long span, Hilbert", hilbert, 16384 + 7, 0, Input::kNoise},
      {"gaps at the edges, seams and within", lowpass, 3000, 0, Input::kGaps},
      {"gaps, elsewhere", hilbert, 3000, 7, Input::kGaps},
      {"signed zeros", hilbert, 500, 2, Input::kSignedZeros},
      {"signed zeros, low-pass", lowpass, 500, 0, Input::kSignedZeros},
  };
  for (const Case& c : cases) {
    const auto reach = static_cast<std::size_t>(c.taps.Reach());
    SeededRandom random(c.count + c.first);
    std::vector<float> input(c.first + c.count + 2 * reach);
    for (std::size_t i = 0; i < input.size(); ++i) {
      switch (c.input) {
        case Input::kNoise:
        case Input::kGaps: input[i] = static_cast<float>(random.Normal()); break;
        case Input::kSignedZeros: input[i] = random.Uniform() < 0.5 ? -0.0f : 0.0f; break;
      }
    }
    const std::size_t under = c.first + reach;  // the sample under the first output
    if (c.input == Input::kGaps) {
      // The first and last samples read, the samples under the first and last outputs, those
      // at the seams of chunks of outputs formed together (24, 48 and 128 outputs), and a run
      // of gap within.
      for (const std::size_t at : {std::size_t{0}, input.size() - 1, under, under + c.count - 1,
                                   under + 24, under + 47, under + 48, under + 127, under + 128}) {
        input[at] = kMissingInput;
      }
      for (std::size_t i = 1000; i < 1100; ++i) input[under + i] = kMissingInput;
    }
    for (const FirInstructions instructions :
         {FirInstructions::kSse2, FirInstructions::kAvx2, FirInstructions::kAvx512}) {
      if (!ProcessorHas(instructions)) continue;
      const std::string name = c.name + (" in set " + std::to_string(static_cast<int>(instructions)));
      std::vector<float> output(c.first + c.count, 1234.0f);
      ApplyFir(instructions, c.taps, input.data() + under, output.data() + c.first, c.count);
      for (std::size_t i = 0; i < c.count; ++i) {
        const float expected = PlainFilterOutput(c.taps, input.data() + under + i);
        ASSERT_TRUE(SameBitsOrBothNaN(output[c.first + i], expected))
            << name << " at " << i << ": " << output[c.first + i] << " against " << expected;
      }
      for (std::size_t i = 0; i < c.first; ++i) ASSERT_EQ(output[i], 1234.0f) << name;
    }
  }
}

}  // namespace
}  // namespace PendrelHost
