// The stand-in host's label service of one trace display lane: it keeps the lane's value scale
// (an axis adjuster over the values from the lane's top row to its bottom one) and draws the
// scale's values, right-aligned at their rows, with the unit above them, into the rectangle a
// graticule gives it beside a record's start. Made afresh for every lane that asks; logs what
// it is given.
#pragma once

#include <string>

#include "core/com_ptr.h"
#include "host/traces/axis_adjuster.h"
#include "platform/pendrel/trace_labels.h"
#include "platform/win32/com_object.h"

namespace PendrelHost {

class LabelService final : public SimpleUnknownImp1<IPendrelLabelService, 0> {
 public:
  LabelService();

  // The width of the widest label this service draws, "-0000.00", plus the margin.
  HRESULT AdjustLabelWidth(LONG margin, DWORD reserved, HDC dc, LONG* width) override;
  HRESULT SetScale(DWORD paneValue, const double* scale, LONG laneHeight,
                   IQuorString* unit) override;
  HRESULT GetScale(IUnknown** scale) override;
  HRESULT DrawLabel(HDC dc, const RECT* rect, HDC attributeDc) override;

  const double* Scale() const { return m_scale; }
  const std::u16string& Unit() const { return m_unit; }

 private:
  // The widest text a label of this service has.
  static constexpr char16_t kWidestLabel[] = u"-0000.00";

  Quor::ComPtr<AxisAdjuster> m_axis;
  double m_scale[2] = {1.0, 0.0};
  LONG m_laneHeight = 0;
  std::u16string m_unit;
};

// Makes a label service for the class registry.
HRESULT MakeLabelService(DWORD type, REFIID iid, void** object);

}  // namespace PendrelHost
