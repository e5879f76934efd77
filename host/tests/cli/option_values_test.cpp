// The values of the command line's options and script lines, read before anything runs: a number
// is a finite number, and the sample's seed a whole number that 64 bits hold; anything else is
// refused naming the option.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/cli/option_values.h"
#include "host/cli/sample_options.h"
#include "host/recording/synthetic_ecg.h"

namespace {

using PendrelHost::NumberArgument;

TEST(OptionValues, ANumberIsFinite) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"2.5", 2.5}, {"-0", -0.0}, {"1e3", 1000.0},       {"nan", {}},  {"inf", {}},
      {"-inf", {}}, {"1e999", {}}, {"2.5s", {}},         {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.value) {
      EXPECT_EQ(NumberArgument("select", c.text), *c.value);
      continue;
    }
    try {
      NumberArgument("select", c.text);
      ADD_FAILURE() << "taken";
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), "select needs a number, not '" + std::string(c.text) + "'");
    }
  }
}

TEST(OptionValues, TheSampleSeedIsAWholeNumberOf64Bits) {
  const struct {
    const char* text;
    std::optional<uint64_t> seed;
  } cases[] = {
      {"4", 4},      {"18446744073709551615", UINT64_MAX}, {"0", 0},    {"-5", {}},
      {"2.5", {}},   {"18446744073709551616", {}},         {"1e3", {}}, {"nan", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    PendrelHost::SyntheticEcgSettings sample;
    if (c.seed) {
      EXPECT_TRUE(PendrelHost::ParseSampleOption("--seed", c.text, sample));
      EXPECT_EQ(sample.seed, *c.seed);
      continue;
    }
    EXPECT_THROW(PendrelHost::ParseSampleOption("--seed", c.text, sample), std::invalid_argument);
  }
}

}  // namespace
