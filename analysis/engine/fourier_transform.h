// The discrete Fourier transform of a complex sequence whose length is a power of two, in place:
// X_k = Σ_m x_m·e^{+2πi·k·m/N}, radix 2. For the spectral density's scale, which needs the
// periodogram's sums at some hundred thousand frequencies of a day's series at once. A plain
// function of the caller's array.
#pragma once

#include <complex>
#include <cstddef>

namespace Rhyth {

// `count` is a power of two (1 included).
void FourierTransform(std::complex<double>* values, std::size_t count);

}  // namespace Rhyth
