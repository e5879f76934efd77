#include "host/recording/synthetic_ecg.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "host/recording/beat_schedule.h"
#include "host/recording/cardiac_phase.h"
#include "host/recording/ecg_model.h"
#include "host/recording/fibrillatory_waves.h"
#include "host/recording/r_peak_tracker.h"
#include "host/recording/recording_error.h"
#include "host/recording/seeded_random.h"

namespace PendrelHost {

namespace {

// Integration steps stay well below the waves' widths at any sample rate: below half a
// millisecond for the P and T waves, and a fiftieth of the QRS duration for the R wave, whose
// width is a tenth of it.
constexpr double kMinInternalRate = 2000.0;
constexpr double kStepsPerQrsDuration = 50.0;
// Shorter complexes than a mouse's are not a heart's; longer ones leave no room for a beat.
constexpr double kShortestQrs = 0.002;
constexpr double kLongestQrs = 1.0;
// The recording begins in diastole, three quarters of the way through a cycle, before the
// first P wave.
constexpr double kStartInCycle = 0.75;
// Samples are written in blocks of this many.
constexpr std::size_t kBlockSamples = 65536;
// The irregular intervals and the fibrillatory waves of atrial fibrillation draw from streams
// of their own, the seed's stream moved on by these, so that nothing else changes with them.
constexpr uint64_t kIntervalStream = 0x3C6EF372FE94F82AULL;
constexpr uint64_t kAtrialWaveStream = 0xDAA66D2C7DDF743FULL;

void Check(bool valid, const std::string& what) {
  if (!valid) throw RecordingError("the synthetic ECG needs " + what);
}

bool Finite(double value) { return std::isfinite(value); }

bool ShapeValid(const ComplexShape& shape) {
  return shape.duration >= kShortestQrs && shape.duration <= kLongestQrs &&
         Finite(shape.height) && shape.height != 0.0 && Finite(shape.secondWave);
}

void CheckVentricular(const VentricularBeats& v) {
  Check(v.share >= 0.0 && v.share <= 0.5, "a share of ventricular beats from 0 to 0.5");
  Check(v.coupling > 0.0 && v.coupling < 1.0,
        "ventricular beats at a part of the interval between 0 and 1");
  Check(v.run >= 1 && v.run <= 100, "runs of 1 to 100 ventricular beats");
  Check(v.share == 0.0 || !v.shapes.empty(), "a shape for its ventricular beats");
  for (const ComplexShape& shape : v.shapes) {
    Check(ShapeValid(shape),
          "ventricular beats of QRS durations from 2 ms to 1 s and finite heights other than 0");
    Check(Finite(shape.tWave.value_or(0.0)), "ventricular beats of finite T waves");
  }
}

void CheckRhythm(const RhythmEvents& r) {
  for (const RateChange& c : r.rateChanges) {
    Check(Finite(c.time) && Finite(c.heartRate) && c.heartRate > 0.0,
          "positive heart rates at finite times");
  }
  for (const Pause& p : r.pauses) {
    Check(Finite(p.time) && Finite(p.length) && p.length > 0.0,
          "pauses of positive length at finite times");
  }
  for (const PrematureBeat& p : r.prematureBeats) {
    Check(Finite(p.time) && p.coupling > 0.0 && p.coupling < 1.0,
          "premature beats at a part of the interval between 0 and 1, at finite times");
  }
  for (const BeatHeight& h : r.beatHeights) {
    Check(Finite(h.time) && Finite(h.factor) && h.factor > 0.0,
          "beat heights above 0 at finite times");
  }
  CheckVentricular(r.ventricular);
  const AtrialFibrillation& f = r.fibrillation;
  Check(Finite(f.irregularity) && f.irregularity >= 0.0 && f.irregularity <= 1.0,
        "an irregularity of atrial fibrillation from 0 to 1");
  Check(Finite(f.shortest) && f.shortest > 0.0, "a positive shortest interval in atrial fibrillation");
  Check(Finite(f.waves) && f.waves >= 0.0, "fibrillatory waves of 0 mV or more");
}

bool RatioValid(double ratio) { return ratio == kNoStressNoise || Finite(ratio); }

void CheckSettings(const SyntheticEcgSettings& s) {
  Check(Finite(s.duration) && s.duration > 0.0, "a positive duration");
  Check(s.duration * s.sampleRate < 2147483647.0, "fewer than 2^31 samples");
  Check(Finite(s.meanHeartRate) && s.meanHeartRate > 0.0, "a positive mean heart rate");
  Check(Finite(s.heartRateStd) && s.heartRateStd >= 0.0, "a heart rate deviation of 0 or more");
  Check(s.qrsDuration >= kShortestQrs && s.qrsDuration <= kLongestQrs,
        "a QRS duration from 2 ms to 1 s");
  Check(s.dominantForm != ComplexForm::kVentricular,
        "a dominant rhythm of narrow, bundle-branch-block or paced complexes");
  Check(Finite(s.secondWave), "a finite second wave of the dominant rhythm's complexes");
  Check(Finite(s.noise) && s.noise >= 0.0, "a noise level of 0 or more");
  Check(Finite(s.baselineWander), "a finite baseline wander");
  Check(Finite(s.mains) && s.mains >= 0.0, "a mains amplitude of 0 or more");
  Check(Finite(s.mainsFrequency) && s.mainsFrequency > 0.0, "a positive mains frequency");
  Check(RatioValid(s.stress.electrodeMotion) && RatioValid(s.stress.muscle),
        "finite signal-to-noise ratios");
  const HrvSpectrum& f = s.spectrum;
  Check(f.lfFrequency > 0.0 && f.hfFrequency > 0.0 && f.lfWidth >= 0.0 && f.hfWidth >= 0.0 &&
            f.lfHfRatio >= 0.0,
        "positive spectral peaks of widths and LF/HF ratio 0 or more");
  CheckRhythm(s.rhythm);
}

ComplexShape DominantShape(const SyntheticEcgSettings& s) {
  return {s.dominantForm, s.qrsDuration, 1.0, s.secondWave};
}

bool FromVentricles(const ComplexShape& shape) {
  return shape.form == ComplexForm::kVentricular || shape.form == ComplexForm::kPaced;
}

// The beat nearest to a moment, as the peak tracker needs it.
struct NearestComplex {
  double offset;       // QRS durations from the beat
  double orientation;  // 1 for a complex whose main wave points up, -1 down
  bool ventricular;    // a premature ventricular beat
};

// Integrates the model exactly in its linear decay and with Simpson's rule in its drive, so
// that each step costs two evaluations of the waves.
class EcgIntegrator {
 public:
  EcgIntegrator(BeatSchedule& beats, const SyntheticEcgSettings& s, double step)
      : m_phase(beats),
        m_atrialWaves(!s.rhythm.fibrillation.present),
        m_step(step),
        m_decay(std::exp(-step)),
        m_halfDecay(std::exp(-step / 2.0)),
        m_respiration(2.0 * std::numbers::pi * s.spectrum.hfFrequency),
        // The baseline follows its drive through the model's decay, which takes this much of
        // a swing at the respiratory rate.
        m_wander(s.baselineWander * std::hypot(1.0, m_respiration)),
        m_previousDrive(Drive(0.0)) {}

  // Value after the step that ends at `time`.
  double StepTo(double time) {
    const double middle = Drive(time - m_step / 2.0);
    const double end = Drive(time);
    m_value = m_decay * m_value +
              m_step / 6.0 * (m_decay * m_previousDrive + 4.0 * m_halfDecay * middle + end);
    m_previousDrive = end;
    return m_value;
  }

  // The R wave nearest to the last step's end.
  NearestComplex Nearest(double time) const {
    const ScheduledBeat& last = m_phase.LastBeat();
    const ScheduledBeat& next = m_phase.NextBeat();
    const ScheduledBeat& beat =
        std::abs(time - last.time) < std::abs(time - next.time) ? last : next;
    return {(time - beat.time) / beat.shape.duration, beat.shape.height < 0.0 ? -1.0 : 1.0,
            beat.shape.form == ComplexForm::kVentricular};
  }

  // The part of the next beat's pacing pulse that falls between two times, in mV s.
  double PacingArea(double from, double to) const {
    const ScheduledBeat& next = m_phase.NextBeat();
    if (next.shape.form != ComplexForm::kPaced) return 0.0;
    const double pulse = next.time - kPacingLead * next.shape.duration;
    return next.height * std::abs(next.shape.height) * PacingPulseArea(from - pulse, to - pulse);
  }

 private:
  double Drive(double time) {
    m_phase.AdvanceTo(time);
    return m_phase.AngularSpeed() *
               PAndTSlope(m_phase.Phase(), PHeight(m_phase.NextBeat()),
                          THeight(m_phase.LastBeat())) +
           QrsDrive(time) + m_wander * std::sin(m_respiration * time);
  }

  // No P wave comes before a beat from the ventricles, nor in atrial fibrillation; the T waves
  // of ventricular beats point against the complex.
  double PHeight(const ScheduledBeat& next) const {
    return FromVentricles(next.shape) || !m_atrialWaves ? 0.0 : kPWaveHeight * next.shape.height;
  }
  static double THeight(const ScheduledBeat& last) {
    const double usual = FromVentricles(last.shape) ? kDiscordantTWave : kTWaveHeight;
    return last.shape.tWave.value_or(usual) * last.shape.height;
  }

  // The complexes of the beats on either side; each reaches less than its duration. Complexes
  // of one duration are summed before the division by it.
  double QrsDrive(double time) const {
    const ScheduledBeat& last = m_phase.LastBeat();
    const ScheduledBeat& next = m_phase.NextBeat();
    if (last.shape.duration == next.shape.duration) {
      return (QrsTerm(last, time) + QrsTerm(next, time)) / last.shape.duration;
    }
    return QrsTerm(last, time) / last.shape.duration + QrsTerm(next, time) / next.shape.duration;
  }

  static double QrsTerm(const ScheduledBeat& beat, double time) {
    const ComplexShape& shape = beat.shape;
    return beat.height * shape.height * QrsSlope(shape, (time - beat.time) / shape.duration);
  }

  CardiacPhase m_phase;
  bool m_atrialWaves;  // P waves: the atria beat
  double m_step;
  double m_decay;
  double m_halfDecay;
  double m_respiration;
  double m_wander;
  double m_previousDrive;
  double m_value = 0.0;
};

// The shortest complex the recording holds.
double ShortestQrs(const SyntheticEcgSettings& s) {
  double shortest = s.qrsDuration;
  if (s.rhythm.ventricular.share > 0.0) {
    for (const ComplexShape& shape : s.rhythm.ventricular.shapes) {
      shortest = std::min(shortest, shape.duration);
    }
  }
  return shortest;
}

int SubstepsPerSample(const SyntheticEcgSettings& s) {
  const double internalRate = std::max(kMinInternalRate, kStepsPerQrsDuration / ShortestQrs(s));
  return std::max(1, static_cast<int>(std::ceil(internalRate / s.sampleRate)));
}

}  // namespace

SyntheticEcg MakeSyntheticEcg(const SyntheticEcgSettings& settings) {
  CheckSettings(settings);
  SyntheticEcg ecg{Recording(settings.sampleRate), {}, {}};
  ecg.recording.AddChannel({"ECG", "mV"});
  const std::size_t record = ecg.recording.AddRecord(0.0);

  SeededRandom random(settings.seed);
  // The variation is a ratio to the mean interval, whatever the rate of the moment.
  const RrProcess variation(1.0, settings.heartRateStd / settings.meanHeartRate,
                            settings.spectrum, random);
  const double firstBeat = -kStartInCycle * 60.0 / settings.meanHeartRate * variation.At(0.0);
  BeatSchedule beats(variation, settings.meanHeartRate, settings.rhythm, firstBeat,
                     DominantShape(settings), SeededRandom(settings.seed + kIntervalStream));

  const int substeps = SubstepsPerSample(settings);
  const double step = 1.0 / (settings.sampleRate * substeps);
  EcgIntegrator model(beats, settings, step);
  RPeakTracker peaks;

  const int64_t total = std::llround(settings.duration * settings.sampleRate);
  const std::vector<float> stress =
      settings.stress.Any() ? MakeStressNoise(settings.stress, total, settings.sampleRate,
                                              QrsPeakToPeak(DominantShape(settings)), settings.seed)
                            : std::vector<float>();
  const AtrialFibrillation& fibrillation = settings.rhythm.fibrillation;
  const std::vector<float> atrial =
      fibrillation.present && fibrillation.waves > 0.0
          ? MakeFibrillatoryWaves(fibrillation.waves, total, settings.sampleRate,
                                  SeededRandom(settings.seed + kAtrialWaveStream))
          : std::vector<float>();
  ecg.recording.ReserveTicks(record, total);
  std::vector<float> block;
  block.reserve(kBlockSamples);
  double value = 0.0;
  const double mainsSpeed = 2.0 * std::numbers::pi * settings.mainsFrequency;
  const double samplePeriod = 1.0 / settings.sampleRate;
  for (int64_t sample = 0; sample < total; ++sample) {
    const double time = static_cast<double>(sample) / settings.sampleRate;
    double pacing = 0.0;
    if (sample > 0) {
      for (int k = 1; k <= substeps; ++k) {
        const double stepTime = ((sample - 1) * substeps + k) * step;
        value = model.StepTo(stepTime);
        const NearestComplex nearest = model.Nearest(stepTime);
        peaks.Observe(stepTime, nearest.orientation * value, nearest.offset, nearest.ventricular);
      }
      // The recorder sees a pacing pulse through its filters: what of it falls in the sample's
      // period, spread over that period.
      pacing = model.PacingArea(time - samplePeriod, time) / samplePeriod;
    }
    double measured = value + pacing;
    measured = measured + settings.noise * random.Normal() +
               settings.mains * std::sin(mainsSpeed * time);
    if (!stress.empty()) measured += stress[static_cast<std::size_t>(sample)];
    if (!atrial.empty()) measured += atrial[static_cast<std::size_t>(sample)];
    block.push_back(static_cast<float>(measured));
    if (block.size() == kBlockSamples || sample + 1 == total) {
      const std::span<const float> channels[] = {block};
      ecg.recording.AppendSamples(record, channels);
      block.clear();
    }
  }
  peaks.Finish();
  ecg.recording.CloseRecord(record);
  ecg.beatTimes = peaks.PeakTimes();
  ecg.ventricular = peaks.Ventricular();
  return ecg;
}

}  // namespace PendrelHost
