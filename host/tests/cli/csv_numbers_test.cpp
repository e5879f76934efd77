// The numbers of the command line's CSV: a time is written whole, with its six decimals,
// however many digits its whole part has; a value that is no number is an empty cell.
#include "host/cli/csv_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(CsvNumbers, ATimeIsWrittenWholeHoweverLong) {
  const double times[] = {0.0, 0.25, -0.25, 3600.5, 1e15 + 0.125, 1e57, -1e300,
                          std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
  for (const double time : times) {
    SCOPED_TRACE(time);
    std::vector<char> expected(512);
    std::snprintf(expected.data(), expected.size(), "%.6f", time);
    std::string line = "0,";
    PendrelHost::AppendTime(line, time);
    EXPECT_EQ(line, "0," + std::string(expected.data()));
  }
  for (const double none : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    std::string line = "0,";
    PendrelHost::AppendTime(line, none);
    EXPECT_EQ(line, "0,");
  }
}

}  // namespace
