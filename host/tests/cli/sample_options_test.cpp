// The sample's seed, as an option or a script line gives it: a whole number that 64 bits hold;
// anything else is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/cli/sample_options.h"
#include "host/recording/synthetic_ecg.h"

namespace {

TEST(SampleOptions, TheSeedIsAWholeNumberOf64Bits) {
  const struct {
    const char* text;
    std::optional<uint64_t> seed;
  } cases[] = {
      {"4", 4},    {"18446744073709551615", UINT64_MAX}, {"0", 0},    {"-5", {}},
      {"2.5", {}}, {"18446744073709551616", {}},         {"1e3", {}}, {"nan", {}},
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
