// Sums of weighted turns at many equally spaced frequencies at once: S(k) = Σ_i w_i·e^{2πi·k·p_i}
// for k = 0 .. K - 1, with each p_i in turns (any real; only its fraction counts). Taken
// directly they cost n·K sines and cosines; here each point is spread over a few dozen cells of
// a periodic grid by a Gaussian, the grid is transformed, and each sum is the transform's value
// divided by the Gaussian's: cost about n·64 + G·log2 G for a grid of G cells (the power of two
// at or above 4K), within about 1e-13 of Σ|w_i| of the direct sums. Two sets of real weights
// share one transform. Plain functions of the caller's arrays.
#pragma once

#include <complex>

#include "platform/win32/types.h"

namespace Rhyth {

struct WeightedTurns {
  const double* turns = nullptr;    // p_i
  const double* weights = nullptr;  // w_i; null for weights of 1
  DWORD count = 0;
};

// Fills sumsA[0 .. frequencies) and sumsB[0 .. frequencies) with the sums of a and of b.
void TrigonometricSums(const WeightedTurns& a, const WeightedTurns& b, DWORD frequencies,
                       std::complex<double>* sumsA, std::complex<double>* sumsB);

}  // namespace Rhyth
