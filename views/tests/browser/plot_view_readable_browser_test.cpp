// The six views' printable SVG read as a person reads the picture (readable_plot_views.h), at the
// smallest plot size the command line takes and at 400 by 300 and 800 by 600, on the sample's
// heart, on hearts with premature ventricular beats (some, and every other beat), with atrial
// fibrillation, on a few seconds of a restless one, and on dense clouds of a few thousand beats
// of fibrillation, most of them left out: with limits amid the intervals (normal and unused beats
// among one another, and the ectopic ones around them) and with limits beyond nearly all of them;
// with every beat classified as normal (a fast sinus rhythm too), whose limits widened to the
// beats make the box fill the data area, and with a low form factor limit whose value is wider
// than the plot's margin.
#include <gtest/gtest.h>

#include <string>

#include "host/cli/plot_output.h"
#include "host/recording/synthetic_ecg.h"
#include "views/tests/browser/readable_plot_views.h"

namespace ViewsTest {
namespace {

enum class Rhythm {
  kSinus,
  kFastSinus,
  kSomeVentricular,
  kBigeminy,
  kFibrillation,
  kFewRestless,
  kDenseFibrillation
};

struct ReadableCase {
  const char* name;
  Rhythm rhythm;
  // The classifier's RR limits, in s: 0 keeps the default ones. Limits that take in the
  // fibrillation's intervals spread the histograms over many narrow bins.
  double rrLow, rrHigh;
  unsigned fewestBeats;  // the classifier reads at least as many
  double complexityLow = 0;  // 0 keeps the default
  bool allNormal = false;    // every beat classified as normal after the analysis
};

// The dense fibrillation runs at about 110 beats a minute, intervals of 545 ms on average: limits
// of 500 to 600 ms take in a part of them, so that normal beats and the unused ones after
// ectopic beats lie among one another in the box, the ectopic ones all around.
const ReadableCase kReadableCases[] = {
    {"Sample", Rhythm::kSinus, 0, 0, 4},
    {"VentricularBeats", Rhythm::kSomeVentricular, 0, 0, 4},
    {"Bigeminy", Rhythm::kBigeminy, 0, 0, 4},
    {"Fibrillation", Rhythm::kFibrillation, 0.25, 2.5, 4},
    {"FewRestlessBeats", Rhythm::kFewRestless, 0.25, 2.5, 4},
    {"DenseFibrillationMostlyLeftOut", Rhythm::kDenseFibrillation, 0.5, 0.6, 2000},
    {"DenseFibrillationMostlyEctopic", Rhythm::kDenseFibrillation, 0, 0, 2000},
    {"FastSinusAllNormal", Rhythm::kFastSinus, 0, 0, 4, 0, true},
    {"DenseFibrillationAllNormal", Rhythm::kDenseFibrillation, 0, 0, 2000, 0, true},
    {"DenseFibrillationLowComplexityLimit", Rhythm::kDenseFibrillation, 0.3, 1.3, 2000, 0.05824}};

PendrelHost::Recording ReadableHeart(Rhythm rhythm) {
  PendrelHost::SyntheticEcgSettings heart;
  heart.duration = 120.0;
  const PendrelHost::ComplexShape ventricular{PendrelHost::ComplexForm::kVentricular, 0.14, 1.5};
  switch (rhythm) {
    case Rhythm::kSinus:
      break;
    case Rhythm::kFastSinus:
      // Every interval shorter than a second, widened limits too: the box's upper RR value
      // reaches past the data area's right edge, where the upper form factor value would go.
      heart.meanHeartRate = 90.0;
      break;
    case Rhythm::kSomeVentricular:
      heart.rhythm.ventricular.share = 0.2;
      heart.rhythm.ventricular.shapes = {ventricular};
      break;
    case Rhythm::kBigeminy:
      heart.rhythm.ventricular.share = 0.5;
      heart.rhythm.ventricular.shapes = {ventricular};
      break;
    case Rhythm::kFibrillation:
      heart.meanHeartRate = 90.0;
      heart.rhythm.fibrillation.present = true;
      heart.rhythm.fibrillation.irregularity = 0.3;
      break;
    case Rhythm::kFewRestless:
      // Four intervals, three pairs of them: a short interval axis, and an ellipse larger than
      // the few points.
      heart.duration = 5.5;
      heart.heartRateStd = 8.0;
      break;
    case Rhythm::kDenseFibrillation:
      // About 2700 beats; sampled no faster than the detection needs.
      heart.duration = 1500.0;
      heart.sampleRate = 250.0;
      heart.meanHeartRate = 110.0;
      heart.rhythm.fibrillation.present = true;
      heart.rhythm.fibrillation.irregularity = 0.3;
      break;
  }
  return PendrelHost::MakeSyntheticEcg(heart).recording;
}

class PlotViewReadable : public ReadablePlotViews,
                         public testing::WithParamInterface<ReadableCase> {};

TEST_P(PlotViewReadable, EveryViewReadsAtAnySize) {
  const ReadableCase& c = GetParam();
  Open(ReadableHeart(c.rhythm));
  AnalysisDocumentTest::AcceptSyntheticBeats(Settings());
  if (c.rrHigh > 0) {
    Settings().classifier.rrLow = c.rrLow;
    Settings().classifier.rrHigh = c.rrHigh;
  }
  if (c.complexityLow > 0) Settings().classifier.complexityLow = c.complexityLow;
  Analyse();
  if (c.allNormal) {
    Analysis().SetAllBeatsNormal();
    ASSERT_EQ(Analysis().Engine().RRIntervals().GetCount() + 2, Analysis().Engine().FoundCount());
  }
  ASSERT_GE(Analysis().Engine().ClassifierPoints().GetCount(), c.fewestBeats);
  ExpectEveryViewReadable(
      {{PendrelHost::kMinimumPlotWidth, PendrelHost::kMinimumPlotHeight}, {400, 300}, {800, 600}});
}

INSTANTIATE_TEST_SUITE_P(Hearts, PlotViewReadable, testing::ValuesIn(kReadableCases),
                         [](const testing::TestParamInfo<ReadableCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ViewsTest
