// A plain decimal never carries an exponent or trailing zeros, whatever the size of the number.
#include "core/plain_decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(PlainDecimal, NeverAnExponentNorTrailingZeros) {
  const struct {
    double value;
    int decimals;  // -1: the shortest exact
    const char* text;
  } cases[] = {
      {652.75, 1, "652.8"},  {652.7, 3, "652.7"},   {1e5, 0, "100000"}, {1e-5, 7, "0.00001"},
      {-0.0004, 2, "0"},     {-12.5, 2, "-12.5"},   {2e21, 0, "2000000000000000000000"},
      {0.1, -1, "0.1"},      {1e6, -1, "1000000"},  {-3.25e-7, -1, "-0.000000325"},
      {std::nan(""), 2, "nan"}, {-std::numeric_limits<double>::infinity(), -1, "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.decimals < 0 ? Quor::PlainDecimal(c.value) : Quor::PlainDecimal(c.value, c.decimals),
              c.text)
        << c.value;
  }
}

}  // namespace
