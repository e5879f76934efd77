/*
 * Holds the analysis settings in five parameter groups and works out what the analysis must redo
 * when one record replaces another. The per-group Compare helpers each return change flags, and
 * Compare ORs them together; RedetectsBeats is a narrower yes/no test over the same differences.
 * The species table supplies values that the Apply*Preset methods copy into the detection,
 * classifier and spectrum groups. Its Custom row is never copied from, so the user's values stay.
 * Clone and CopyFrom move the groups between objects, and Clone also copies the object flags.
 */
#include "analysis/settings/settings.h"

#include <cmath>

#include "analysis/settings/change_flags.h"

namespace Rhyth {

namespace {

// One species row: the string id of its name, classifier limits, detection values (cutoff in Hz,
// window, QRS width and minimum period in s), the spectrum's maximum frequency and the upper edges
// of the VLF, LF and HF bands.
struct Preset {
  UINT nameId;
  ClassifierLimits classifier;
  double lowPassCutoff, levellingWindow, qrsWidth, minPeriod;
  // vlfHigh and lfHigh are also the low edges of the LF and HF bands, as ApplySpectrumPreset
  // applies them.
  double maxFrequency, vlfHigh, lfHigh, hfHigh;
  // Hz: below it the species' complexes are too few samples long for the preset's filters,
  // and beats are missed.
  double sampleRateNeeded;
};

// The species rows; the last one (Custom) leaves every value as it is.
constexpr Preset kPresets[kPresetCount] = {
    {18, {0.8, 1.2, 1.0, 1.5}, 30, 5.0, 0.08, 0.3, 0.5, 0.04, 0.15, 0.45, 100},    // Human
    {19, {0.5, 1.2, 1.0, 1.5}, 30, 4.0, 0.06, 0.18, 0.5, 0.04, 0.15, 0.45, 100},   // Large Dog
    {20, {0.5, 1.2, 1.0, 1.5}, 30, 3.5, 0.04, 0.15, 0.5, 0.04, 0.15, 0.45, 100},   // Small Dog
    {21, {0.35, 0.55, 1.1, 1.3}, 60, 3.3, 0.035, 0.15, 3.0, 0.2, 0.75, 2.5, 150},  // Guinea Pig
    {22, {0.09, 0.12, 0.9, 1.1}, 150, 1.0, 0.01, 0.06, 5.0, 0.15, 1.5, 5.0, 500},  // Mouse
    {23, {0.5, 1.2, 1.0, 1.5}, 30, 3.7, 0.04, 0.2, 2.0, 0.01, 0.09, 2.0, 100},     // Pig
    {24, {0.25, 0.35, 1.1, 1.3}, 60, 3.4, 0.035, 0.1, 2.0, 0.05, 0.15, 2.0, 150},  // Rabbit
    {25, {0.1, 0.2, 1.0, 1.8}, 150, 1.5, 0.015, 0.1, 3.0, 0.2, 0.75, 2.5, 300},    // Rat
    {26, {}, 0, 0, 0, 0, 0, 0, 0, 0, 0},                                           // Custom
};

// Unequal or unordered (NaN) values count as different.
bool Differs(double a, double b) { return !(a == b); }

// markersShown is not compared, so a record that differs only in it asks for nothing to be redone.
DWORD CompareSource(const SourceParams& a, const SourceParams& b) {
  const bool differs = a.channelIndex != b.channelIndex || a.channelWord != b.channelWord ||
                       a.selectionOnly != b.selectionOnly;
  return differs ? kChangeEverything : 0;
}

// onlineMode is not compared, so it never sets a flag.
DWORD CompareAnalysis(const AnalysisParams& a, const AnalysisParams& b) {
  DWORD flags = 0;
  if (!(a.region == b.region)) flags |= kChangeEverything;
  if (a.excludeEctopic != b.excludeEctopic) flags |= kChangeFiducialStage | kChangeEngine;
  // Only the low byte of automaticBinWidth counts, the same byte Save writes and Load reads.
  if (Differs(a.binWidth, b.binWidth) || BYTE(a.automaticBinWidth) != BYTE(b.automaticBinWidth)) {
    flags |= kChangeHistograms;
  }
  if (Differs(a.prrxThreshold, b.prrxThreshold)) flags |= kChangePrrx;
  if (Differs(a.sdarrSegmentLength, b.sdarrSegmentLength)) flags |= kChangeSegments;
  return flags;
}

// The classifier limits only reclassify the same beats, so detection and normalisation are not
// redone.
DWORD CompareClassifier(const ClassifierLimits& a, const ClassifierLimits& b) {
  const bool differs = Differs(a.rrLow, b.rrLow) || Differs(a.rrHigh, b.rrHigh) ||
                       Differs(a.complexityLow, b.complexityLow) ||
                       Differs(a.complexityHigh, b.complexityHigh);
  return differs ? kChangeFiducialStage | kChangeEngine : 0;
}

// The preset index is not compared, so switching presets with identical values yields 0.
DWORD CompareDetection(const DetectionParams& a, const DetectionParams& b) {
  DWORD flags = 0;
  if (Differs(a.lowPassCutoff, b.lowPassCutoff)) flags |= kChangeEverything;
  if (Differs(a.levellingWindow, b.levellingWindow) || Differs(a.noiseLevel, b.noiseLevel) ||
      Differs(a.minPeakHeight, b.minPeakHeight) || Differs(a.minPeriod, b.minPeriod)) {
    flags |= kChangeNormalisationStages | kChangeFiducialStage | kChangeEngine;
  }
  // The derivative's length follows the QRS width, so the filter stages change with it.
  if (Differs(a.qrsWidth, b.qrsWidth)) {
    flags |= kChangeFilterStages | kChangeFiducialStage | kChangeEngine;
  }
  return flags;
}

// The six values that find the beats; the preset index only names where they came from.
bool DetectionValuesDiffer(const DetectionParams& a, const DetectionParams& b) {
  // Shared by IsDifferent and RedetectsBeats.
  return Differs(a.lowPassCutoff, b.lowPassCutoff) ||
         Differs(a.levellingWindow, b.levellingWindow) || Differs(a.noiseLevel, b.noiseLevel) ||
         Differs(a.minPeakHeight, b.minPeakHeight) || Differs(a.qrsWidth, b.qrsWidth) ||
         Differs(a.minPeriod, b.minPeriod);
}

DWORD CompareSpectrum(const SpectrumParams& a, const SpectrumParams& b) {
  DWORD flags = 0;
  // The window shapes the periodogram itself, as the frequency grid does.
  if (Differs(a.maxFrequency, b.maxFrequency) || a.frequencyCount != b.frequencyCount ||
      a.window != b.window) {
    flags |= kChangeSpectrum;
  }
  if (Differs(a.vlfLow, b.vlfLow) || Differs(a.vlfHigh, b.vlfHigh) || Differs(a.lfLow, b.lfLow) ||
      Differs(a.lfHigh, b.lfHigh) || Differs(a.hfLow, b.hfLow) || Differs(a.hfHigh, b.hfHigh)) {
    flags |= kChangeSpectrumBands;
  }
  return flags;
}

}  // namespace

// Unlike Compare, a preset index change alone counts as different.
bool DetectionParams::IsDifferent(const DetectionParams& a, const DetectionParams& b) {
  return a.preset != b.preset || DetectionValuesDiffer(a, b);
}

Settings::Settings() = default;

HRESULT Settings::GetClassID(CLSID* classId) {
  if (!classId) return E_POINTER;
  *classId = GUID_RhythDocumentObj;
  return S_OK;
}

// storedVersion, inUse, secondStored and dirty keep their values.
void Settings::ResetToDefaults() {
  source = SourceParams();
  analysis = AnalysisParams();
  classifier = ClassifierLimits();
  detection = DetectionParams();
  spectrum = SpectrumParams();
}

// The AddRef right after new is the caller's one reference, which it must Release, as Load does.
// storedVersion stays 0 in the copy.
Settings* Settings::Clone() const {
  auto* copy = new Settings;
  copy->AddRef();
  copy->CopyFrom(this);
  copy->inUse = inUse;
  copy->secondStored = secondStored;
  copy->dirty = dirty;
  return copy;
}

// A null source does nothing, and the object flags are left as they are.
void Settings::CopyFrom(const Settings* other) {
  if (!other) return;
  source = other->source;
  analysis = other->analysis;
  classifier = other->classifier;
  detection = other->detection;
  spectrum = other->spectrum;
}

DWORD Settings::Compare(const Settings* other) const {
  if (!other) return 0;
  return CompareSource(source, other->source) | CompareAnalysis(analysis, other->analysis) |
         CompareClassifier(classifier, other->classifier) |
         CompareDetection(detection, other->detection) |
         CompareSpectrum(spectrum, other->spectrum);
}

// The region is compared with the defaulted ==, so any of its four words counts.
bool Settings::RedetectsBeats(const Settings* other) const {
  if (!other) return false;
  return DetectionValuesDiffer(detection, other->detection) ||
         CompareSource(source, other->source) != 0 || !(analysis.region == other->analysis.region);
}

// storedIndex is what detection.preset records, and tableIndex is the row the values come from;
// they may differ. For example, (0, 0) sets 30 Hz, 5.0 s, 0.08 s and 0.3 s from Human plus noise 0
// and height 3, while (8, 3) copies the Guinea Pig values but records Custom and keeps noise and
// height.
bool Settings::ApplyDetectionPreset(DWORD storedIndex, DWORD tableIndex) {
  // There is no row past Custom: an index out of range changes nothing.
  if (storedIndex >= kPresetCount || tableIndex >= kPresetCount) return false;
  detection.preset = storedIndex;
  if (tableIndex != kCustomPreset) {
    const Preset& row = kPresets[tableIndex];
    detection.lowPassCutoff = row.lowPassCutoff;
    detection.levellingWindow = row.levellingWindow;
    detection.qrsWidth = row.qrsWidth;
    detection.minPeriod = row.minPeriod;
  }
  // A named preset resets noise and peak height to their defaults (0 V, 3 S.D.); Custom keeps the
  // user's.
  if (storedIndex != kCustomPreset) {
    detection.noiseLevel = 0.0;
    detection.minPeakHeight = 3.0;
  }
  return true;
}

bool Settings::ApplyClassifierPreset(DWORD index) {
  if (index >= kPresetCount) return false;
  // The Custom row's limits are all zero, so skipping it keeps the current limits.
  if (index != kCustomPreset) classifier = kPresets[index].classifier;
  return true;
}

// The bands are made to abut from 0. For example, Mouse gives a maximum of 5.0 Hz, VLF 0 to 0.15,
// LF 0.15 to 1.5 and HF 1.5 to 5.0.
bool Settings::ApplySpectrumPreset(DWORD index) {
  if (index >= kPresetCount) return false;
  if (index == kCustomPreset) return true;
  const Preset& row = kPresets[index];
  spectrum.maxFrequency = row.maxFrequency;
  spectrum.vlfLow = 0.0;
  spectrum.vlfHigh = spectrum.lfLow = row.vlfHigh;
  spectrum.lfHigh = spectrum.hfLow = row.lfHigh;
  spectrum.hfHigh = row.hfHigh;
  return true;
}

// 0 for an index out of range.
UINT PresetNameId(DWORD index) { return index < kPresetCount ? kPresets[index].nameId : 0; }

// Custom's row stores 0, and an index out of range also gives 0.
double PresetSampleRateNeeded(DWORD index) {
  return index < kPresetCount ? kPresets[index].sampleRateNeeded : 0.0;
}

// Reads exactly four elements, so the array must hold at least four.
bool IsFiniteQuad(const double values[4]) {
  for (int i = 0; i < 4; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

}  // namespace Rhyth
