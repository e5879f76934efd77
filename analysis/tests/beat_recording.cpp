/*
 * Builds an in-memory record for the fiducial enumerator: a sine baseline with a Gaussian peak per
 * beat, one reference event kReferenceLag ticks after each peak, and a document holding beat edits
 * and beat numbers as child data. Use loads a record and makes all of it available; MakeAvailable
 * can then cut back what the sources report. Parameters go to an enumerator as text before Start
 * hands it the signal and reference sources.
 */
#include "analysis/tests/beat_recording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "analysis/detection/fiducial_enumerator.h"

namespace RhythTest {

using testing_sources::EventData;
using testing_sources::PlainEvent;
using testing_sources::SampleData;

std::vector<float> BeatSignal(std::size_t length, const std::vector<LONG>& peaks) {
  std::vector<float> samples(length);
  for (std::size_t t = 0; t < length; ++t) {
    // Baseline of amplitude 0.05 with a period of 3700 ticks.
    samples[t] = float(0.05 * std::sin(2.0 * std::numbers::pi * double(t) / 3700.0));
  }
  // Each peak is a Gaussian of height 1 and width 6 ticks, cut off 40 ticks either side and
  // clipped to the signal; peaks this close add.
  constexpr LONG kReach = 40;
  for (const LONG peak : peaks) {
    for (LONG t = std::max<LONG>(peak - kReach, 0);
         t < std::min<LONG>(peak + kReach, LONG(length)); ++t) {
      const double x = double(t - peak) / 6.0;
      samples[t] += float(std::exp(-0.5 * x * x));
    }
  }
  return samples;
}

std::vector<LONG> WanderingPeaks(LONG first, LONG end, LONG shortest, LONG longest) {
  std::vector<LONG> peaks;
  // A fixed seed and a linear congruential step mean the same arguments always give the same
  // peaks.
  unsigned state = 2024;
  for (LONG peak = first; peak < end;) {
    peaks.push_back(peak);
    state = state * 1103515245u + 12345u;
    // Steps run from shortest to longest inclusive: with 800 and 1200 the step is 800 plus 0 to
    // 400.
    peak += shortest + LONG((state >> 8) % unsigned(longest - shortest + 1));
  }
  return peaks;
}

std::string Exact(double value) {
  char text[40];
  // Seventeen significant digits make any double read back unchanged, so 0.1 is written
  // 0.10000000000000001.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

Quor::String FiducialSettings::Text() const {
  // minPeriod is appended only when nonzero, so the defaults give twelve fields.
  const std::string text = "0 " + Exact(width) + " " + Exact(type) + " " + Exact(minRR) + " " +
                           Exact(maxRR) + " " + Exact(minFF) + " " + Exact(maxFF) + " " +
                           range + " " + Exact(excludeEctopic) +
                           (minPeriod != 0 ? " " + Exact(minPeriod) : std::string());
  return Quor::String(text);
}

BeatRecording::BeatRecording()
    : m_signal(std::make_shared<SampleData>()),
      m_references(std::make_shared<EventData>()),
      m_document(new ChildDataDocument),
      m_edits(new Rhyth::UserEventData),
      m_numbers(new Rhyth::EventIdCache) {
  // The edits and the number cache become the document's child data under their type ids;
  // DocumentSamples gets the document only while m_inDocument holds.
  m_document->SetChildData(Rhyth::UserEventDataTypeId::Id(), m_edits.Get());
  m_document->SetChildData(Rhyth::EventIdCacheTypeId::Id(), m_numbers.Get());
}

void BeatRecording::Use(std::vector<float> samples, const std::vector<LONG>& peaks) {
  m_signal->samples = std::move(samples);
  m_references->bytes.clear();
  for (const LONG peak : peaks) m_references->Add(PlainEvent{peak + kReferenceLag, 0.0f, 1.0});
  MakeAvailable(m_signal->samples.size(), false);
}

void BeatRecording::MakeAvailable(std::size_t available, bool growing) {
  m_signal->available = std::min(available, m_signal->samples.size());
  m_references->growing = growing;
  const std::size_t all = m_references->bytes.size() / m_references->recordSize;
  std::size_t known = 0;
  while (known < all && m_references->TickAt(known) < LONG(m_signal->available)) ++known;
  m_references->available = known;
}

void BeatRecording::Edit(LONG tick, LONG record, BOOL removed) {
  const Rhyth::BeatPosition place{tick, record};
  m_edits->Add(&place, removed);
}

Quor::ComPtr<ICalcEnum> BeatRecording::MakeEnumerator(const FiducialSettings& settings) const {
  Quor::ComPtr<ICalcEnum> enumerator;
  enumerator.Attach(new Rhyth::FiducialEnumeratorObject(nullptr));
  SetParamsText(enumerator.Get(), settings.Text());
  Start(enumerator.Get(), 0);
  return enumerator;
}

HRESULT BeatRecording::Start(ICalcEnum* enumerator, LONG record, bool online) const {
  Quor::ComPtr<IEnumFloatEx> signal;
  signal.Attach(new DocumentSamples(m_signal, m_inDocument ? m_document.Get() : nullptr));
  Quor::ComPtr<IEnumEventEx> references;
  references.Attach(new testing_sources::InMemoryEvents(m_references, 0));
  IUnknown* sources[] = {signal.Get(), references.Get()};
  // The source order is signal first, then references; online passes -1 as the last argument
  // instead of 0.
  return enumerator->StartRecord(record, 2, sources, 0, kTickInterval, online ? -1 : 0);
}

HRESULT SetParamsText(ICalcEnum* enumerator, const Quor::String& text) {
  IQuorString* object = text.GetInterface();
  const HRESULT hr = enumerator->SetParams(object);
  // GetInterface hands out a reference that is released once SetParams returns.
  object->Release();
  return hr;
}

Quor::String ParamsText(ICalcEnum* enumerator) {
  IQuorString* text = nullptr;
  // A failed GetParams yields an empty string; otherwise Adopt takes over the returned reference.
  if (FAILED(enumerator->GetParams(&text))) return Quor::String();
  Quor::String result;
  result.Adopt(text);
  return result;
}

}  // namespace RhythTest
