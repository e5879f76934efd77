// The plot views of an analysis that follows a recording while a script samples it: a view
// opened after more was sampled shows the points that came since.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

using ::testing::HasSubstr;

class SamplingViews : public InTempFolder {};

TEST_F(SamplingViews, ShowWhatWasSampledSoFar) {
  WriteText(File("session.txt"), "open device sample --duration 90\n"
                                 "menu Rhyth|OnlineMode\n"
                                 "start sampling\n"
                                 "sample 30\n"
                                 "click tachogram 20\n"
                                 "sample 30\n"
                                 "click tachogram 45\n"
                                 "stop sampling\n");
  const ProcessResult result = RunPendrel({"run", File("session.txt")});
  if (result.err.find("is a browser installed") != std::string::npos) GTEST_SKIP() << result.err;
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr("tachogram point 20: showed beat "));
  // Some 28 intervals after half a minute: the 45th came with the second.
  EXPECT_THAT(result.out, HasSubstr("tachogram point 45: showed beat "));
}

}  // namespace
}  // namespace CliTest
