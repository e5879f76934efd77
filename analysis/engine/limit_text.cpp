#include "analysis/engine/limit_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/plain_decimal.h"

namespace Rhyth {

namespace {

constexpr int kToldDigits = 4;

// What the dialog stores for the text typed into it: the number over the field's factor.
double ReadBack(const std::string& text, double factor) {
  return std::strtod(text.c_str(), nullptr) / factor;
}

bool Holds(double told, double limit, LimitSide side) {
  return side == LimitSide::kLow ? told <= limit : told >= limit;
}

}  // namespace

std::string LimitText(double limit, double factor, LimitSide side) {
  const double shown = limit * factor;
  if (!std::isfinite(shown) || shown == 0) return Quor::PlainDecimal(shown, 0);
  const int order = int(std::floor(std::log10(std::fabs(shown))));
  const int decimals = std::max(0, kToldDigits - 1 - order);
  const std::string exact = Quor::PlainDecimal(shown, decimals);
  if (ReadBack(exact, factor) == limit) return exact;
  const double unit = std::pow(10.0, order - (kToldDigits - 1));
  const double step = side == LimitSide::kLow ? -1 : 1;
  double steps = side == LimitSide::kLow ? std::floor(shown / unit) : std::ceil(shown / unit);
  // The product's rounding can leave the text a hair inside the limit: a step further holds it.
  std::string text = Quor::PlainDecimal(steps * unit, decimals);
  while (!Holds(ReadBack(text, factor), limit, side)) {
    steps += step;
    text = Quor::PlainDecimal(steps * unit, decimals);
  }
  return text;
}

}  // namespace Rhyth
