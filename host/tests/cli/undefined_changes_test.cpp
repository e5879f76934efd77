// A plot edit that leaves the analysis without an interval: the measurements it changed print
// their undefined values as a dash, never as "nan", and a print then says there is no interval.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class UndefinedChanges : public InTempFolder {};

TEST_F(UndefinedChanges, AreDashesInTheChangeList) {
  // The sample's intervals run from about 960 to 1040 ms: a box from 1100 ms holds none.
  WriteText(File("session.txt"), "open sample --duration 30\n"
                                 "menu Rhyth|Analyse\n"
                                 "drag box left 1100\n"
                                 "print\n");
  const ProcessResult result = RunPendrel({"run", File("session.txt")});
  if (result.err.find("is a browser installed") != std::string::npos) GTEST_SKIP() << result.err;
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.out, HasSubstr("classifier box: left 800 -> 1100 ms\n"));
  EXPECT_THAT(result.out, ::testing::ContainsRegex("\n  Average RR: [0-9.]+ ms -> -\n"));
  EXPECT_THAT(result.out, ::testing::ContainsRegex("\n  CVRR: [0-9.]+ -> -\n"));
  EXPECT_THAT(result.out, Not(HasSubstr("nan")));
  EXPECT_THAT(result.err, HasSubstr("session.txt:4: no interval entered the analysis"));
}

}  // namespace
}  // namespace CliTest
