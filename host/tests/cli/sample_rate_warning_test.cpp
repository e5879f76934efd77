// `pendrel analyse` of a recording sampled more slowly than the chosen preset needs: the
// analysis runs, and one line on standard error names the rate the preset needs.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/tests/cli/pendrel_process.h"

namespace CliTest {
namespace {

const std::vector<std::string> kMouseSample = {"analyse",       "--preset",     "mouse",
                                               "--heart-rate",  "600",          "--qrs-duration",
                                               "0.01",          "--duration",   "10"};

std::vector<std::string> At(const char* rate) {
  std::vector<std::string> words = kMouseSample;
  words.insert(words.end(), {"--sample-rate", rate, "--csv"});
  return words;
}

TEST(SampleRateWarning, OneLineNamesTheRateThePresetNeeds) {
  const ProcessResult slow = RunPendrel(At("250"));
  ASSERT_EQ(slow.status, 0) << slow.err;
  EXPECT_EQ(slow.err,
            "pendrel: The recording is sampled at 250 Hz, but the Mouse preset needs 500 Hz or "
            "more: some beats may be missed.\n");
  EXPECT_EQ(ParseMeasurementCsv(slow.out).size(), 27u);

  const ProcessResult fast = RunPendrel(At("500"));
  ASSERT_EQ(fast.status, 0) << fast.err;
  EXPECT_EQ(fast.err, "");
}

}  // namespace
}  // namespace CliTest
