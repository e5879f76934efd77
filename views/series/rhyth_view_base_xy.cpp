/*
 * Drives a scatter plot whose data, ids, units and markup a subclass supplies. Setup fixes each
 * axis's scale and unit and creates the plot. Each data update rebuilds the x, y and optional mark
 * enumerators over the document's view state and hands them to the plot proxy. A clicked point's
 * label is parsed back into a beat for ShowBeat.
 */
#include "views/series/rhyth_view_base_xy.h"

#include <locale>
#include <sstream>

#include "views/data/view_enumerators.h"
#include "views/series/point_click_entry.h"
#include "views/series/view_setup.h"

namespace Rhyth {

TARN_DEFINE_EVENT_TABLE(RhythViewBaseXY, RhythViewBase, PointClickedEntry<RhythViewBaseXY>())

bool ParsePointLabel(const Quor::String& label, LONG& record, LONG& tick) {
  std::istringstream text(label.ToUtf8String());
  // The classic locale keeps the parse independent of the user's number format.
  text.imbue(std::locale::classic());
  long long first = 0, second = 0;
  // Only the first two numbers count: "1200\t3 x" gives tick 1200 and record 3.
  if (!(text >> first >> second)) return false;
  // Values beyond the 32-bit range fail rather than wrap.
  if (first < INT32_MIN || first > INT32_MAX || second < INT32_MIN || second > INT32_MAX) {
    return false;
  }
  tick = LONG(first);
  record = LONG(second);
  return true;
}

RhythViewBaseXY::~RhythViewBaseXY() = default;

void RhythViewBaseXY::OnPointClicked(const Quor::String&, const Quor::String& label) {
  LONG record = 0, tick = 0;
  if (ParsePointLabel(label, record, tick)) ShowBeat(record, tick);
}

void RhythViewBaseXY::SetupWindow() {
  OWL::TWindow::SetupWindow();
  // Scales and units are fixed here, once, and every enumerator rebuild reuses them.
  m_xScale = PrefixScale(GetXUnitPrefix());
  m_yScale = PrefixScale(GetYUnitPrefix());
  m_xUnit = MakeAxisUnit(GetXUnitName(), GetXUnitPrefix());
  m_yUnit = MakeAxisUnit(GetYUnitName(), GetYUnitPrefix());
  SetUpPlot(GetPlotId());
  FirstRefresh();
}

void RhythViewBaseXY::MakeEnumerators() {
  m_xInfo.Clear();
  m_yInfo.Clear();
  m_xEnum.Clear();
  m_yEnum.Clear();
  // Clearing first leaves the mark enumerator empty when the view names no mark series.
  m_markEnum.Clear();
  const ScatterEnums made = CreateScatterEnums(
      GetData(), {GetXDataId(), m_xUnit.Get(), m_xScale}, {GetYDataId(), m_yUnit.Get(), m_yScale},
      m_document ? m_document->ViewState() : nullptr);
  m_xEnum.Attach(made.x);
  m_yEnum.Attach(made.y);
  m_xEnum->QueryInterface(IEtchEnumInfo::iid, Quor::ComPtrOut<IEtchEnumInfo>::Bind(m_xInfo));
  m_yEnum->QueryInterface(IEtchEnumInfo::iid, Quor::ComPtrOut<IEtchEnumInfo>::Bind(m_yInfo));
  const Quor::String markId = GetMarkDataId();
  if (!markId.IsEmpty()) {
    m_markEnum.Attach(
        CreateMarkEnum(GetData(), markId, m_document ? m_document->ViewState() : nullptr));
  }
}

void RhythViewBaseXY::HandOverToProxy() {
  Quor::EtchProxyBase* proxy = Plot() ? Plot()->Proxy() : nullptr;
  if (!proxy) return;
  proxy->SetData(GetXDataId(), m_xEnum.Get());
  proxy->SetData(GetYDataId(), m_yEnum.Get());
  if (m_markEnum) proxy->SetData(GetMarkDataId(), m_markEnum.Get());
  // The y series is registered against the x series under the plot id.
  proxy->RegisterSeries(GetYDataId(), GetXDataId(), GetPlotId(), 1);
}

void RhythViewBaseXY::UpdatePlotData(DWORD flags) {
  if (flags & kResetData) {
    MakeEnumerators();
    HandOverToProxy();
  }
  // When both flags are set, the enumerators are rebuilt twice. An axis with no values clears the
  // plot; if either count cannot be read, the proxy is left as it was.
  if (flags & kRefreshData) {
    MakeEnumerators();
    DWORD xCount = 0, yCount = 0;
    if (m_xInfo && m_yInfo && SUCCEEDED(m_xInfo->GetCount(&xCount)) &&
        SUCCEEDED(m_yInfo->GetCount(&yCount))) {
      if (xCount == 0 || yCount == 0) {
        if (Plot() && Plot()->Proxy()) Plot()->Proxy()->ClearAll();
      } else {
        HandOverToProxy();
      }
    }
  }
  CarryOutPlotFlags(flags, GetPlotId(), GetUpdateMode(), m_xRange, m_yRange,
                    [this](ViewRange& x, ViewRange& y) {
                      GetDefaultRanges(m_xInfo.Get(), m_yInfo.Get(), x, y);
                    });
}

bool RhythViewBaseXY::BuildMarkup(Quor::String& markup) {
  // No markup is built until the enumerators exist.
  if (!m_xInfo || !m_yInfo) return false;
  GetMarkup(markup, m_xInfo.Get(), m_yInfo.Get());
  return true;
}

}  // namespace Rhyth
