// Where the fiducial enumerator marks complexes of one form whose two main waves are of about
// the same size, so that which is the larger changes from beat to beat: a notched complex of two
// peaks, and wide biphasic complexes either way round. Every complex of the form is marked on
// the same wave, whatever the size of its waves in that beat, wherever in the record, among
// complexes of another form or alone, over a short run and a long one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "analysis/detection/fiducial_enumerator.h"
#include "analysis/tests/beat_recording.h"

namespace RhythTest::ComplexMarksTest {
namespace {

using Rhyth::FiducialEvent;

// A wave of a complex: a Gaussian bump of a height (mV, below 0 pointing down) and a width
// (standard deviation, ticks), `offset` ticks after the complex's first wave.
struct Wave {
  LONG offset;
  double height;
  double width;
};

void AddWave(std::vector<float>& samples, LONG at, const Wave& wave, double scale) {
  const LONG reach = LONG(6.0 * wave.width);
  for (LONG t = std::max<LONG>(at - reach, 0); t < std::min<LONG>(at + reach, LONG(samples.size()));
       ++t) {
    const double x = double(t - at) / wave.width;
    samples[std::size_t(t)] += float(scale * wave.height * std::exp(-0.5 * x * x));
  }
}

// The first wave's height over the second's, drawn afresh for each complex on either side of
// two thirds, where the first large deflection of a complex changes from one wave to the other.
class Ratios {
 public:
  explicit Ratios(unsigned seed) : m_state(seed) {}
  double Next() {
    m_state = m_state * 1103515245u + 12345u;
    return 0.55 + 0.25 * double((m_state >> 8) % 1000u) / 999.0;
  }

 private:
  unsigned m_state;
};

struct Form {
  const char* name;
  Wave first;   // its height is the largest the ratio gives it
  Wave second;
};

const Form kForms[] = {
    // Two peaks of a bundle-branch block's broad R wave, 40 ms apart.
    {"notched", {0, 0.8, 8.0}, {40, 1.0, 8.0}},
    // The two halves of a wide ventricular complex, 60 ms apart.
    {"biphasic up then down", {0, 0.8, 12.0}, {60, -1.0, 12.0}},
    {"biphasic down then up", {0, -0.8, 12.0}, {60, 1.0, 12.0}},
};

struct Case {
  const Form* form;
  std::size_t beats;
  LONG firstAt;      // tick of the first complex's first wave
  double scale;      // of every wave
  bool amongNarrow;  // every other complex is a narrow one of another form
  unsigned seed;
};

TEST(ComplexMarks, EveryComplexOfAFormIsMarkedOnTheSameWave) {
  std::vector<Case> cases;
  unsigned seed = 7;
  for (const Form& form : kForms) {
    for (const std::size_t beats : {12u, 150u}) {
      for (const LONG firstAt : {120, 2345}) {
        for (const double scale : {0.3, 2.5}) {
          for (const bool amongNarrow : {false, true}) {
            cases.push_back({&form, beats, firstAt, scale, amongNarrow, seed++});
          }
        }
      }
    }
  }
  constexpr LONG kInterval = 700;  // ticks between complexes
  const Wave narrow{0, 1.2, 5.0};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.form->name << ", " << c.beats << " beats from "
                                    << c.firstAt << ", scale " << c.scale
                                    << (c.amongNarrow ? ", among narrow complexes" : ""));
    const std::size_t count = c.amongNarrow ? 2 * c.beats : c.beats;
    std::vector<float> samples(std::size_t(c.firstAt + LONG(count) * kInterval + 500), 0.0f);
    for (std::size_t t = 0; t < samples.size(); ++t) {
      samples[t] = float(0.05 * std::sin(double(t) / 600.0));
    }
    std::vector<LONG> formAt, references;
    Ratios ratios(c.seed);
    for (std::size_t k = 0; k < count; ++k) {
      const LONG at = c.firstAt + LONG(k) * kInterval;
      if (c.amongNarrow && k % 2 == 1) {
        AddWave(samples, at, narrow, c.scale);
        references.push_back(at);
        continue;
      }
      // The first complex's first wave stands clearly above two thirds of the second's.
      const double ratio = formAt.empty() ? 0.8 : ratios.Next();
      Wave first = c.form->first;
      first.height = std::copysign(ratio * std::abs(c.form->second.height), first.height);
      AddWave(samples, at, first, c.scale);
      AddWave(samples, at + c.form->second.offset, c.form->second, c.scale);
      formAt.push_back(at);
      references.push_back(at + c.form->second.offset / 2);
    }
    BeatRecording recording;
    // The reference events lie between the waves, where a peak detector's envelope peaks.
    for (LONG& tick : references) tick -= kReferenceLag;
    recording.Use(samples, references);
    const std::vector<FiducialEvent> beats = ReadBeats(recording.MakeEnumerator().Get());
    ASSERT_EQ(beats.size(), count);
    // The complexes marked elsewhere than on their first wave, as (complex, ticks off).
    std::vector<std::pair<std::size_t, LONG>> elsewhere;
    for (std::size_t k = 0, i = 0; k < count; ++k) {
      if (c.amongNarrow && k % 2 == 1) continue;
      if (beats[k].position != formAt[i]) elsewhere.emplace_back(i, beats[k].position - formAt[i]);
      ++i;
    }
    if (!elsewhere.empty()) {
      ADD_FAILURE() << elsewhere.size() << " of " << formAt.size()
                    << " marked elsewhere, the first at complex " << elsewhere.front().first
                    << ", " << elsewhere.front().second << " ticks off";
    }
  }
}


// Two forms alike enough that the complexes of one may resemble the other's shape clearly: an R
// wave over an S wave 60 ms later (the record's first form, four beats in five), and a small R
// wave before a deep S wave, marked on its S wave. The second form's first complexes have the
// smallest R waves and resemble the first form's shape only loosely; its later ones, with R waves
// half as tall again, resemble it clearly, but their own form's shape far more closely. Every
// complex of either form is marked on the wave its form is: none is taken for the shape that
// more beats have shown.
TEST(ComplexMarks, EachOfTwoAlikeFormsKeepsItsOwnWave) {
  const Wave firstR{0, 1.0, 14.0}, firstS{60, -0.7, 14.0};
  const Wave secondS{60, -1.0, 14.0};
  constexpr LONG kInterval = 700;
  constexpr std::size_t kComplexes = 80;
  for (const LONG firstAt : {120, 150000}) {
    SCOPED_TRACE(testing::Message() << "from tick " << firstAt);
    std::vector<float> samples(std::size_t(firstAt + LONG(kComplexes) * kInterval + 500), 0.0f);
    unsigned state = 11;
    for (std::size_t t = 0; t < samples.size(); ++t) {
      state = state * 1103515245u + 12345u;
      const double noise = 0.01 * (double((state >> 8) % 1000u) / 500.0 - 1.0);
      samples[t] = float(0.05 * std::sin(double(t) / 600.0) + noise);
    }
    std::vector<LONG> references, expected;
    std::size_t seconds = 0;
    for (std::size_t k = 0; k < kComplexes; ++k) {
      const LONG at = firstAt + LONG(k) * kInterval;
      const bool second = k % 5 == 4;
      const Wave secondR{0, seconds++ < 4 ? 0.3 : 0.45, 14.0};
      if (!second) --seconds;
      AddWave(samples, at, second ? secondR : firstR, 1.0);
      AddWave(samples, at + secondS.offset, second ? secondS : firstS, 1.0);
      references.push_back(at + 30 - kReferenceLag);
      expected.push_back(second ? at + secondS.offset : at);
    }
    BeatRecording recording;
    recording.Use(samples, references);
    const std::vector<FiducialEvent> beats = ReadBeats(recording.MakeEnumerator().Get());
    ASSERT_EQ(beats.size(), kComplexes);
    std::vector<std::pair<std::size_t, LONG>> elsewhere;
    for (std::size_t k = 0; k < kComplexes; ++k) {
      const LONG off = beats[k].position - expected[k];
      if (std::abs(off) > 2) elsewhere.emplace_back(k, off);
    }
    if (!elsewhere.empty()) {
      ADD_FAILURE() << elsewhere.size() << " of " << kComplexes
                    << " marked elsewhere than their form's wave, the first complex "
                    << elsewhere.front().first << ", " << elsewhere.front().second << " ticks off";
    }
  }
}

}  // namespace
}  // namespace RhythTest::ComplexMarksTest
