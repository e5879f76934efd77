// The discrete Fourier transform of complex sequences of one length, a power of two, in place:
// X_k = Σ_m x_m·e^{+2πi·k·m/N}, radix 2. The turns e^{2πi·j/N} are worked out once, when the
// transform is made, for every sequence it transforms: the periodogram's sums transform one
// grid after another of the same length. Its user owns it; it keeps 8 bytes per cell of its
// length.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace Rhyth {

class FourierTransform {
 public:
  // `count` is a power of two (1 included).
  explicit FourierTransform(std::size_t count);

  // Transforms values[0 .. count).
  void operator()(std::complex<double>* values) const;

 private:
  std::size_t m_count;
  // e^{2πi·j/N} for j < N/2, real and imaginary parts apart.
  std::vector<double> m_turnCos, m_turnSin;
};

}  // namespace Rhyth
