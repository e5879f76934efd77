/*
 * Measurement functions for the host's table compute their values from a shared analysis of the
 * table's selection. When the source or the selection is dirty, Calculate rebuilds the analysis
 * inputs from the document: data source, a settings copy whose region is the selection, beat
 * channel, hand edits and data extent. It then asks AnalyseShared for an analysis, passing the
 * document's engine when that engine already holds the same inputs. Each subclass's FinalValue
 * writes one VARIANT from that analysis, and the time and power bases scale it afterwards. The
 * document is found once at construction and held with one reference until destruction.
 */
#include "analysis/measurements/measurement_function.h"

#include <cmath>

#include "analysis/document/document.h"
#include "analysis/document/document_ids.h"
#include "analysis/engine/hrv_spectrum.h"
#include "core/com_call_guard.h"

namespace Rhyth {

namespace {

// Seconds to milliseconds; powers apply it twice.
constexpr double kMilli = 1000.0;

// The analysis document of the host document behind the host object, with one reference;
// null when there is none.
Document* FindDocument(IUnknown* host) {
  Quor::ComPtr<IPendrelModuleDocuments> documents;
  if (host) {
    host->QueryInterface(IPendrelModuleDocuments::iid,
                         Quor::ComPtrOut<IPendrelModuleDocuments>::Bind(documents));
  }
  if (!documents) return nullptr;
  Quor::ComPtr<IUnknown> child;
  // Asks for the module's own document under the host document; a host without one leaves `child`
  // null.
  documents->GetModuleDocument(DocumentTypeId::Id(), Quor::ComPtrOut<IUnknown>::Bind(child));
  IRhythDocument* rhyth = nullptr;
  // The reference this QueryInterface adds is the one the destructor releases.
  if (!child || FAILED(child->QueryInterface(IRhythDocument::iid, reinterpret_cast<void**>(&rhyth)))) {
    return nullptr;
  }
  return static_cast<Document*>(rhyth);
}

// Part of the inputs, so an analysis made before the recording grew no longer matches.
DataExtent ExtentOf(IPendrelDataSource* source) {
  DataExtent extent;
  source->GetRecordCount(&extent.records);
  source->GetDataEnd(0x80000000, &extent.endOffset, &extent.endRecord);
  return extent;
}

// The document's own analysis when it is one of these inputs: a range analysis of the same
// data with the same settings, region, beat channel and beat edits.
const AnalysisEngine* DocumentAnalysisOf(Document& document, const AnalysisInputs& inputs) {
  // Only an analysis of this same data source can be reused.
  if (inputs.source.Get() != document.DataSource() || !inputs.settings) return nullptr;
  return document.EngineHoldsAnalysisOf(*inputs.settings.Get(), inputs.added, inputs.removed,
                                        inputs.channel)
             ? &document.Engine()
             : nullptr;
}

HRESULT TextOut(const Quor::String& text, IQuorString** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // An empty text gives E_FAIL with `*out` left null, so the host shows no unit or format.
  if (text.IsEmpty()) return E_FAIL;
  return Quor::GuardedCall([&] {
    *out = text.GetInterface();
    return S_OK;
  });
}

// Scales a real value that the calculation gave; a failure stays as it is.
HRESULT Scaled(HRESULT hr, VARIANT& value, double factor) {
  // Only a successful real value is scaled; counts (VT_I4) and failures pass through unchanged.
  if (hr != S_OK || value.vt != VT_R8) return hr;
  value.dblVal *= factor;
  return hr;
}

}  // namespace

RhythTabulonFuncBase::RhythTabulonFuncBase(TabulonFuncClassBase* classObject, IUnknown* host,
                                           LONG_PTR x)
    : ChanDataFuncIfRecordDataMatchesDoc(classObject, host, LONG(x)),
      m_document(FindDocument(host)) {}

RhythTabulonFuncBase::~RhythTabulonFuncBase() {
  if (m_document) static_cast<IRhythDocument*>(m_document)->Release();
}

IPendrelDataSource* RhythTabulonFuncBase::DataSource() const {
  // Null before the first calculation, after Detach, and when the inputs had no source.
  if (!m_analysis) return nullptr;
  return m_analysis->inputs.source.Get();
}

AnalysisInputs RhythTabulonFuncBase::Inputs() const {
  AnalysisInputs inputs;
  inputs.document = m_document;
  Quor::ComPtr<IUnknown> data;
  // With no source or no data, `inputs.source` stays null and Calculate makes no analysis.
  if (Source()) Source()->GetDataSource(Quor::ComPtrOut<IUnknown>::Bind(data));
  if (data) {
    data->QueryInterface(IPendrelDataSource::iid,
                         Quor::ComPtrOut<IPendrelDataSource>::Bind(inputs.source));
  }
  // A point is analysed as one tick.
  TabulonSelection selection = Selection();
  if (selection.startOffset == selection.endOffset &&
      selection.startRecord == selection.endRecord) {
    // For example, a point at offset 500 becomes the region 500 to 501 in the same record.
    ++selection.endOffset;
  }
  // Inputs is only reached from Calculate after `m_document` was checked.
  inputs.settings.Attach(m_document->GetSettings().Clone());
  inputs.settings->source.selectionOnly = 1;
  inputs.settings->analysis.region = {selection.startOffset, selection.startRecord,
                                      selection.endOffset, selection.endRecord};
  inputs.channel = m_document->Detector().GetFiducialChannel();
  if (const UserEventData* edits = m_document->GetData().UserEvents()) {
    // Copied so that a later hand edit makes these inputs stop matching the shared analysis.
    inputs.added = edits->Added();
    inputs.removed = edits->Removed();
  }
  if (inputs.source) inputs.extent = ExtentOf(inputs.source.Get());
  return inputs;
}

HRESULT RhythTabulonFuncBase::Calculate() {
  if (!m_document) return E_FAIL;
  // Other dirty flags reuse the analysis already held.
  if (DirtyMask() & (kTabulonSourceChanged | kTabulonSelectionChanged)) {
    AnalysisInputs inputs = Inputs();
    // Dropped first, so a source that has gone leaves no stale analysis behind.
    m_analysis.reset();
    m_analysed = false;
    if (inputs.source) {
      const AnalysisEngine* same = DocumentAnalysisOf(*m_document, inputs);
      m_analysis = AnalyseShared(std::move(inputs), same);
      // An analysis with no intervals gives an empty cell rather than zeros.
      m_analysed = m_analysis->intervals != 0;
    }
  }
  if (!m_analysed) return E_FAIL;
  const HRESULT hr = FinalValue(Value());
  // On failure the cell is cleared instead of keeping the previous value.
  if (hr != S_OK) VariantClear(&Value());
  return hr;
}

HRESULT RhythTabulonFuncBase::GetUnitString(IQuorString** unit) {
  return Quor::GuardedCall([&] { return TextOut(UnitText(), unit); });
}

HRESULT RhythTabulonFuncBase::GetNumberFormat(LONG_PTR, LONG_PTR, IQuorString** format) {
  return Quor::GuardedCall([&] { return TextOut(NumberFormat(), format); });
}

HRESULT RhythTabulonFuncBase::Detach() {
  ChanDataFuncIfRecordDataMatchesDoc::Detach();
  // Releases this function's hold, so the analysis is freed once no other function holds it.
  m_analysis.reset();
  m_analysed = false;
  return S_OK;
}

HRESULT RealMeasurement::FinalValue(VARIANT& value) {
  // A missing value or a NaN value gives E_FAIL, which leaves the cell empty.
  const std::optional<double> real = Real(Engine());
  // An undefined statistic (SD2 of a rhythm whose term under the root is negative) leaves the
  // cell empty, as a share of no power does.
  if (!real || std::isnan(*real)) return E_FAIL;
  VariantClear(&value);
  value.vt = VT_R8;
  value.dblVal = *real;
  return S_OK;
}

HRESULT CountMeasurement::FinalValue(VARIANT& value) {
  VariantClear(&value);
  value.vt = VT_I4;
  // Never fails.
  value.lVal = LONG(Count(Engine()));
  return S_OK;
}

HRESULT RhythTabulonTimeBase::Calculate() {
  return Scaled(RealMeasurement::Calculate(), Value(), kMilli);
}

Quor::String RhythTabulonTimeBase::UnitText() const {
  return AnalysisEngine::FormatWithSIPrefix(-3, u"s");
}

// For example, 0.0004 s² becomes 0.4 after the first scaling and 400 ms² after the second. A
// failure of the first step is passed through the second unchanged.
HRESULT RhythTabulonPowerBase::Calculate() {
  // Seconds squared to milliseconds squared, one factor at a time.
  const HRESULT hr = Scaled(RealMeasurement::Calculate(), Value(), kMilli);
  return Scaled(hr, Value(), kMilli);
}

Quor::String RhythTabulonPowerBase::UnitText() const {
  return AnalysisEngine::FormatWithSIPrefix(-3, kPowerUnitText);
}

}  // namespace Rhyth
