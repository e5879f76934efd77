#include "analysis/engine/fourier_transform.h"

#include <cmath>
#include <utility>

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

FourierTransform::FourierTransform(std::size_t count)
    : m_count(count), m_turnCos(count / 2, 1.0), m_turnSin(count / 2, 0.0) {
  // Each turn from the cosines of the first quarter turn, taken directly (no error carried from
  // one to the next): sin x = cos(π/2 - x) and cos x = -cos(π - x). Two values have the one turn
  // e^0, and no quarter turn to take the others from.
  if (count < 4) return;
  const std::size_t half = count / 2, quarter = count / 4;
  std::vector<double> quarterCos(quarter + 1);
  for (std::size_t j = 0; j <= quarter; ++j) {
    quarterCos[j] = std::cos(kTwoPi * double(j) / double(count));
  }
  for (std::size_t j = 0; j < half; ++j) {
    const bool first = j <= quarter;
    m_turnCos[j] = first ? quarterCos[j] : -quarterCos[half - j];
    m_turnSin[j] = first ? quarterCos[quarter - j] : quarterCos[j - quarter];
  }
}

void FourierTransform::operator()(std::complex<double>* values) const {
  const std::size_t count = m_count;
  if (count < 2) return;
  ReverseBitOrder(values, count);
  // Real and imaginary parts apart, and products written out, since the library's complex
  // product checks for infinities on every call.
  double* x = reinterpret_cast<double*>(values);
  for (std::size_t length = 2; length <= count; length <<= 1) {
    const std::size_t span = length / 2, stride = count / length;
    for (std::size_t start = 0; start < count; start += length) {
      double* a = x + 2 * start;
      double* b = x + 2 * (start + span);
      for (std::size_t j = 0; j < span; ++j) {
        const double c = m_turnCos[j * stride], s = m_turnSin[j * stride];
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
