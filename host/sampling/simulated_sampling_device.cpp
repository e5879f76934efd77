/*
 * Replays a shared Recording into one attached data document and logs each interface call under
 * the "SamplingDevice" service name. AttachTarget holds the document and builds a
 * SamplingSimulator that reads the recording and the document's own shared source and writes into
 * the document. RequestStart either starts at once through Begin or, when confirmation is needed,
 * waits for ConfirmStart. Begin opens the simulator and advances it by m_ticksPerStart ticks. Stop
 * closes the simulator but keeps the target, while Detach drops the simulator and then the target.
 */
#include "host/sampling/simulated_sampling_device.h"

#include <cmath>
#include <string>

#include "core/quor_string.h"
#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"

namespace PendrelHost {

namespace {

constexpr const char* kSimulatedSamplingDeviceService = "SamplingDevice";

IQuorString* TextFor(const std::u16string& text) {
  // An empty text gives a null string interface, so the caller gets no error text rather than an
  // empty one.
  return text.empty() ? nullptr : Quor::String(text).GetInterface();
}

// Every caller may pass a null error pointer, so clearing the out-parameter only when it exists
// keeps early returns from leaving a stale value.
void ClearText(IQuorString** text) {
  if (text) *text = nullptr;
}

}  // namespace

SimulatedSamplingDevice::SimulatedSamplingDevice(std::shared_ptr<const Recording> source)
    : m_source(std::move(source)), m_ticksPerStart(std::llround(m_source->SampleRate())) {}

// Detaching here makes the simulator go before the target it writes into.
SimulatedSamplingDevice::~SimulatedSamplingDevice() { Detach(); }

HRESULT SimulatedSamplingDevice::IsSampling(DWORD, VARIANT_BOOL* sampling) {
  Tarn::RecordCall(kSimulatedSamplingDeviceService, "IsSampling");
  if (!sampling) return E_POINTER;
  *sampling = Sampling() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT SimulatedSamplingDevice::SelectChannels(DWORD, DWORD channelWord) {
  Tarn::RecordCall(kSimulatedSamplingDeviceService, "SelectChannels",
                   "channels=" + Tarn::HexWord(channelWord));
  return S_OK;
}

HRESULT SimulatedSamplingDevice::SetUp(DWORD, DWORD channelWord, DWORD mode) {
  Tarn::RecordCall(kSimulatedSamplingDeviceService, "SetUp",
                   "channels=" + Tarn::HexWord(channelWord) + ", mode=" + std::to_string(mode));
  return S_OK;
}

HRESULT SimulatedSamplingDevice::RequestStart(DWORD, WORD* confirm, IQuorString** error) {
  Tarn::RecordCall(kSimulatedSamplingDeviceService, "RequestStart");
  // The error text is cleared before any check, so on every return it is either null or set by
  // this call.
  ClearText(error);
  if (!confirm) return E_POINTER;
  *confirm = 0;
  // A device that is already sampling answers S_FALSE and changes nothing.
  if (Sampling()) return S_FALSE;
  // A stored failure is checked before the target, so it is reported even when no document is
  // attached.
  if (m_failure) {
    if (error) *error = TextFor(m_failure->text);
    return m_failure->code;
  }
  if (!m_target) {
    if (error) *error = TextFor(u"There is no document to sample into.");
    return E_UNEXPECTED;
  }
  // When confirmation is needed, nothing starts yet: confirm becomes 1 and the start is left for
  // ConfirmStart.
  if (m_confirmationNeeded) {
    m_awaitingConfirmation = true;
    *confirm = 1;
    return S_OK;
  }
  return Begin(error);
}

HRESULT SimulatedSamplingDevice::ConfirmStart(DWORD, double time, IQuorString** error) {
  Tarn::RecordCall(kSimulatedSamplingDeviceService, "ConfirmStart", "time=" + std::to_string(time));
  ClearText(error);
  // ConfirmStart only works after RequestStart asked for confirmation and while a target is still
  // attached. The time argument is only logged.
  if (!m_awaitingConfirmation || !m_target) return E_UNEXPECTED;
  m_awaitingConfirmation = false;
  return Begin(error);
}

HRESULT SimulatedSamplingDevice::Begin(IQuorString** error) {
  // m_simulator exists here because both callers require m_target, and AttachTarget and Detach
  // always set or clear the two together.
  if (!m_simulator->Open(m_blockTicks)) {
    // Finished() tells apart a recording that has been fully replayed from a document that refused
    // to start.
    if (error) {
      *error = TextFor(m_simulator->Finished() ? u"The recording has been replayed to its end."
                                               : u"A document refused to start sampling.");
    }
    return E_FAIL;
  }
  // The first block is advanced right after opening. Advance does nothing unless Sampling()
  // reports true.
  Advance(m_ticksPerStart);
  return S_OK;
}

HRESULT SimulatedSamplingDevice::Stop(DWORD) {
  Tarn::RecordCall(kSimulatedSamplingDeviceService, "Stop");
  m_awaitingConfirmation = false;
  // With no target attached there is no simulator, so Stop only clears the pending confirmation.
  if (m_simulator) m_simulator->Close();
  return S_OK;
}

HRESULT SimulatedSamplingDevice::AttachTarget(DWORD, IUnknown* document) {
  Tarn::RecordCall(kSimulatedSamplingDeviceService, "AttachTarget");
  DataDocument* target = AsDataDocument(document);
  if (!target) return E_INVALIDARG;
  // Attaching the document that is already attached keeps the simulator and its progress.
  if (target == m_target.get()) return S_OK;
  // A different document replaces the current one, and its simulator is dropped first.
  Detach();
  m_target = Tarn::Hold(target);
  m_simulator = std::make_unique<SamplingSimulator>(*m_source, target->SharedSource(), *target);
  return S_OK;
}

HRESULT SimulatedSamplingDevice::DetachTarget(DWORD, IUnknown* document) {
  Tarn::RecordCall(kSimulatedSamplingDeviceService, "DetachTarget");
  // A document other than the attached one leaves everything as it is and returns S_FALSE.
  if (!m_target || AsDataDocument(document) != m_target.get()) return S_FALSE;
  Detach();
  return S_OK;
}

int64_t SimulatedSamplingDevice::Advance(int64_t ticks) {
  // The result is the simulator's own count, or 0 when not sampling.
  return Sampling() ? m_simulator->Advance(ticks) : 0;
}

void SimulatedSamplingDevice::Detach() {
  // The simulator tells the target's sinks of the stop before the target may go.
  m_simulator.reset();
  m_target.reset();
  m_awaitingConfirmation = false;
}

SimulatedSamplingDevice& AddSimulatedDevice(DataDocument& document) {
  Tarn::HeldReference<SimulatedSamplingDevice> device(
      new SimulatedSamplingDevice(document.SharedSource()));
  document.Devices()->Add(device.get());
  return *device;
}

}  // namespace PendrelHost
