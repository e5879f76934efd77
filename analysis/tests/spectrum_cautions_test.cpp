// The cautions on the spectral figures, at the edges of their rules: a span of about ten
// periods of a band's low edge (more than 5 minutes for VLF from 0 Hz), the intervals' mean
// Nyquist frequency below or within a band, and more than a fifth of the beats found left out.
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

TEST(SpectrumCautions, ABandNeedsTenPeriodsOfItsLowEdgeAndVlfMoreThanFiveMinutes) {
  const char* const vlf = "VLF (more than 5 minutes)";
  const char* const lf = "LF (ten periods of its low edge, 250 s at 0.04 Hz)";
  const char* const hf = "HF (ten periods of its low edge, 66.67 s at 0.15 Hz)";
  // Beats a second apart: n intervals span n - 1 seconds.
  const struct {
    std::size_t beats;
    std::vector<const char*> named, notNamed;
  } cases[] = {
      {66, {vlf, lf, hf}, {}},   // 65 s
      {68, {vlf, lf}, {hf}},     // 67 s
      {250, {vlf, lf}, {hf}},    // 249 s
      {252, {vlf}, {lf, hf}},    // 251 s
      {301, {vlf}, {lf, hf}},    // 300 s
      {302, {}, {vlf, lf, hf}},  // 301 s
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
  }
}

TEST(SpectrumCautions, BandsAboveTheMeanNyquistFrequencyAreUndefinedOrUnreliable) {
  const struct {
    const char* name;
    std::size_t beats, keep;
    double rr;
    const char* undefined;  // the line's start; none when no band is undefined
    const char* partly;     // the band within which the mean Nyquist frequency lies
  } cases[] = {
      {"a slow rhythm", 400, 1, 1.25, nullptr, "within HF (0.15 to 0.45 Hz)"},
      {"one interval in four", 400, 4, 1.0, "HF Power is undefined", "within LF (0.04 to 0.15 Hz)"},
      {"one in thirty", 400, 30, 1.0, "LF Power and HF Power are undefined",
       "within VLF (0 to 0.04 Hz)"},
      {"every interval", 400, 1, 1.0, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Cautions cautions = CautionsOf(c.beats, c.rr, c.keep);
    EXPECT_EQ(TimesSaid(cautions.all, "undefined"), c.undefined ? 1 : 0) << cautions.all;
    if (c.undefined) {
      EXPECT_THAT(cautions.all, HasSubstr(c.undefined));
    }
    EXPECT_EQ(TimesSaid(cautions.all, "within "), c.partly ? 1 : 0) << cautions.all;
    if (c.partly) {
      EXPECT_THAT(cautions.all, HasSubstr(c.partly));
    }
  }
}

TEST(SpectrumCautions, MoreThanAFifthLeftOutIsCautionedWithTheCounts) {
  const struct {
    std::size_t leftOut;  // each leftOut-th beat, from the fifth; 0 for none
    const char* entered;
    bool cautioned;
  } cases[] = {
      {0, "500 of the 500 beats found entered the analysis", false},
      {5, "400 of the 500 beats found entered the analysis", false},  // a fifth
      {4, "375 of the 500 beats found entered the analysis", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leftOut);
    const Cautions cautions = CautionsOf(500, 1.0, [&](std::size_t i) {
      return c.leftOut == 0 || i % c.leftOut != c.leftOut - 1;
    });
    EXPECT_EQ(cautions.entered, c.entered);
    EXPECT_EQ(TimesSaid(cautions.all, "caution: " + std::string(c.entered) +
                                          "; with more than a fifth left out, the gaps"),
              c.cautioned ? 1 : 0)
        << cautions.all;
    EXPECT_EQ(TimesSaid(cautions.all, "left out"), c.cautioned ? 1 : 0) << cautions.all;
  }
}

}  // namespace
