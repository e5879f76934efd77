/*
 * Keeps an x or y axis range for each plot identifier and axis, logging every call. SetPlotRange
 * and Restore share one check, so a range refused from a module is refused when restored as well.
 */
#include "host/document/plot_range_store.h"

#include <cmath>

#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/host_text.h"

namespace PendrelHost {

namespace {

constexpr const char* kPlotRangeStoreService = "PlotRangeStore";

// Only the x and y axes with finite bounds; NaN or infinity is refused, but min above max is kept.
bool IsStorable(DWORD axis, PlotRange range) {
  return (axis == kPlotAxisX || axis == kPlotAxisY) && std::isfinite(range.min) &&
         std::isfinite(range.max);
}

}  // namespace

HRESULT PlotRangeStore::GetPlotRange(IQuorString* plotId, DWORD axis, double* min, double* max) {
  Tarn::RecordCall(kPlotRangeStoreService, "GetPlotRange",
                   Tarn::QuotedText(plotId) + ", axis=" + std::to_string(axis));
  // A missing range reads as zeros with S_FALSE.
  if (!min || !max) return E_POINTER;
  *min = *max = 0;
  const auto found = m_ranges.find({Tarn::TextOf(plotId), axis});
  if (found == m_ranges.end()) return S_FALSE;
  *min = found->second.min;
  *max = found->second.max;
  return S_OK;
}

HRESULT PlotRangeStore::SetPlotRange(IQuorString* plotId, DWORD axis, double min, double max) {
  Tarn::RecordCall(kPlotRangeStoreService, "SetPlotRange",
                   Tarn::QuotedText(plotId) + ", axis=" + std::to_string(axis));
  return Restore({Tarn::TextOf(plotId), axis}, {min, max}) ? S_OK : E_INVALIDARG;
}

bool PlotRangeStore::Restore(const PlotRangeKey& key, PlotRange range) {
  if (!IsStorable(key.second, range)) return false;
  // Replaces any earlier range for the same plot and axis.
  m_ranges[key] = range;
  return true;
}

}  // namespace PendrelHost
