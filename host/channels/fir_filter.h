// Applying a centred FIR filter to a stretch of samples.
#pragma once

#include <cstddef>

#include "host/channels/fir_taps.h"

namespace PendrelHost {

// output[i] for i in [0, count); input[i] is the sample under output[i], and input must be
// readable from input[-reach] to input[count - 1 + reach]. The buffers do not overlap.
//
// Each output is one float sum formed in this order: the centre's product; then, four pairs of
// taps at a time in the order of `pairs`, the sum of their four products (c_k times the term
// x[i+k] +- x[i-k], added in order) is added; then each pair left over adds its product. So an
// output is the same to the bit whatever the processor, wherever it lies in `output` and
// however long the stretch.
void ApplyFir(const FirTaps& taps, const float* input, float* output, std::size_t count);

// The instruction sets the filter is built for. ApplyFir above takes the widest that the
// processor has; each gives the same outputs to the bit.
enum class FirInstructions { kSse2, kAvx2, kAvx512 };
bool ProcessorHas(FirInstructions instructions);
void ApplyFir(FirInstructions instructions, const FirTaps& taps, const float* input,
              float* output, std::size_t count);

}  // namespace PendrelHost
