/*
 * Builds the beat detection chain as seven named host computed channels, each stage's formula text
 * naming the channel of the stage before it: a low-pass of the despiked source, its derivative, a
 * resampled copy of that derivative, their squared sum as an envelope, normalisation, peak
 * detection, and the fiducial enumerator run over the low-pass signal and the peaks. The change
 * flags select which stages UpdateChannels writes and ResetChannels has recomputed, and every
 * channel goes through the base manager's SetChannel, ResetChannel and HostName. The subclass
 * supplies the seven names. The fiducial channel's marks reach the source channel through a host
 * marker link, which ResetChannels removes and RefreshMarkerLink adds again.
 */
#include "analysis/detection/detector.h"

#include "analysis/settings/change_flags.h"
#include "core/format_stream.h"
#include "hostframework/extlib/host_calls.h"

namespace Rhyth {

namespace {

// Passed to GetSampleInterval as the record when no record of the source channel reports data.
constexpr LONG kNoRecordWithData = 0x7FFFFFFE;
constexpr LONG kMinimumResamplingWidth = 21;
// Of the species' QRS width: a run of samples that jumps away and back within this part of it is
// no complex of the species but a spike (an electrode's pop, a converter's bit error, a
// pacemaker's pulse), which the low-pass filter would spread into a hump as wide as a complex.
constexpr double kWidestSpike = 0.2;

// Region words are tick and record numbers: written whole, never rounded to six digits.
LONGLONG RegionWord(LONG word) { return word; }

}  // namespace

Quor::String DetectorBase::LowPassFormula(const Settings& settings) {
  // The spike width handed to despike is kWidestSpike of the QRS width: a width of 0.1 s gives
  // 0.02 s.
  return Quor::Format(u"lowpass(despike(%1,%2),%3)",
                      ChannelRefText(settings.source.channelIndex, settings.source.channelWord),
                      kWidestSpike * settings.detection.qrsWidth, settings.detection.lowPassCutoff);
}

Quor::String DetectorBase::DerivativeFormula(const Quor::String& lowPass) {
  return Quor::Format(u"differentiate(%1,%2)", lowPass, 3);
}

Quor::String DetectorBase::ResampleFormula(const Quor::String& derivative, LONG width) {
  return Quor::Format(u"resample(%1,1,1,1,%2,0,2)", derivative, width);
}

Quor::String DetectorBase::EnvelopeFormula(const Quor::String& derivative,
                                           const Quor::String& resampled) {
  // The square of the derivative plus the square of its resampled copy, so the envelope is never
  // negative.
  return Quor::Format(u"%1 * %2 + %3 * %4", derivative, derivative, resampled, resampled);
}

Quor::String DetectorBase::NormaliseFormula(const Quor::String& envelope, const Settings& settings) {
  const DetectionParams& d = settings.detection;
  // The window is passed whole and halved, then the noise level: a levelling window of 2 gives 2,
  // 1.
  return Quor::Format(u"normalizeSec(%1,%2,%3,%4)", envelope, d.levellingWindow,
                      d.levellingWindow / 2, d.noiseLevel);
}

Quor::String DetectorBase::PeakFormula(const Quor::String& normalised, const Settings& settings) {
  const DetectionParams& d = settings.detection;
  return Quor::Format(u"cmpeakdet(%1,%2,%3,%4)", normalised, d.minPeakHeight, d.minPeriod, 30);
}

Quor::String DetectorBase::FiducialFormula(const Quor::String& signal, const Quor::String& peaks,
                                           const Settings& settings) {
  const ClassifierLimits& c = settings.classifier;
  const AnalysisRegion& r = settings.analysis.region;
  // The arguments follow the enumerator's parameter order in kFiducialParameters: signal,
  // reference, width, a type of 0, the RR and form factor limits, the four region words, the
  // ectopic flag and the minimum period.
  return Quor::Format(u"fiducial(%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11,%12,%13,%14)", signal, peaks,
                      settings.detection.qrsWidth, 0, c.rrLow, c.rrHigh, c.complexityLow,
                      c.complexityHigh, RegionWord(r.startRecord), RegionWord(r.startOffset),
                      RegionWord(r.endRecord), RegionWord(r.endOffset),
                      settings.analysis.excludeEctopic ? 1 : 0, settings.detection.minPeriod);
}

double DetectorBase::SourceSampleInterval(const Settings& settings) {
  auto channels = ExtLib::Query<IPendrelChannelData>(HostDocument());
  // Without the host's channel interface the interval is 0, and ResamplingWidth falls back to its
  // minimum.
  if (!channels) return 0.0;
  const DWORD word = settings.source.channelWord;
  const DWORD index = settings.source.channelIndex;
  LONG count = 0;
  channels->GetRecordCount(word, &count);
  LONG record = kNoRecordWithData;
  // Walks the records from the last one down and stops at the first that reports data; if none
  // does, the record stays kNoRecordWithData.
  for (LONG r = count - 1; r >= 0; --r) {
    if (channels->HasData(word, r, index) == S_OK) {
      record = r;
      break;
    }
  }
  double interval = 0.0;
  channels->GetSampleInterval(word & 0x7FFFFFFF, record, index, &interval);
  // A negative, zero or NaN interval, or one the host never wrote, gives 0.
  return interval > 0.0 ? interval : 0.0;
}

LONG DetectorBase::ResamplingWidth(const Settings& settings) {
  const double interval = SourceSampleInterval(settings);
  if (!(interval > 0.0)) return kMinimumResamplingWidth;
  // Twice the QRS width in samples: a width of 0.1 s at 0.001 s per sample gives 200. A NaN width
  // fails the test below and gives the minimum, and the cap keeps the value within a LONG.
  const double width = settings.detection.qrsWidth / interval * 2.0;
  if (!(width >= kMinimumResamplingWidth)) return kMinimumResamplingWidth;
  return width < 1e6 ? LONG(width) : LONG(1e6);
}

bool DetectorBase::UpdateChannels(DWORD flags, const Settings* settings) {
  if (!settings || !HostDocument()) return false;
  const Quor::String empty;
  // A stage is named in the formulas of later stages as the host named it: where the host
  // chose another name (a recording channel already bore the stage's), the stage's own name
  // would call that recording channel.
  if (flags & kChangeFilterStages) {
    SetChannel(LowPassName(), LowPassFormula(*settings), empty);
    const Quor::String lowPass = HostName(LowPassName());
    SetChannel(DerivativeName(), DerivativeFormula(lowPass), empty);
    const Quor::String derivative = HostName(DerivativeName());
    // The width is looked up from the host each time the filter stages are written, so it follows
    // the source channel's current sample interval.
    SetChannel(ResampledName(), ResampleFormula(derivative, ResamplingWidth(*settings)), empty);
    SetChannel(EnvelopeName(), EnvelopeFormula(derivative, HostName(ResampledName())), empty);
  }
  if (flags & kChangeNormalisationStages) {
    // Both stages are written even when the first one fails. A failure returns before the fiducial
    // stage is touched.
    const bool normalised = SetChannel(
        NormalisedName(), NormaliseFormula(HostName(EnvelopeName()), *settings), empty);
    const bool peaks =
        SetChannel(PeaksName(), PeakFormula(HostName(NormalisedName()), *settings), empty);
    if (!normalised || !peaks) return false;
  }
  if (flags & kChangeFiducialStage) {
    // Only here does the result depend on the fiducial stage. Without that flag, success means
    // only that the earlier stages selected did not fail.
    return SetChannel(FiducialName(),
                      FiducialFormula(HostName(LowPassName()), HostName(PeaksName()), *settings),
                      empty);
  }
  return true;
}

bool DetectorBase::SourceHasFiducialMarks(const Settings& settings) {
  const PendrelChannelRef fiducial = MappedChannel(FiducialName());
  return !fiducial.IsNone() &&
         ExtLib::HasMarkerLink(HostDocument(), fiducial.index, settings.source.channelIndex);
}

bool DetectorBase::ResetChannels(DWORD flags, const Settings* settings) {
  if (!HostDocument()) return false;
  // Any flag in the top byte, the three stage bits among them, drops the source's link to the
  // fiducial marks before the stages are recomputed. It is not restored here.
  if ((flags & 0xFF000000) && settings && SourceHasFiducialMarks(*settings)) {
    ExtLib::RemoveMarkerLink(HostDocument(), MappedChannel(FiducialName()).index,
                             settings->source.channelIndex);
  }
  if (flags & kChangeFilterStages) {
    for (const Quor::String& name : {LowPassName(), DerivativeName(), ResampledName(), EnvelopeName()}) {
      ResetChannel(name, false);
    }
  }
  if (flags & kChangeNormalisationStages) {
    ResetChannel(NormalisedName(), false);
    ResetChannel(PeaksName(), false);
  }
  if (flags & kChangeFiducialStage) ResetChannel(FiducialName(), false);
  return true;
}

bool DetectorBase::DeleteChannels() {
  // The &= keeps going after a failure, so every channel is still removed, and the result is false
  // if any one of them failed.
  bool all = true;
  for (const Quor::String& name : {LowPassName(), DerivativeName(), ResampledName(),
                                   EnvelopeName(), NormalisedName(), PeaksName(), FiducialName()}) {
    all &= ResetChannel(name, true);
  }
  return all;
}

bool DetectorBase::RegisterChannels(const Quor::String& owner) {
  bool all = true;
  const Quor::String empty;
  for (const Quor::String& name : {LowPassName(), DerivativeName(), ResampledName(),
                                   EnvelopeName(), NormalisedName(), PeaksName(), FiducialName()}) {
    // An empty formula records the name with the host without giving it a computation.
    all &= SetChannel(name, empty, empty);
  }
  // The fiducial channel is held even if a registration above failed, since the loop has already
  // run.
  return HoldFiducialChannel(owner) && all;
}

bool DetectorBase::HoldFiducialChannel(const Quor::String& owner) {
  // The fiducial channel cannot be held before its name has been recorded.
  if (Find(FiducialName()) == End()) return false;
  return SetChannelHeld(FiducialName(), owner, true);
}

bool DetectorBase::RefreshMarkerLink(const Settings* settings) {
  if (!settings || Find(FiducialName()) == End()) return false;
  // No link is made for this source index or while the markers are hidden.
  if (settings->source.channelIndex == 0x80000000 || !settings->source.markersShown) return false;
  const DWORD fiducial = MappedChannel(FiducialName()).index;
  const DWORD source = settings->source.channelIndex;
  // An existing link is removed first, so the add below always starts from no link.
  if (ExtLib::HasMarkerLink(HostDocument(), fiducial, source)) {
    ExtLib::RemoveMarkerLink(HostDocument(), fiducial, source);
  }
  ExtLib::AddMarkerLink(HostDocument(), fiducial, source);
  return true;
}

PendrelChannelRef DetectorBase::MappedChannel(const Quor::String& name) {
  auto entry = Find(name);
  return entry == End() ? kNoChannel : entry->second.channel;
}

PendrelChannelRef DetectorBase::GetNormalisedChannel() { return MappedChannel(NormalisedName()); }

PendrelChannelRef DetectorBase::GetFiducialChannel() { return MappedChannel(FiducialName()); }

}  // namespace Rhyth
