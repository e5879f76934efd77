#include "host/recording/ecg_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace PendrelHost {

namespace {

struct Wave {
  double position;  // on the wave's clock
  double height;    // mV
  double width;     // standard deviation, on the wave's clock
};

// Radians of the cardiac phase.
constexpr double kPPosition = -std::numbers::pi / 3.0;
constexpr double kPWidth = 0.25;
constexpr double kTPosition = std::numbers::pi / 2.0;
constexpr double kTWidth = 0.4;

// QRS durations. The R wave is narrow against the complex, as in recorded ECGs: the form
// factor of its centre over a window of the QRS duration is about 1.2, as in the MIT-BIH
// arrhythmia database's record 100, where a complex drawn as wide as its Q and S waves' spacing
// would give about 0.9.
constexpr Wave kNarrowQrs[] = {
    {-0.3, -0.15, 0.08},  // Q
    {0.0, 1.2, 0.1},      // R
    {0.3, -0.3, 0.08},    // S
};

// A broad R wave notched by the two ventricles' activations, one after the other.
constexpr Wave kBundleBranchBlockQrs[] = {
    {-0.18, 0.7, 0.09},  // the first ventricle's
    {0.0, 0.9, 0.1},     // the second's: the main wave
    {0.3, -0.2, 0.08},   // a small S wave
};

// One broad main wave, wider and taller than a narrow R wave, between small waves of the other
// sign; the main wave's upstroke and downstroke differ, as in recorded ventricular beats.
constexpr Wave kVentricularQrs[] = {
    {-0.35, -0.08, 0.08},
    {0.0, 1.5, 0.16},
    {0.32, -0.25, 0.1},
};

// A narrow R wave, then a small S wave; the R' wave is the shape's second wave.
constexpr Wave kRightBundleBranchBlockQrs[] = {
    {0.0, 1.0, 0.08},    // R
    {0.22, -0.3, 0.06},  // S
};

std::span<const Wave> QrsWaves(ComplexForm form) {
  switch (form) {
    case ComplexForm::kBundleBranchBlock:
      return kBundleBranchBlockQrs;
    case ComplexForm::kRightBundleBranchBlock:
      return kRightBundleBranchBlockQrs;
    case ComplexForm::kVentricular:
    case ComplexForm::kPaced:
      return kVentricularQrs;
    case ComplexForm::kNarrow:
      break;
  }
  return kNarrowQrs;
}

// Of a form's waves, the main one: the one at the beat's time.
double MainWaveHeight(ComplexForm form) {
  for (const Wave& wave : QrsWaves(form)) {
    if (wave.position == 0.0) return wave.height;
  }
  return 0.0;
}

// Where each form draws a shape's second wave, and how wide: after the main wave, far enough
// from it to stand as a deflection of its own. The narrow form's lies on its S wave.
Wave SecondWave(const ComplexShape& shape) {
  const double height = shape.secondWave * MainWaveHeight(shape.form);
  switch (shape.form) {
    case ComplexForm::kNarrow:
      return {0.3, height, 0.08};
    case ComplexForm::kRightBundleBranchBlock:
      return {0.42, height, 0.09};
    case ComplexForm::kBundleBranchBlock:
    case ComplexForm::kVentricular:
    case ComplexForm::kPaced:
      break;
  }
  return {0.4, height, 0.1};
}

// Beyond this many widths a wave's Gaussian is below 1e-7 of its height.
constexpr double kReachInWidths = 5.7;

// A pacemaker's stimulus: 0.5 ms, some mV at the skin.
constexpr double kPacingPulseWidth = 0.0005;  // s
constexpr double kPacingPulseHeight = 5.0;    // mV

double Wrap(double angle) {
  if (angle > std::numbers::pi) return angle - 2.0 * std::numbers::pi;
  if (angle <= -std::numbers::pi) return angle + 2.0 * std::numbers::pi;
  return angle;
}

// The slope of a Gaussian bump of the wave's height, `distance` from its position.
double Slope(const Wave& wave, double distance) {
  if (std::abs(distance) > kReachInWidths * wave.width) return 0.0;
  const double variance = wave.width * wave.width;
  return -wave.height * distance / variance * std::exp(-distance * distance / (2.0 * variance));
}

double Value(const Wave& wave, double distance) {
  return wave.height * std::exp(-distance * distance / (2.0 * wave.width * wave.width));
}

}  // namespace

double PAndTSlope(double phase, double pHeight, double tHeight) {
  const Wave p{kPPosition, pHeight, kPWidth};
  const Wave t{kTPosition, tHeight, kTWidth};
  double slope = 0.0;
  for (const Wave& wave : {p, t}) slope += Slope(wave, Wrap(phase - wave.position));
  return slope;
}

double QrsSlope(const ComplexShape& shape, double offset) {
  double slope = 0.0;
  for (const Wave& wave : QrsWaves(shape.form)) slope += Slope(wave, offset - wave.position);
  if (shape.secondWave != 0.0) {
    const Wave second = SecondWave(shape);
    slope += Slope(second, offset - second.position);
  }
  return slope;
}

double QrsReach(const ComplexShape& shape) {
  double reach = 0.0;
  for (const Wave& wave : QrsWaves(shape.form)) {
    reach = std::max(reach, std::abs(wave.position) + kReachInWidths * wave.width);
  }
  const Wave second = SecondWave(shape);
  return std::max(reach, second.position + kReachInWidths * second.width);
}

double QrsPeakToPeak(const ComplexShape& shape) {
  constexpr int kSteps = 4000;
  const double reach = QrsReach(shape);
  const Wave second = SecondWave(shape);
  double lowest = 0.0, highest = 0.0;
  for (int i = 0; i <= kSteps; ++i) {
    const double offset = -reach + 2.0 * reach * i / kSteps;
    double value = Value(second, offset - second.position);
    for (const Wave& wave : QrsWaves(shape.form)) value += Value(wave, offset - wave.position);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  return highest - lowest;
}

double PacingPulseArea(double from, double to) {
  const double overlap = std::min(to, kPacingPulseWidth) - std::max(from, 0.0);
  return overlap > 0.0 ? overlap * kPacingPulseHeight : 0.0;
}

}  // namespace PendrelHost
