// The numbers of the command line's CSV: a time is written whole, with its six decimals,
// however many digits its whole part has; a value that is no number is an empty cell. And the
// time of a sample told to a person: to the decimals its sample rate gives.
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

TEST(SampleSeconds, ATimeTakesTheDecimalsItsSampleRateGives) {
  const struct {
    double seconds, rate;
    const char* text;
  } cases[] = {
      {650000.0 / 360, 360, "1805.556 s"}, {1795, 360, "1795 s"},  {0, 360, "0 s"},
      {0.25, 200, "0.25 s"},             {1e9 + 0.25, 200, "1000000000.25 s"},
      {3600.5, 1000, "3600.5 s"},        {3.0 / 2000, 2000, "0.0015 s"}, {10.0 / 3, 30, "3.33 s"},
      {7, 0.5, "7 s"},                   {-1e-12, 1000, "0 s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PendrelHost::SampleSecondsText(c.seconds, c.rate), c.text) << c.seconds;
  }
}

// Two neighbouring samples never read alike, at the start of a recording and a day into it,
// at the rates recordings come in.
TEST(SampleSeconds, NeighbouringSamplesReadApart) {
  for (const double rate : {100.0, 128.0, 250.0, 360.0, 500.0, 1000.0, 2000.0}) {
    for (const long long first : {0LL, 86400LL * 2000 + 7}) {
      for (long long tick = first; tick < first + 50; ++tick) {
        EXPECT_NE(PendrelHost::SampleSecondsText(double(tick) / rate, rate),
                  PendrelHost::SampleSecondsText(double(tick + 1) / rate, rate))
            << rate << " Hz, tick " << tick;
      }
    }
  }
}

}  // namespace
