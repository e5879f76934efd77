// The shape of one beat's QRS complex in the built-in sample: the way the ventricles were
// activated, how long that took, how tall the complex stands and which way it points, and
// whether a second deflection follows its main wave. The
// sample's settings name the shapes of its dominant rhythm and of its premature ventricular
// beats; the beat schedule gives each beat its own copy.
#pragma once

#include <optional>

namespace PendrelHost {

enum class ComplexForm {
  // Through the conduction system: a sharp R wave between small Q and S waves.
  kNarrow,
  // Through one bundle branch only: a broad, notched R wave.
  kBundleBranchBlock,
  // From a focus in the ventricles' muscle: one broad main wave, no P wave before it and a T
  // wave pointing the other way.
  kVentricular,
  // From a pacemaker's electrode: a narrow pacing spike at the complex's onset, then a complex
  // drawn as a ventricular one.
  kPaced,
  // Through the left bundle branch only, the right ventricle late: a broad R wave, a small S
  // wave and a second R wave (R') after it, whose height the shape's second wave gives.
  kRightBundleBranchBlock,
};

struct ComplexShape {
  ComplexForm form = ComplexForm::kNarrow;
  double duration = 0.08;  // s
  // Times the form's usual height; below 0 the complex points the other way.
  double height = 1.0;
  // A second deflection after the main wave, this many times the main wave's height: above 0
  // pointing the same way (an R' wave, or the second hump of a notched complex), below 0 the
  // other way (a deep S wave, or the second half of a biphasic complex); 0 for none. Each form
  // puts it at its own place (ecg_model.h).
  double secondWave = 0.0;
  // Its T wave's height in mV at height 1, below 0 pointing against the main wave; nothing for
  // its form's usual one (ecg_model.h): a ventricular beat's T wave may stand as tall as its
  // complex.
  std::optional<double> tWave = std::nullopt;
};

}  // namespace PendrelHost
