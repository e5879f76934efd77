// The cautions on the spectral figures, at the edges of their rules: a span of about ten
// periods of a band's low edge (more than 5 minutes for VLF from 0 Hz), the highest frequency
// the intervals show below or within a band, and intervals that cover less than four fifths or
// less than half of the span of their beats. Each line names what it concerns and what is
// formed from it, no more.
#include "analysis/engine/spectrum_cautions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/settings/change_flags.h"
#include "analysis/tests/beat_list_source.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// How many times `what` stands in `text`.
int TimesSaid(const std::string& text, const std::string& what) {
  int times = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++times;
  }
  return times;
}

// Beats `rr` seconds apart, every one of them found; those `enters` takes (by their index)
// enter the analysis, the others are left out as the classifier leaves out an unusable beat.
struct Cautions {
  std::vector<std::string> lines;
  std::string all;  // the lines, each ended
  std::string entered;
};

template <class Enters>
Cautions CautionsOf(std::size_t beats, double rr, Enters enters) {
  std::vector<Rhyth::FiducialEvent> events = RhythTest::BeatsWithIntervals(std::vector(beats, rr));
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (!enters(i)) events[i].flags = Rhyth::kBeatRRUsable;
  }
  auto source = RhythTest::BeatListSource::Create();
  source->AddRecord(events);
  auto* settings = new Rhyth::Settings;
  settings->AddRef();
  settings->analysis.region = {0, 0, kRecordEndOffset, 0};
  Rhyth::AnalysisEngine engine;
  engine.AnalyseRange(Rhyth::kChangeEverything, source.Get(), *settings, RhythTest::kBeatChannel);
  Cautions cautions{Rhyth::SpectrumCautions(engine, settings->spectrum), "",
                    Rhyth::EnteredBeatsText(engine)};
  for (const std::string& line : cautions.lines) cautions.all += line + "\n";
  settings->Release();
  return cautions;
}

// Each `keep`-th beat from the first enters.
Cautions CautionsOf(std::size_t beats, double rr, std::size_t keep = 1) {
  return CautionsOf(beats, rr, [keep](std::size_t i) { return i % keep == 0; });
}

// What a line says is unreliable or undefined besides the band powers: the shares formed from
// Total alone when only VLF is in question (Total less VLF, which the normalised units divide
// by, does not hold it), the normalised units and LF/HF too when LF or HF is.
const char* const kFromTotal = ", and the percentage shares formed from Total, are unreliable";
const char* const kFromAll =
    ", and the shares, normalised units and LF/HF formed from them, are unreliable";

TEST(SpectrumCautions, ABandNeedsTenPeriodsOfItsLowEdgeAndVlfMoreThanFiveMinutes) {
  const char* const vlf = "VLF (more than 5 minutes)";
  const char* const lf = "LF (ten periods of its low edge, 250 s at 0.04 Hz)";
  const char* const hf = "HF (ten periods of its low edge, 66.67 s at 0.15 Hz)";
  // Beats a second apart: n intervals span n - 1 seconds.
  const struct {
    std::size_t beats;
    std::vector<const char*> named, notNamed;
    std::string unreliable;  // the end of the line
  } cases[] = {
      {66, {vlf, lf, hf}, {}, "VLF Power, LF Power, HF Power and Total Power" + std::string(kFromAll)},
      {68, {vlf, lf}, {hf}, "VLF Power, LF Power and Total Power" + std::string(kFromAll)},
      {250, {vlf, lf}, {hf}, "VLF Power, LF Power and Total Power" + std::string(kFromAll)},
      {252, {vlf}, {lf, hf}, "VLF Power and Total Power" + std::string(kFromTotal)},
      {301, {vlf}, {lf, hf}, "VLF Power and Total Power" + std::string(kFromTotal)},
      {302, {}, {vlf, lf, hf}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.beats);
    const Cautions cautions = CautionsOf(c.beats, 1.0);
    ASSERT_EQ(cautions.lines.size(), c.named.empty() ? 0u : 1u) << cautions.all;
    for (const char* band : c.named) EXPECT_THAT(cautions.all, HasSubstr(band));
    for (const char* band : c.notNamed) EXPECT_THAT(cautions.all, Not(HasSubstr(band)));
    if (c.named.empty()) continue;
    EXPECT_THAT(cautions.lines[0],
                HasSubstr("caution: the beats analysed span " + std::to_string(c.beats - 1) +
                          " s, too short for "));
    EXPECT_THAT(cautions.lines[0], testing::EndsWith(", so " + c.unreliable));
  }
}

// Intervals of 1 s show up to 0.5 Hz, above all of HF (0.15 to 0.45 Hz); of 1.25 s up to 0.4 Hz
// (a sixth of HF above it); of 2 s up to 0.25 Hz (two thirds of HF above); of 6 s up to
// 0.0833 Hz (61 % of LF above).
TEST(SpectrumCautions, BandsAboveTheHighestFrequencyShownAreUndefinedOrUnreliable) {
  const struct {
    double rr;
    const char* undefined;  // the line's start; none when no band is undefined
    const char* partly;     // the share of the band above that frequency
    const char* unreliable;
  } cases[] = {
      {1.0, nullptr, nullptr, nullptr},
      {1.1, nullptr, nullptr, nullptr},  // 0.4545 Hz: all of HF shown
      {1.25, nullptr, "16.67 % of HF (0.15 to 0.45 Hz) lies above it",
       "HF Power and Total Power, and the shares"},
      {2.0,
       "HF Power and Total Power are undefined, and so are the shares, normalised units and "
       "LF/HF formed from them: the 400 intervals analysed, 2 s long typically (their median), "
       "show frequencies up to 0.25 Hz, half the inverse of that, and less than half of HF "
       "(0.15 to 0.45 Hz) lies below it",
       nullptr, nullptr},
      {6.0, "LF Power, HF Power and Total Power are undefined", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rr);
    const Cautions cautions = CautionsOf(400, c.rr);
    EXPECT_EQ(TimesSaid(cautions.all, "undefined"), c.undefined ? 1 : 0) << cautions.all;
    if (c.undefined) {
      EXPECT_THAT(cautions.lines[0], testing::StartsWith(c.undefined));
    }
    EXPECT_EQ(TimesSaid(cautions.all, "lies above it"), c.partly ? 1 : 0) << cautions.all;
    if (c.partly) {
      EXPECT_THAT(cautions.all, HasSubstr(std::string(c.partly) + ", so " + c.unreliable));
    }
  }
}

// The intervals cover the span of their beats but where beats were left out; beats left out
// before the first beat analysed or after the last leave no gap. 500 beats 1 s apart.
TEST(SpectrumCautions, GapsAreCautionedBelowFourFifthsAndLeaveNoPowerBelowHalf) {
  const struct {
    const char* name;
    bool (*enters)(std::size_t);
    const char* covered;  // "N intervals analysed cover X %" when cautioned or undefined
    bool undefined;
  } cases[] = {
      {"every beat", [](std::size_t) { return true; }, nullptr, false},
      {"the first 100 and the last 50 left out",
       [](std::size_t i) { return i >= 100 && i < 450; }, nullptr, false},
      {"every fifth left out: 399 s of 498", [](std::size_t i) { return i % 5 != 4; }, nullptr,
       false},
      {"every fourth left out: 374 s of 498", [](std::size_t i) { return i % 4 != 3; },
       "the 375 intervals analysed cover 75.1 % of the 498 s from the first beat analysed to the "
       "last; with the gaps between them, VLF Power, LF Power, HF Power and Total Power, and "
       "the shares, normalised units and LF/HF formed from them, are unreliable",
       false},
      {"every second left out: 249 s of 498", [](std::size_t i) { return i % 2 == 0; },
       "the 250 intervals analysed cover 50 % of the 498 s", false},
      {"two in three left out: 166 s of 498", [](std::size_t i) { return i % 3 == 0; },
       "VLF Power, LF Power, HF Power and Total Power are undefined, and so are the shares, "
       "normalised units and LF/HF formed from them: the 167 intervals analysed cover 33.33 % "
       "of the 498 s from the first beat analysed to the last, less than half, too little for "
       "band powers",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Cautions cautions = CautionsOf(500, 1.0, c.enters);
    if (!c.covered) {
      EXPECT_EQ(cautions.lines.size(), 0u) << cautions.all;
      continue;
    }
    ASSERT_EQ(cautions.lines.size(), 1u) << cautions.all;
    EXPECT_THAT(cautions.lines[0], HasSubstr(c.covered));
    EXPECT_EQ(cautions.lines[0].rfind("caution: ", 0) == 0, !c.undefined) << cautions.all;
  }
}

// A long span reads in whole seconds, never with an exponent: one that rounds up to 10000 s too.
TEST(SpectrumCautions, ALongSpanReadsInWholeSeconds) {
  const struct {
    std::size_t beats;
    double rr;  // s
    const char* span;
  } cases[] = {{12000, 1.0, "11998 s"}, {10001, 0.99996, "10000 s"}, {10001, 0.99994, "9999 s"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.span);
    const Cautions cautions = CautionsOf(c.beats, c.rr, [](std::size_t i) { return i % 4 != 3; });
    ASSERT_EQ(cautions.lines.size(), 1u) << cautions.all;
    EXPECT_THAT(cautions.lines[0],
                HasSubstr(" of the " + std::string(c.span) + " from the first beat analysed"));
  }
}

// Intervals of 2 s over 198 s: HF undefined (and with it Total, its shares, the normalised
// units and LF/HF), the span too short for VLF and LF, which alone are then unreliable.
TEST(SpectrumCautions, WhatIsUndefinedIsNotCalledUnreliable) {
  const Cautions cautions = CautionsOf(100, 2.0);
  ASSERT_EQ(cautions.lines.size(), 2u) << cautions.all;
  EXPECT_THAT(cautions.lines[0], testing::StartsWith("HF Power and Total Power are undefined"));
  EXPECT_THAT(cautions.lines[1], testing::EndsWith(", so VLF Power and LF Power are unreliable"));
}

}  // namespace
