/*
 * Keeps the formula, unit, scaling and source flag of one calculated output. Each setter records
 * its call in the call log before it checks or stores anything, and the getters return the stored
 * text as a new string interface.
 */
#include "host/calc/calc_output.h"

#include "core/quor_string.h"
#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/host_text.h"

namespace PendrelHost {

namespace {

constexpr const char* kCalcOutputService = "CalcOutput";

// E_POINTER when there is nowhere to write; otherwise wraps the text, empty text included, in a
// string object and returns its interface.
HRESULT GiveText(const std::u16string& text, IQuorString** out) {
  if (!out) return E_POINTER;
  *out = Quor::String(text).GetInterface();
  return S_OK;
}

}  // namespace

HRESULT CalcOutput::SetSource(DWORD present, DWORD channel, DWORD flags) {
  Tarn::RecordCall(kCalcOutputService, "SetSource",
                   "present=" + std::to_string(present) + ", channel=" + Tarn::HexWord(channel) +
                       ", flags=" + Tarn::HexWord(flags));
  // Any nonzero `present` counts as a source; channel and flags only reach the log.
  m_hasSource = present != 0;
  return S_OK;
}

HRESULT CalcOutput::SetFormula(IQuorString* formula) {
  Tarn::RecordCall(kCalcOutputService, "SetFormula", "formula=" + Tarn::QuotedText(formula));
  // A null formula is still logged, then rejected, and the stored formula stays unchanged.
  if (!formula) return E_POINTER;
  m_formula = Tarn::TextOf(formula);
  return S_OK;
}

HRESULT CalcOutput::GetFormula(IQuorString** formula) { return GiveText(m_formula, formula); }

HRESULT CalcOutput::GetUnit(IQuorString** unit) { return GiveText(m_unit, unit); }

HRESULT CalcOutput::GetScaling(PendrelOutputScaling* scaling) {
  if (!scaling) return E_POINTER;
  *scaling = m_scaling;
  return S_OK;
}

}  // namespace PendrelHost
