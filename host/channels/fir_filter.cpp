#include "host/channels/fir_filter.h"

namespace PendrelHost {

namespace {

// Samples a vector: four in SSE2, which every x86-64 processor has, eight with AVX2, sixteen
// with AVX-512. The helpers below take vectors by reference, never by value, whose passing
// differs between these.
typedef float Vector4 __attribute__((vector_size(16)));
typedef float Vector8 __attribute__((vector_size(32)));
typedef float Vector16 __attribute__((vector_size(64)));

// The sample, or the vector of samples, from `first` on, which may lie at any address.
[[gnu::always_inline]] inline void Load(float& to, const float* first) { to = *first; }
template <typename Vector>
[[gnu::always_inline]] inline void Load(Vector& to, const float* first) {
  __builtin_memcpy(&to, first, sizeof to);
}

// The product of the weight and the term of one pair of taps: the later sample plus the
// earlier one, or minus it.
template <bool kAntisymmetric, typename T>
[[gnu::always_inline]] inline void Product(T& product, float weight, const T& later,
                                           const T& earlier) {
  if constexpr (kAntisymmetric) {
    product = weight * (later - earlier);
  } else {
    product = weight * (later + earlier);
  }
}

// The sums of N outputs, or of N vectors of outputs, the first under `under`: each formed in
// the same order whatever N and T, the centre's product, then the pairs four at a time (the
// four products summed first, in order), then those left over one at a time.
template <bool kAntisymmetric, typename T, std::size_t N>
[[gnu::always_inline]] inline void Sums(const FirTaps& taps, const float* under, T (&sums)[N]) {
  constexpr std::size_t kStride = sizeof(T) / sizeof(float);
#pragma GCC unroll 8
  for (std::size_t n = 0; n < N; ++n) {
    T sample;
    Load(sample, under + n * kStride);
    sums[n] = taps.centre * sample;
  }
  const std::size_t pairs = taps.pairs.size();
  std::size_t k = 0;
  for (; k + 4 <= pairs; k += 4) {
    const FirTaps::Pair* p = &taps.pairs[k];
    const float* later[4] = {under + p[0].offset, under + p[1].offset, under + p[2].offset,
                             under + p[3].offset};
    const float* earlier[4] = {under - p[0].offset, under - p[1].offset, under - p[2].offset,
                               under - p[3].offset};
#pragma GCC unroll 8
    for (std::size_t n = 0; n < N; ++n) {
      T four;
#pragma GCC unroll 4
      for (int j = 0; j < 4; ++j) {
        T a, b, product;
        Load(a, later[j] + n * kStride);
        Load(b, earlier[j] + n * kStride);
        Product<kAntisymmetric>(product, p[j].weight, a, b);
        if (j == 0) {
          four = product;
        } else {
          four += product;
        }
      }
      sums[n] += four;
    }
  }
  for (; k < pairs; ++k) {
    const FirTaps::Pair& p = taps.pairs[k];
#pragma GCC unroll 8
    for (std::size_t n = 0; n < N; ++n) {
      T a, b, product;
      Load(a, under + p.offset + n * kStride);
      Load(b, under - p.offset + n * kStride);
      Product<kAntisymmetric>(product, p.weight, a, b);
      sums[n] += product;
    }
  }
}

// Vectors of outputs formed together: their sums stay in registers while every tap is added,
// so that a tap costs two loads, an addition, a multiplication and an addition a vector, and
// the taps are read once for all of them. As many as leave room among the processor's
// registers (16 with SSE2 and AVX2, 32 with AVX-512) for the four weights and the terms.
template <typename Vector>
constexpr std::size_t kVectors = sizeof(Vector) == sizeof(Vector16) ? 8 : 6;

template <bool kAntisymmetric, typename Vector>
[[gnu::always_inline]] inline void Filter(const FirTaps& taps, const float* input, float* output,
                                          std::size_t count) {
  constexpr std::size_t kChunk = kVectors<Vector> * sizeof(Vector) / sizeof(float);
  std::size_t i = 0;
  for (; i + kChunk <= count; i += kChunk) {
    Vector sums[kVectors<Vector>];
    Sums<kAntisymmetric>(taps, input + i, sums);
    __builtin_memcpy(output + i, sums, sizeof sums);
  }
  // The last outputs, fewer than a chunk, one at a time.
  for (; i < count; ++i) {
    float sum[1];
    Sums<kAntisymmetric>(taps, input + i, sum);
    output[i] = sum[0];
  }
}

template <typename Vector>
[[gnu::always_inline]] inline void FilterIn(const FirTaps& taps, const float* input,
                                            float* output, std::size_t count) {
  if (taps.antisymmetric) {
    Filter<true, Vector>(taps, input, output, count);
  } else {
    Filter<false, Vector>(taps, input, output, count);
  }
}

// Multiplications and additions stay separate: fused (AVX-512 has the instruction) they would
// round once instead of twice, and each build would give other outputs.
__attribute__((target("avx512f"), optimize("fp-contract=off")))
void FilterInAvx512(const FirTaps& taps, const float* input, float* output, std::size_t count) {
  FilterIn<Vector16>(taps, input, output, count);
}

__attribute__((target("avx2"), optimize("fp-contract=off")))
void FilterInAvx2(const FirTaps& taps, const float* input, float* output, std::size_t count) {
  FilterIn<Vector8>(taps, input, output, count);
}

__attribute__((optimize("fp-contract=off")))
void FilterInSse2(const FirTaps& taps, const float* input, float* output, std::size_t count) {
  FilterIn<Vector4>(taps, input, output, count);
}

}  // namespace

bool ProcessorHas(FirInstructions instructions) {
  switch (instructions) {
    case FirInstructions::kSse2: return true;
    case FirInstructions::kAvx2: return __builtin_cpu_supports("avx2");
    case FirInstructions::kAvx512: return __builtin_cpu_supports("avx512f");
  }
  return false;
}

void ApplyFir(FirInstructions instructions, const FirTaps& taps, const float* input,
              float* output, std::size_t count) {
  switch (instructions) {
    case FirInstructions::kSse2: FilterInSse2(taps, input, output, count); break;
    case FirInstructions::kAvx2: FilterInAvx2(taps, input, output, count); break;
    case FirInstructions::kAvx512: FilterInAvx512(taps, input, output, count); break;
  }
}

void ApplyFir(const FirTaps& taps, const float* input, float* output, std::size_t count) {
  static const FirInstructions widest =
      ProcessorHas(FirInstructions::kAvx512) ? FirInstructions::kAvx512
      : ProcessorHas(FirInstructions::kAvx2) ? FirInstructions::kAvx2
                                              : FirInstructions::kSse2;
  ApplyFir(widest, taps, input, output, count);
}

}  // namespace PendrelHost
