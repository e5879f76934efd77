// A limit told is one the settings dialog takes back as holding every beat the limit holds: a
// low limit told is at most the limit, a high one at least, once typed back (the number over
// the field's factor), within a step of its fourth significant digit, never with an exponent.
// From mouse intervals to long pauses, form factors small and large.
#include "analysis/engine/limit_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using Rhyth::LimitSide;

double TypedBack(const std::string& text, double factor) {
  return std::strtod(text.c_str(), nullptr) / factor;
}

TEST(LimitText, AToldLimitTypedBackHoldsTheLimitWithinAStepOfFourDigits) {
  for (const double factor : {1000.0, 1.0}) {
    for (const double magnitude : {0.0001, 0.05, 0.1, 0.6, 1.0, 9.9, 60.0}) {
      for (int i = 0; i < 400; ++i) {
        // Values between the decimals, and a hair either side of them.
        const double near = magnitude * (1 + i / 400.0);
        for (const double limit : {near * (1 + 1e-7 / 3), std::nextafter(near, 0.0), near + 1e-15 * near}) {
          SCOPED_TRACE(testing::Message() << limit << " x " << factor);
          const double shown = limit * factor;
          const double step = std::pow(10.0, std::floor(std::log10(shown)) - 3);
          const std::string low = Rhyth::LimitText(limit, factor, LimitSide::kLow);
          const std::string high = Rhyth::LimitText(limit, factor, LimitSide::kHigh);
          EXPECT_LE(TypedBack(low, factor), limit) << low;
          EXPECT_GE(TypedBack(high, factor), limit) << high;
          EXPECT_GT(TypedBack(low, factor) * factor, shown - 2 * step) << low;
          EXPECT_LT(TypedBack(high, factor) * factor, shown + 2 * step) << high;
          EXPECT_EQ((low + high).find('e'), std::string::npos) << low << " " << high;
        }
      }
    }
  }
}

// A limit typed with four digits or fewer reads as typed; one with more, rounded outward on
// each side, a whole number typed whole.
TEST(LimitText, ALimitTypedReadsAsTypedWithinFourDigits) {
  const struct {
    const char* typed;
    double factor;
    const char *low, *high;
  } cases[] = {
      {"800", 1000, "800", "800"},          {"652.7", 1000, "652.7", "652.7"},
      {"0.5", 1000, "0.5", "0.5"},          {"60000", 1000, "60000", "60000"},
      {"12345", 1000, "12345", "12345"},    {"652.75", 1000, "652.7", "652.8"},
      {"1234.56789", 1000, "1234", "1235"}, {"1.5", 1, "1.5", "1.5"},
      {"0.05824", 1, "0.05824", "0.05824"}, {"9.87654321", 1, "9.876", "9.877"},
      {"0", 1, "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const double limit = TypedBack(c.typed, c.factor);
    EXPECT_EQ(Rhyth::LimitText(limit, c.factor, LimitSide::kLow), c.low);
    EXPECT_EQ(Rhyth::LimitText(limit, c.factor, LimitSide::kHigh), c.high);
  }
}

}  // namespace
