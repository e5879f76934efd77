// Times told to a person never carry an exponent: to the digits asked for, the shortest exact
// form, or the decimals a sample rate gives, at every size from a microsecond to centuries.
#include "core/seconds_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(SecondsText, ToSignificantDigitsAPlainDecimalNeverCoarserThanTheSecond) {
  const struct {
    double seconds;
    int digits;
    const char* text;
  } cases[] = {
      {296.94, 4, "296.9 s"},     {57.674, 4, "57.67 s"},        {9999.5, 4, "10000 s"},
      {9999.96, 4, "10000 s"},    {86400.4, 4, "86400 s"},       {1234567.8, 6, "1234568 s"},
      {1e6, 6, "1000000 s"},      {0.99996, 4, "1 s"},           {1.5e-5, 4, "0.000015 s"},
      {1e-7, 2, "0.0000001 s"},   {0.0033333, 2, "0.0033 s"},    {120, 2, "120 s"},
      {-1.25e4, 4, "-12500 s"},   {0, 4, "0 s"},                 {-0.0, 4, "0 s"},
      {3.15576e9, 4, "3155760000 s"},
      {std::nan(""), 4, "nan s"}, {-std::numeric_limits<double>::infinity(), 4, "-inf s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Quor::SecondsText(c.seconds, c.digits), c.text) << c.seconds;
  }
}

TEST(SecondsText, ShortestExactIsAPlainDecimal) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {12.5, "12.5 s"},           {1e6, "1000000 s"},       {1e-5, "0.00001 s"},
      {1234567.891, "1234567.891 s"}, {-3e9, "-3000000000 s"}, {0, "0 s"},
      {std::numeric_limits<double>::infinity(), "inf s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Quor::SecondsText(c.seconds), c.text) << c.seconds;
  }
  // The largest double is written whole, every digit of it.
  const std::string largest = Quor::SecondsText(std::numeric_limits<double>::max());
  EXPECT_EQ(largest.size(), 309u + 2u);
  EXPECT_EQ(largest.find('e'), std::string::npos);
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
    EXPECT_EQ(Quor::SampleSecondsText(c.seconds, c.rate), c.text) << c.seconds;
  }
}

// Two neighbouring samples never read alike, at the start of a recording and a day into it,
// at the rates recordings come in.
TEST(SampleSeconds, NeighbouringSamplesReadApart) {
  for (const double rate : {100.0, 128.0, 250.0, 360.0, 500.0, 1000.0, 2000.0}) {
    for (const long long first : {0LL, 86400LL * 2000 + 7}) {
      for (long long tick = first; tick < first + 50; ++tick) {
        EXPECT_NE(Quor::SampleSecondsText(double(tick) / rate, rate),
                  Quor::SampleSecondsText(double(tick + 1) / rate, rate))
            << rate << " Hz, tick " << tick;
      }
    }
  }
}

}  // namespace
