/*
 * Draws a trace lane's value labels. SetScale stores the lane's gain, offset, height and unit and
 * turns them into a value range for the axis adjuster. DrawLabel then asks that adjuster for up to
 * five tick values and places each at the row floor((value + offset) * gain) below the rectangle's
 * top. AdjustLabelWidth widens the label column to fit the widest label.
 */
#include "host/traces/label_service.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/host_text.h"

namespace PendrelHost {

namespace {

constexpr std::string_view kLabelServiceService = "LabelService";
// The most labels a lane shows.
constexpr LONG kMostLabels = 5;

std::u16string LabelText(double value) {
  char text[32];
  // Magnitudes below 1e-12 print as "0", so a residue such as 3e-17 shows no exponent. %g output
  // is ASCII, so widening each char keeps the text.
  std::snprintf(text, sizeof text, "%g", std::fabs(value) < 1e-12 ? 0.0 : value);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

// Runs `draw` with the interface font selected and text drawn black over what is there.
template <class Draw>
void WithLabelFont(HDC dc, Draw&& draw) {
  const HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  const COLORREF colour = SetTextColor(dc, RGB(0, 0, 0));
  const int mode = SetBkMode(dc, TRANSPARENT);
  draw();
  SetBkMode(dc, mode);
  SetTextColor(dc, colour);
  SelectObject(dc, font);
}

}  // namespace

LabelService::LabelService() : m_axis(new AxisAdjuster({})) {}

HRESULT MakeLabelService(DWORD, REFIID iid, void** object) {
  Tarn::RecordCall(kLabelServiceService, "Create");
  auto* service = new LabelService();
  service->AddRef();
  const HRESULT hr = service->QueryInterface(iid, object);
  service->Release();
  return hr;
}

HRESULT LabelService::AdjustLabelWidth(LONG margin, DWORD, HDC dc, LONG* width) {
  if (!width) return E_POINTER;
  // With no device context given, the screen's is borrowed for measuring and released afterwards.
  const HDC measuring = dc ? dc : GetDC(nullptr);
  SIZE size = {};
  WithLabelFont(measuring, [&] {
    GetTextExtentPoint32W(measuring, kWidestLabel, int(std::size(kWidestLabel) - 1), &size);
  });
  if (!dc) ReleaseDC(nullptr, measuring);
  *width = std::max(*width, LONG(size.cx) + margin);
  Tarn::RecordCall(kLabelServiceService, "AdjustLabelWidth",
                   "margin=" + std::to_string(margin) + ", width=" + std::to_string(*width));
  return S_OK;
}

HRESULT LabelService::SetScale(DWORD paneValue, const double* scale, LONG laneHeight,
                               IQuorString* unit) {
  if (!scale) return E_POINTER;
  m_unit = Tarn::TextOf(unit);
  Tarn::RecordCall(kLabelServiceService, "SetScale",
                   "paneValue=" + std::to_string(paneValue) + ", gain=" + std::to_string(scale[0]) +
                       ", offset=" + std::to_string(scale[1]) + ", height=" +
                       std::to_string(laneHeight) + ", unit=\"" + Tarn::Utf8(m_unit) + "\"");
  m_scale[0] = scale[0];
  m_scale[1] = scale[1];
  m_laneHeight = laneHeight;
  // The scale and height are stored before this check, so after a rejected call DrawLabel uses
  // them while the adjuster keeps its earlier range.
  if (scale[0] == 0.0 || laneHeight <= 0) return E_INVALIDARG;
  // The values at the lane's top and bottom rows.
  const double range[2] = {double(laneHeight) / scale[0] - scale[1], -scale[1]};
  // With gain 2, offset 10 and height 100, the range is {40, -10}.
  m_axis->SetRangeAndUnits(range, 0);
  const RECT lane = {0, 0, 0, laneHeight};
  m_axis->SetScaleRect(&lane);
  return S_OK;
}

// Gives out the adjuster itself with an added reference, which the caller releases.
HRESULT LabelService::GetScale(IUnknown** scale) {
  if (!scale) return E_POINTER;
  *scale = static_cast<IPendrelAxisAdjuster*>(m_axis.Get());
  (*scale)->AddRef();
  return S_OK;
}

HRESULT LabelService::DrawLabel(HDC dc, const RECT* rect, HDC) {
  if (!dc || !rect) return E_POINTER;
  Tarn::RecordCall(kLabelServiceService, "DrawLabel",
                   "left=" + std::to_string(rect->left) + ", right=" + std::to_string(rect->right));
  // An empty rectangle, or no positive lane height yet, draws nothing and answers S_FALSE.
  if (rect->right <= rect->left || m_laneHeight <= 0) return S_FALSE;
  double values[kMostLabels] = {};
  LONG count = 0;
  // count says how many of the five slots the adjuster filled, and only those are drawn.
  m_axis->GetTickRows(kMostLabels, values, &count);
  WithLabelFont(dc, [&] {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const LONG half = metrics.tmHeight / 2;
    for (LONG i = 0; i < count; ++i) {
      // With gain 2 and offset 10, the value 0 lands 20 rows below the rectangle's top.
      const LONG row = rect->top + LONG(std::floor((values[i] + m_scale[1]) * m_scale[0]));
      // A label stays wholly inside the lane, its middle at its row where there is room.
      const LONG top = std::clamp(row - half, rect->top, rect->bottom - metrics.tmHeight);
      RECT text = {rect->left, top, rect->right - 2, top + metrics.tmHeight};
      const std::u16string label = LabelText(values[i]);
      DrawTextW(dc, label.c_str(), int(label.size()), &text, DT_RIGHT | DT_SINGLELINE | DT_NOCLIP);
    }
    if (!m_unit.empty()) {
      // The unit sits left-aligned on the top text row, where the topmost label may also fall.
      RECT unit = {rect->left, rect->top, rect->right - 2, rect->top + metrics.tmHeight};
      DrawTextW(dc, m_unit.c_str(), int(m_unit.size()), &unit, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
    }
  });
  return S_OK;
}

}  // namespace PendrelHost
