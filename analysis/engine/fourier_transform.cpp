#include "analysis/engine/fourier_transform.h"

#include <cmath>
#include <utility>
#include <vector>

#include "analysis/engine/frequency_grid.h"

namespace Rhyth {

namespace {

// Each value moved to the place of its index's bits reversed, so that the butterflies can work
// in place.
void ReverseBitOrder(std::complex<double>* values, std::size_t count) {
  for (std::size_t i = 1, j = 0; i < count; ++i) {
    std::size_t bit = count >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(values[i], values[j]);
  }
}

}  // namespace

void FourierTransform(std::complex<double>* values, std::size_t count) {
  if (count < 2) return;
  ReverseBitOrder(values, count);
  // The turns e^{2πi·j/N}, each from its own sine and cosine: no error carried from one to the
  // next. Real and imaginary parts apart, and products written out, since the library's
  // complex product checks for infinities on every call.
  const std::size_t half = count / 2;
  std::vector<double> turnCos(half), turnSin(half);
  for (std::size_t j = 0; j < half; ++j) {
    const double angle = kTwoPi * double(j) / double(count);
    turnCos[j] = std::cos(angle);
    turnSin[j] = std::sin(angle);
  }
  double* x = reinterpret_cast<double*>(values);
  for (std::size_t length = 2; length <= count; length <<= 1) {
    const std::size_t span = length / 2, stride = count / length;
    for (std::size_t start = 0; start < count; start += length) {
      double* a = x + 2 * start;
      double* b = x + 2 * (start + span);
      for (std::size_t j = 0; j < span; ++j) {
        const double c = turnCos[j * stride], s = turnSin[j * stride];
        const double re = b[2 * j] * c - b[2 * j + 1] * s;
        const double im = b[2 * j] * s + b[2 * j + 1] * c;
        b[2 * j] = a[2 * j] - re;
        b[2 * j + 1] = a[2 * j + 1] - im;
        a[2 * j] += re;
        a[2 * j + 1] += im;
      }
    }
  }
}

}  // namespace Rhyth
