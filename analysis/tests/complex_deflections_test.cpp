// How steep a deflection is, and when a slow one is no main wave. A deflection's steepness is
// the largest step on its flanks down to half its size: a hump that falls slowly to just above
// or just below half its size before dropping away steeply is steep or slow by which side of
// half the drop starts. And of a deep wave before a taller one, too far from it for an R wave to
// be preferred, the deep one is the main wave while it is at least half as steep as the other,
// and the taller one once it is less steep than that.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/detection/complex_deflections.h"

namespace RhythTest::ComplexDeflectionsTest {
namespace {

using Rhyth::Deflection;

struct Hump {
  const char* name;
  std::vector<float> fall;  // after its peak of 1, before the drop to the level
  bool steep;
};

TEST(ComplexDeflections, ADeflectionIsAsSteepAsItsFlanksDownToHalfItsSize) {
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
    x.resize(x.size() + 10, 0.0f);
    const std::vector<Deflection> deflections = Rhyth::FindDeflections(x, 0.0f, 0, x.size());
    ASSERT_EQ(deflections.size(), 1u);
    EXPECT_EQ(deflections[0].index, peak);
    if (hump.steep) {
      EXPECT_GT(deflections[0].steepness, 0.4f);
    } else {
      EXPECT_LT(deflections[0].steepness, 0.1f);
    }
  }
}

TEST(ComplexDeflections, AWaveLessThanHalfAsSteepAsTheSteepestIsNoMainWave) {
  for (const float steepness : {0.53f, 0.47f}) {
    SCOPED_TRACE(testing::Message() << "the deep wave " << steepness << " as steep");
    const std::vector<Deflection> deflections = {{10, 0.9f, false, steepness},
                                                 {40, 1.0f, true, 1.0f}};
    EXPECT_EQ(Rhyth::MainWave(deflections, 10), steepness > 0.5f ? 10u : 40u);
    // A shape that holds its mark on the slow wave keeps it there.
    EXPECT_EQ(Rhyth::MainWave(deflections, 10, std::size_t(10)), 10u);
  }
}

}  // namespace
}  // namespace RhythTest::ComplexDeflectionsTest
