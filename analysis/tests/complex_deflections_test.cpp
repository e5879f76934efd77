// When a slow wave is no main wave. A deflection's steepness is the largest step on its flanks
// down to half its size: a hump that falls slowly to just above half its size before dropping
// away steeply is steep, one that falls slowly to just below half first is slow. And of a deep
// wave before a taller one, too far from it for an R wave to be preferred, the deep one is the
// main wave while it is at least half as steep as the other, the taller one once it is less
// steep than that, unless a shape holds its mark on the deep one.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/detection/complex_deflections.h"

namespace RhythTest::ComplexDeflectionsTest {
namespace {

using Rhyth::Deflection;

constexpr std::size_t kWaveReach = 10;

std::optional<std::size_t> MainWaveOf(const std::vector<float>& x,
                                      std::optional<std::size_t> held = std::nullopt) {
  const std::vector<Deflection> deflections = Rhyth::FindDeflections(x, 0.0f, 0, x.size());
  EXPECT_EQ(deflections.size(), 2u);
  return Rhyth::MainWave(x, 0.0f, deflections, kWaveReach, held);
}

struct Hump {
  const char* name;
  std::vector<float> fall;  // after its peak of 1, before the drop to the level
  bool steep;
};

TEST(ComplexDeflections, AWaveIsAsSteepAsItsFlanksDownToHalfItsSize) {
  const Hump humps[] = {
      {"a drop from just above half", {0.95f, 0.9f, 0.85f, 0.8f, 0.75f, 0.7f, 0.65f, 0.6f, 0.52f}, true},
      {"a drop from just below half",
       {0.95f, 0.9f, 0.85f, 0.8f, 0.75f, 0.7f, 0.65f, 0.6f, 0.52f, 0.47f}, false},
  };
  for (const Hump& hump : humps) {
    SCOPED_TRACE(hump.name);
    std::vector<float> x(10, 0.0f);
    for (int k = 1; k <= 20; ++k) x.push_back(0.05f * float(k));  // a slow rise to its peak
    const std::size_t peak = x.size() - 1;
    x.insert(x.end(), hump.fall.begin(), hump.fall.end());
    // A narrow wave after it, as tall as a large wave needs to be beside it: the hump is the
    // main wave where it is steep, the narrow one where it is slow.
    x.insert(x.end(), {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    const std::size_t narrow = x.size();
    x.insert(x.end(), {0.9f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(MainWaveOf(x), hump.steep ? peak : narrow);
  }
}

TEST(ComplexDeflections, AWaveLessThanHalfAsSteepAsTheSteepestIsNoMainWave) {
  for (const float step : {0.53f, 0.47f}) {
    SCOPED_TRACE(testing::Message() << "the deep wave " << step << " as steep as the tall one");
    // A wave 0.9 deep whose flanks fall and rise by `step` a sample, and 30 samples after it a
    // wave 1 tall that rises and falls in one.
    std::vector<float> x(10, 0.0f);
    x.insert(x.end(), {-step, -0.9f, -step});
    x.resize(42, 0.0f);
    x.insert(x.end(), {1.0f});
    x.resize(60, 0.0f);
    EXPECT_EQ(MainWaveOf(x), step > 0.5f ? 11u : 42u);
    // A shape that holds its mark on the deep wave keeps it there.
    EXPECT_EQ(MainWaveOf(x, std::size_t(11)), 11u);
  }
}

}  // namespace
}  // namespace RhythTest::ComplexDeflectionsTest
