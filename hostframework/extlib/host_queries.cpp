/*
 * Answers extensions' questions to the host's data document by querying interfaces from the given
 * IUnknown and calling them. The functions keep no state but type words cached in function-local
 * statics; a missing interface makes them answer false, a default, or nothing.
 * ComputePreviewCompression chains the selection, the view's shown range, TicksBetween and
 * PreviewCompressionFactor. UpdateArithmeticFormula reuses or installs an arithmetic calculation
 * before handing it fresh settings.
 */
#include "hostframework/extlib/host_queries.h"

#include <algorithm>
#include <limits>

#include "hostframework/extlib/host_calls.h"
#include "platform/pendrel/channel_description.h"
#include "platform/pendrel/device_sampling.h"
#include "platform/pendrel/framework_ids.h"
#include "platform/pendrel/preview_document.h"

namespace ExtLib {

namespace {

// The id is looked up once, on the first call, and then kept for the module's life.
WORD ArithmeticComponentId() {
  static const WORD id = GetTarnGuidId(GUID_TarnArithmetic);
  return id;
}

// Ticks from `start` to `end`, counted across records by the document; 0 when it cannot count.
LONGLONG TicksBetween(IUnknown* hostDocument, PendrelPosition start, PendrelPosition end) {
  // Within one record the offsets subtract directly: offsets 100 to 350 give 250. An end before
  // the start gives a negative count.
  if (start.record == end.record) return LONGLONG(end.offset) - start.offset;
  // Across records, both positions become sample indices through the document's index, so the
  // count includes the records between. Without the index, or when a conversion fails, the count
  // is 0.
  auto index = Query<IPendrelSampleIndex>(hostDocument);
  LONGLONG first = 0, last = 0;
  if (!index || FAILED(index->TickToSampleIndex(start.record, start.offset, &first)) ||
      FAILED(index->TickToSampleIndex(end.record, end.offset, &last))) {
    return 0;
  }
  return last - first;
}

bool SelectedStretch(IUnknown* hostDocument, PendrelPosition* start, PendrelPosition* end) {
  auto objects = Query<IPendrelTypedObjects>(hostDocument);
  if (!objects) return false;
  Quor::ComPtr<IPendrelSelection> selection;
  objects->GetObjectOfType(GetHostSelectionTypeId(), IPendrelSelection::iid,
                           Quor::ComPtrOut<IPendrelSelection>::Bind(selection));
  // Only an exact S_OK counts as a selection. S_FALSE or a missing selection object leaves the
  // caller to try the view.
  return selection && selection->GetRange(start, end) == S_OK;
}

bool ShownStretch(IPendrelShownRange* view, PendrelPosition* start, PendrelPosition* end) {
  return view && view->GetShownRange(start, end) == S_OK;
}

// The compression the view shows at; 1.0 without a view or an answer, or below -0.5.
double ViewCompression(IPendrelShownRange* view) {
  double factor = 1.0;
  if (!view || view->GetCompression(&factor) != S_OK || factor < -0.5) return 1.0;
  return factor;
}

}  // namespace

// The component id fills the high word and the low word picks the object: 0 here and 1 for
// settings. A component id of 0x0012 gives 0x00120000.
DWORD GetArithmeticCalcTypeId() {
  static const DWORD type = DWORD(ArithmeticComponentId()) << 16;
  return type;
}

DWORD GetArithmeticSettingsTypeId() {
  static const DWORD type = (DWORD(ArithmeticComponentId()) << 16) | 1;
  return type;
}

DWORD GetHostSelectionTypeId() {
  static const DWORD type = (DWORD(GetTarnGuidId(GUID_TarnCore)) << 16) | 2;
  return type;
}

LONG GetMinHostMetric(IUnknown* hostObject) {
  constexpr LONG kAbsent = 16;
  // Each size starts at 16, so without the metrics interface the answer is 16. The lane height
  // asked for is that of lane 0.
  LONG label = kAbsent, button = kAbsent, lane = kAbsent;
  if (auto metrics = Query<IPendrelDisplayMetrics>(hostObject)) {
    metrics->GetLabelHeight(&label);
    metrics->GetButtonSize(&button);
    metrics->GetLaneHeight(0, &lane);
  }
  return std::min({label, button, lane});
}

void ComputePreviewCompression(IUnknown* hostDocument, IUnknown* source, LONG pixels,
                               PendrelPosition* start, PendrelPosition* end, double* compression) {
  PendrelPosition first = {0, 0}, last = {0, 0};
  auto view = Query<IPendrelShownRange>(source);
  // The selection is tried first, and the view's range only when there is none. When neither
  // answers, both positions are set to {0, 0}, whatever the failed calls left in them.
  if (!SelectedStretch(hostDocument, &first, &last) && !ShownStretch(view.Get(), &first, &last)) {
    first = last = {0, 0};
  }
  if (start) *start = first;
  if (end) *end = last;
  // A stretch of 5000 ticks on 1000 pixels gives 5.0. The {0, 0} fallback or an inverted stretch
  // gives a span of 0 or less, which takes the view's compression instead.
  const LONGLONG span = TicksBetween(hostDocument, first, last);
  if (compression) {
    *compression =
        span > 0 ? PreviewCompressionFactor(span, pixels) : ViewCompression(view.Get());
  }
}

bool GetChannelDataText(IUnknown* hostDocument, LONG record, DWORD channel,
                        ChannelDataText* text) {
  auto descriptions = Query<IPendrelChannelDescriptions>(hostDocument);
  if (!descriptions || !text) return false;
  constexpr DWORD kDataFlags = 0x40002000;
  Quor::ComPtr<IPendrelChannelDescription> description;
  auto ask = [&](LONG r) {
    return descriptions->GetChannelDescription(
        channel, kDataFlags, r, Quor::ComPtrOut<IPendrelChannelDescription>::Bind(description));
  };
  // The given record is asked first. When that fails or yields no description, the same question
  // is asked with record -2, and the answer is false only when both come back empty.
  if ((FAILED(ask(record)) || !description) && (FAILED(ask(-2)) || !description)) return false;
  IQuorString* name = nullptr;
  IQuorString* unit = nullptr;
  description->GetName(&name);
  description->GetUnit(&unit);
  text->name = AdoptText(name);
  text->unit = AdoptText(unit);
  LONG prefix = 8;
  description->GetUnitPrefix(&prefix);
  text->prefix = prefix;
  return true;
}

bool GetChannelCalc(IUnknown* hostDocument, PendrelChannelRef channel, DWORD expectedType,
                    Quor::ComPtr<IUnknown>& calculation) {
  auto channels = Query<IPendrelChannelData>(hostDocument);
  if (!channels) return false;
  Quor::ComPtr<IUnknown> object;
  channels->GetCalculation(channel.index, channel.kind, Quor::ComPtrOut<IUnknown>::Bind(object));
  auto calc = Query<IPendrelCalculation>(object.Get());
  DWORD type = 0;
  // Only a calculation whose type word matches is handed out, as the object the host gave. On a
  // mismatch, `calculation` keeps what it held.
  if (!calc || FAILED(calc->GetTypeId(&type)) || type != expectedType) return false;
  calculation = object;
  return true;
}

bool GetChannelValueRange(IUnknown* hostDocument, LONG record, DWORD channel, double* minimum,
                          double* maximum) {
  auto channels = Query<IPendrelChannelData>(hostDocument);
  if (!channels || !minimum || !maximum) return false;
  constexpr DWORD kDataFlags = 0x40001000;
  double low = std::numeric_limits<double>::max();
  double high = std::numeric_limits<double>::lowest();
  if (FAILED(channels->GetValueRange(channel, kDataFlags, record, &low, &high))) {
    channels->GetValueRange(channel, kDataFlags, -2, &low, &high);
  }
  double offset = 0.0, scale = 1.0;
  // The offset is added before scaling: low 10, offset -2 and scale 0.5 give a minimum of 4.
  // Offset and scale start at 0 and 1.
  channels->GetOffsetAndScale(channel, &offset, &scale);
  *minimum = (low + offset) * scale;
  *maximum = (high + offset) * scale;
  return true;
}

bool UpdateArithmeticFormula(IPendrelChannelData* channels, PendrelChannelRef channel,
                             const Quor::String& formula, const Quor::String& unit) {
  if (!channels) return false;
  Quor::ComPtr<IUnknown> object;
  channels->GetCalculation(channel.index, channel.kind, Quor::ComPtrOut<IUnknown>::Bind(object));
  auto calc = Query<IPendrelCalculation>(object.Get());
  DWORD type = 0;
  // A calculation of another type is reset and replaced by a new arithmetic one set on the
  // channel. An arithmetic one already there is kept, and only its settings change.
  if (!calc || FAILED(calc->GetTypeId(&type)) || type != GetArithmeticCalcTypeId()) {
    if (calc) calc->Reset();
    calc = CreateHostObject<IPendrelCalculation>(GetArithmeticCalcTypeId());
    if (!calc) return false;
    channels->SetCalculation(channel.index, channel.kind, calc.Get());
  }
  // Fresh settings carrying both texts are made on each call. The result is the calculation's
  // answer to taking them.
  auto settings = CreateHostObject<IPendrelArithmeticSettings>(GetArithmeticSettingsTypeId());
  if (!settings) return false;
  if (FAILED(settings->SetTexts(TextArgument(formula), TextArgument(unit), 0))) return false;
  return SUCCEEDED(calc->TakeSettings(settings.Get(), -1));
}

bool SetArithmeticFormula(IUnknown* hostDocument, PendrelChannelRef channel,
                          const Quor::String& formula, const Quor::String& unit) {
  auto channels = Query<IPendrelChannelData>(hostDocument);
  return UpdateArithmeticFormula(channels.Get(), channel, formula, unit);
}

// For 3000 ticks on 600 pixels the factor is 5.0. Zero or negative pixels count as one column,
// which gives 3000.
double PreviewCompressionFactor(LONGLONG span, LONG pixels) {
  // Not a rounder step nor a capped one: a compression coarser than the fit leaves the stretch
  // short of the preview's right edge, and where the record ends there the pane keeps its data's
  // end at that edge, which pushes the stretch's start away from the left one.
  return double(span) / double(std::max<LONG>(pixels, 1));
}

}  // namespace ExtLib
