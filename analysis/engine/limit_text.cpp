#include "analysis/engine/limit_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Rhyth {

namespace {

constexpr int kToldDigits = 4;

// `value` to `decimals` places, trailing zeros left off, never with an exponent.
std::string Decimal(double value, int decimals) {
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string decimal = text;
  if (decimal.find('.') != std::string::npos) {
    decimal.erase(decimal.find_last_not_of('0') + 1);
    if (decimal.back() == '.') decimal.pop_back();
  }
  return decimal == "-0" ? "0" : decimal;
}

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
  if (!std::isfinite(shown) || shown == 0) return Decimal(shown, 0);
  const int order = int(std::floor(std::log10(std::fabs(shown))));
  const int decimals = std::max(0, kToldDigits - 1 - order);
  const std::string exact = Decimal(shown, decimals);
  if (ReadBack(exact, factor) == limit) return exact;
  const double unit = std::pow(10.0, order - (kToldDigits - 1));
  const double step = side == LimitSide::kLow ? -1 : 1;
  double steps = side == LimitSide::kLow ? std::floor(shown / unit) : std::ceil(shown / unit);
  // The product's rounding can leave the text a hair inside the limit: a step further holds it.
  std::string text = Decimal(steps * unit, decimals);
  while (!Holds(ReadBack(text, factor), limit, side)) {
    steps += step;
    text = Decimal(steps * unit, decimals);
  }
  return text;
}

}  // namespace Rhyth
