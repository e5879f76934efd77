/*
 * Paints the background of one channel lane of one record. Draw layers, in order, the lane colour,
 * the level bands, the pre-trigger hatch, the out-of-range areas, the grid and level lines, and
 * the record's start mark, so each later layer covers the earlier ones. The grid rows come from a
 * scale object's tick values, mapped through m_rowScale by ComputeRows into m_rows and stamped
 * into one-pixel-wide monochrome bitmaps. Draw then blits those bitmaps column by column.
 * SetExtent rebuilds the bitmaps when the lane height changes, SetTimeRange resets both scales,
 * and Draw remaps them through the host's label service whenever a pane value is set and the
 * record changes.
 */
#include "tracedisplay/drawers/graticule_drawer.h"

#include <algorithm>
#include <cmath>

#include "core/bitset.h"
#include "core/com_ptr.h"
#include "core/unit_prefix.h"
#include "hostframework/display/graticule_limits.h"
#include "hostframework/host_services.h"
#include "platform/pendrel/axis_scales.h"
#include "platform/pendrel/trace_channel_settings.h"
#include "platform/pendrel/trace_data.h"
#include "platform/win32/monitors.h"
#include "tracedisplay/drawers/colour_conversion.h"
#include "tracedisplay/drawers/metafile_graticule_drawer.h"

namespace PendrelDraw {

namespace {

// How many labelled (major) and how many minor values of a scale the grid shows at most.
constexpr LONG kMajorTickCapacity = 5;
constexpr LONG kMinorTickCapacity = 25;
// Level rows beyond this would overflow the drawing coordinates.
constexpr LONG kLevelRowLimit = 16000;
// Bit of the online record asking for the pre-trigger hatch.
constexpr DWORD kOnlinePreTrigger = 0x80000000;
// Style bit of the pane that leaves records without their channel marks.
constexpr DWORD kPaneNoChannelMarks = 0x40000000;
// What the label service keeps free beside its labels.
constexpr LONG kLabelMargin = 10;

// The level block and the host's limit record mark the same lines and bands with the same bits.
static_assert(kLevelLine1 == GraticuleLimits::kLine1SecondShown &&
              kLevelLine2 == GraticuleLimits::kLine2SecondShown &&
              kLevelFillAbove == GraticuleLimits::kFirstBandShown &&
              kLevelFillBelow == GraticuleLimits::kLastBandShown &&
              kLevelFillBetween == GraticuleLimits::kMiddleBandShown &&
              kLevel1Set == GraticuleLimits::kLine1Shown &&
              kLevel2Set == GraticuleLimits::kLine2Shown);

// Brings the level block up to the limit lines and bands the host keeps for `channel`; what the
// host keeps nothing of stays as it was.
void FetchHostLimitsIntoLevels(GraticuleLevels& levels, IPendrelPropertyService* properties,
                               LONG channel) {
  // Every field is loaded from the level block first, so whatever the host leaves untouched comes
  // back unchanged after the round trip.
  GraticuleLimits limits;
  limits.line1Value = levels.level[0];
  limits.line2Value = levels.level[1];
  limits.line1Unit = levels.texts[0];
  limits.line1Prefix = levels.texts[1];
  limits.line2Unit = levels.texts[2];
  limits.line2Prefix = levels.texts[3];
  limits.line1Colour = levels.lineColour[0];
  limits.line2Colour = levels.lineColour[1];
  limits.firstBandColour = levels.beyondFirst;
  limits.middleBandColour = levels.between;
  limits.lastBandColour = levels.beyondSecond;
  limits.flags = levels.flags;
  FetchGraticuleLabelTexts(limits, properties, DWORD(channel));
  levels.level[0] = limits.line1Value;
  levels.level[1] = limits.line2Value;
  levels.texts[0] = limits.line1Unit;
  levels.texts[1] = limits.line1Prefix;
  levels.texts[2] = limits.line2Unit;
  levels.texts[3] = limits.line2Prefix;
  levels.lineColour[0] = limits.line1Colour;
  levels.lineColour[1] = limits.line2Colour;
  levels.beyondFirst = limits.firstBandColour;
  levels.between = limits.middleBandColour;
  levels.beyondSecond = limits.lastBandColour;
  levels.flags = limits.flags;
}

// Runs `draw` with `bitmap` selected into a memory context.
template <class Draw>
void WithBitmap(HBITMAP bitmap, Draw&& draw) {
  // The old object is selected back before DeleteDC so the bitmap is free again; a GDI bitmap can
  // sit in only one device context at a time.
  const HDC memory = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  draw(memory);
  SelectObject(memory, previous);
  DeleteDC(memory);
}

// row = floor((value + offset) x gain), clamped so the LONG conversion cannot overflow; e.g. gain
// -2, offset -10, value 5 gives (5 - 10) x -2 = 10, so row 10.
LONG RowOf(double value, const double* scale) {
  return LONG(std::clamp(std::floor((value + scale[1]) * scale[0]), -1e9, 1e9));
}

}  // namespace

GraticuleDrawer::GraticuleDrawer(LONGLONG, DWORD options, COLORREF gridColour, DWORD,
                                 LONG channelIndex, LONG dataKind)
    : DrawerBase(DrawerBaseInit(0x1000, channelIndex, dataKind, 1)),
      m_gridColour(gridColour),
      m_options(options) {}

GraticuleDrawer::~GraticuleDrawer() {
  // Each bitmap is deleted only if RebuildBitmaps has made it.
  for (HBITMAP bitmap : {m_rowBitmaps[0], m_rowBitmaps[1], m_lineBitmaps[0], m_lineBitmaps[1]}) {
    if (bitmap) DeleteObject(bitmap);
  }
}

void GraticuleDrawer::CopySettingsTo(GraticuleDrawer& copy) const {
  // Assigns only the DrawerBaseInit part of the base, then the listed members; the scales, rows,
  // levels and bitmaps are left for the copy to build itself.
  static_cast<DrawerBaseInit&>(copy) = *this;
  copy.m_dataOrigin = m_dataOrigin;
  copy.m_laneKind = m_laneKind;
  copy.m_gridStyle = m_gridStyle;
  copy.m_gridShown = m_gridShown;
  copy.m_secondaryLabel = m_secondaryLabel;
}

DrawerBase* GraticuleDrawer::MakeCopy() const {
  // The copy gets the same options, grid colour and channel pair as this drawer.
  auto* copy = new GraticuleDrawer(0, m_options, m_gridColour, 0, channel[0], channel[1]);
  CopySettingsTo(*copy);
  return copy;
}

HRESULT GraticuleDrawer::Clone(DWORD flags, IPendrelRecordDrawer** out) {
  // A null out pointer is answered with success and nothing is made.
  if (!out) return S_OK;
  if (!(flags & kCloneAsMetafileGraticule)) return DrawerBase::Clone(flags, out);
  // The metafile copy also gets kGraticuleMetafile in its options; the AddRef below is the one
  // reference handed to the caller.
  auto* copy = new MetafileGraticuleDrawer(0, m_options | kGraticuleMetafile, m_gridColour, 0,
                                           channel[0], channel[1]);
  CopySettingsTo(*copy);
  copy->AddRef();
  *out = copy;
  return S_OK;
}

HRESULT GraticuleDrawer::Attach(DWORD ignored, IUnknown* source) {
  DrawerBase::Attach(ignored, source);
  // A new source starts from data origin 0 until Refresh reads the latest record.
  m_dataOrigin = 0;
  UpdateLabelLayout();
  return S_OK;
}

HRESULT GraticuleDrawer::SetUnits(IDrawerDataPane* pane) {
  DrawerBase::SetUnits(pane);
  UpdateLabelLayout();
  return S_OK;
}

HRESULT GraticuleDrawer::SetOwner(DWORD paneValue_) {
  DrawerBase::SetOwner(paneValue_);
  // Forgetting the drawn record makes the next Draw call MapPaneValue again for the new pane
  // value.
  m_lastDrawnRecord = -1;
  UpdateLabelLayout();
  return S_OK;
}

bool GraticuleDrawer::EnsureLabelService() {
  if (m_labels) return true;
  ITarnClassRegistry* registry = GetTarnClassRegistry();
  if (registry) {
    registry->CreateObject(kTarnTypeLabelService, IPendrelLabelService::iid,
                           Quor::ComPtrOut<IPendrelLabelService>::Bind(m_labels));
  }
  return bool(m_labels);
}

void GraticuleDrawer::UpdateLabelLayout() {
  DWORD value = 0;
  // If the pane value cannot be read, the old pane value and label width stay as they were.
  if (!Pane() || !Source() || FAILED(Pane()->GetChannelPaneValue(colourSlot, &value))) return;
  paneValue = value;
  // The secondary label reserves 2 pixels; the label service may widen this, measuring with the
  // print context when the pane hands one out.
  m_labelWidth = m_secondaryLabel ? 2 : 0;
  if (paneValue != 0 && EnsureLabelService()) {
    HDC printDc = nullptr;
    Pane()->GetPrintDC(&printDc);
    m_labels->AdjustLabelWidth(kLabelMargin, 0, printDc, &m_labelWidth);
  }
  const double s = PrintScale();
  if (const auto layout = Quor::QueryFace<IPendrelTraceLayout>(Source())) {
    layout->SetLayoutParameter(0, 0);
    // The label height scales with printing, e.g. a print scale of 2.5 gives trunc(17.5) = 17.
    layout->SetLayoutParameter(kLayoutLabelHeight, LONG(std::trunc(7.0 * s)));
    layout->SetLayoutParameter(kLayoutLabelRoom, m_labelWidth + 5);
    // The parameter cleared is 3 without the secondary label and 4 with it.
    layout->SetLayoutParameter(3 + (m_secondaryLabel ? 1 : 0), 0);
  }
}

void GraticuleDrawer::MapPaneValue(LONG record) {
  if (!EnsureLabelService()) return;
  Quor::ComPtr<IQuorString> unit;
  double mapping[2] = {1.0, 0.0}, range[2] = {0.0, 0.0}, divisor = 1.0;
  LONG pair[2] = {channel[0], channel[1]};
  if (Pane()) {
    Pane()->GetValueAt(colourSlot, m_laneKind, paneValue, record,
                       Quor::ComPtrOut<IQuorString>::Bind(unit), mapping, pair, range, &divisor);
  }
  // The values shown are (v + b) x a / k of the channel's v: their rows follow from the lane's.
  double gain2 = m_scale[0], offset2 = m_scale[1];
  // With shown value u = (v + b) x r and r = a / k, the lane row (v + offset) x gain becomes (u +
  // (offset - b) x r) x gain / r. For example a = 1000, k = 1, b = 0, gain -50 and offset 0 give
  // gain2 -0.05 and offset2 0, so u = 1000 lands on row -50, the same row as v = 1.
  const double r = divisor != 0.0 ? mapping[0] / divisor : 0.0;
  // A zero ratio, from a zero divisor or zero mapping gain, keeps the lane's own scale.
  if (r != 0.0) {
    gain2 = 1.0 / r;
    offset2 = -(mapping[1] * r);
    if (gain2 != 0.0) {
      offset2 = m_scale[1] / gain2 + offset2;
      gain2 *= m_scale[0];
    }
  }
  m_rowScale[0] = gain2;
  m_rowScale[1] = offset2;
  m_labels->SetScale(paneValue, m_rowScale, LaneHeight(), unit.Get());
  Quor::ComPtr<IUnknown> labelScale;
  m_labels->GetScale(Quor::ComPtrOut<IUnknown>::Bind(labelScale));
  // The label service's scale object, not the lane's, now supplies the tick rows.
  ComputeRows(labelScale.Get());
}

HRESULT GraticuleDrawer::SetExtent(DWORD paneId_, const RECT* rect_) {
  DrawerBase::SetExtent(paneId_, rect_);
  if (LaneHeight() > 0) {
    BITMAP info{};
    // The bitmaps are exactly one lane tall, so they are rebuilt when missing or when the height
    // changes; a lane of zero height keeps the old ones.
    if (!m_rowBitmaps[0] || (GetObjectW(m_rowBitmaps[0], sizeof info, &info) && info.bmHeight != LaneHeight())) {
      RebuildBitmaps();
    }
  }
  return S_OK;
}

HRESULT GraticuleDrawer::GetCapabilities(DWORD, DWORD* flags, LONG* leftWidth, LONG* rightWidth,
                                         DWORD) {
  // No side room is claimed: leftWidth and rightWidth are 0.
  if (flags) *flags = 0x80000000;
  if (leftWidth) *leftWidth = 0;
  if (rightWidth) *rightWidth = 0;
  return S_OK;
}

HRESULT GraticuleDrawer::SetTimeRange(LONG laneKind, DWORD, const double* range, IUnknown* scale) {
  // Scales of another lane kind are declined with S_FALSE.
  if (laneKind != m_laneKind) return S_FALSE;
  if (!range) return E_POINTER;
  m_lastDrawnRecord = -1;
  // Both scales are reset, which drops any pane-value mapping; the reset of m_lastDrawnRecord
  // makes the next Draw remap it.
  m_scale[0] = m_rowScale[0] = range[0];
  m_scale[1] = m_rowScale[1] = range[1];
  if (scale) ComputeRows(scale);
  return S_OK;
}

void GraticuleDrawer::ComputeRows(IUnknown* scale) {
  m_rows.clear();
  m_noTicks = true;
  m_rangeSwitch[0] = m_rangeSwitch[1] = false;
  const auto axis = Quor::QueryFace<IPendrelAxisAdjuster>(scale);
  if (axis) {
    double major[kMajorTickCapacity], minor[kMinorTickCapacity];
    LONG majorCount = 0, minorCount = 0;
    // Major ticks go in first, so a minor tick on the same row is dropped below and the row stays
    // major.
    if (SUCCEEDED(axis->GetTickRows(kMajorTickCapacity, major, &majorCount)) && majorCount > 0) {
      m_noTicks = false;
      for (LONG i = 0; i < majorCount; ++i) m_rows.push_back({RowOf(major[i], m_rowScale), true});
      if (SUCCEEDED(axis->GetTickRows(kMinorTickCapacity, minor, &minorCount))) {
        for (LONG i = 0; i < minorCount; ++i) {
          const LONG row = RowOf(minor[i], m_rowScale);
          const bool taken = std::any_of(m_rows.begin(), m_rows.end(),
                                         [&](const GridRow& r) { return r.row == row; });
          if (!taken) m_rows.push_back({row, false});
        }
      }
    }
    double ends[2] = {};
    if (SUCCEEDED(axis->GetRange(ends))) {
      // The valid range's ends become rows and are ordered so index 0 is the upper one. A switch
      // is set only for a row strictly inside the lane: with height 100 and ends at rows 120 and
      // 30, only the top switch is set, at row 30.
      double mapped[2] = {(ends[0] + m_rowScale[1]) * m_rowScale[0],
                          (ends[1] + m_rowScale[1]) * m_rowScale[0]};
      if (mapped[0] > mapped[1]) std::swap(mapped[0], mapped[1]);
      for (int i = 0; i < 2; ++i) {
        m_rangeSwitch[i] = std::isfinite(mapped[i]) && mapped[i] > 0.0 && mapped[i] < LaneHeight();
        if (m_rangeSwitch[i]) m_rangeRows[i] = LONG(std::floor(mapped[i]));
      }
    }
  }
  // Without bitmaps there is nothing to stamp; RebuildBitmaps stamps once it has made them.
  if (HasBitmaps()) StampRowBitmaps();
}

void GraticuleDrawer::StampRowBitmaps() {
  // Both bitmaps are first cleared to white. Under PSDPXAX a white source pixel keeps the
  // destination and a black one takes the brush, so a lane without ticks or with the grid turned
  // off gets blank stamps.
  const bool stamp = !m_noTicks && !(m_options & kGraticuleNoGrid);
  for (int kind = 0; kind < 2; ++kind) {
    WithBitmap(m_rowBitmaps[kind], [&](HDC memory) {
      PatBlt(memory, 0, 0, 1, LaneHeight(), WHITENESS);
      if (!stamp) return;
      for (const GridRow& row : m_rows) {
        // Bitmap 0 takes the minor rows and bitmap 1 the major ones; rows outside the lane are
        // skipped.
        if (row.major == (kind == 1) && row.row >= 0 && row.row < LaneHeight()) {
          SetPixel(memory, 0, row.row, kBlack);
        }
      }
    });
  }
}

void GraticuleDrawer::RebuildBitmaps() {
  for (HBITMAP* bitmap : {&m_rowBitmaps[0], &m_rowBitmaps[1], &m_lineBitmaps[0], &m_lineBitmaps[1]}) {
    if (*bitmap) DeleteObject(*bitmap);
    *bitmap = CreateBitmap(1, LaneHeight(), 1, 1, nullptr);
  }
  // The line bitmaps end fully black, so blitting one paints a solid column in the brush colour.
  for (HBITMAP line : m_lineBitmaps) {
    WithBitmap(line, [&](HDC memory) {
      PatBlt(memory, 0, 0, 1, LaneHeight(), WHITENESS);
      PatBlt(memory, 0, 0, 1, LaneHeight(), BLACKNESS);
    });
  }
  StampRowBitmaps();
  // The hatch is made again for the new lane height.
  if (m_preTrigger) m_preTrigger->Build(Pane(), LaneHeight());
}

HRESULT GraticuleDrawer::PrepareBackground(IDrawerDataPane* pane) {
  // The hatch is made once and then rebuilt by RebuildBitmaps on each height change.
  if (!m_preTrigger) m_preTrigger = std::make_unique<DrawPreTriggerBackground>();
  return m_preTrigger->Build(pane, LaneHeight());
}

HRESULT GraticuleDrawer::Refresh(DWORD) {
  m_lastDrawnRecord = -1;
  if (!attached) return S_OK;
  const auto view = Quor::QueryFace<IPendrelTraceDataView>(Source());
  PendrelTraceRecordInfo info{};
  // The data origin follows the first pixel of the host's latest record; it stays as it was when
  // that record cannot be read.
  if (view && latestRecord >= 0 && SUCCEEDED(view->GetRecordInformation(latestRecord, &info))) {
    m_dataOrigin = info.firstPixel;
  }
  return S_OK;
}

HRESULT GraticuleDrawer::UpdateFromChannel(IUnknown* settings, IUnknown* labels, LONG) {
  if (const auto display = Quor::QueryFace<IPendrelChannelDisplaySettings>(settings)) {
    // The current values are the defaults, so a failed query leaves the grid as it was.
    VARIANT_BOOL shown = VARIANT_TRUE, secondary = VARIANT_TRUE;
    COLORREF colour = m_gridColour;
    LONG style = m_gridStyle;
    if (SUCCEEDED(display->GetGridSettings(channel[0], &shown, &colour, &style))) {
      m_gridShown = shown != VARIANT_FALSE;
      m_gridColour = colour;
      m_gridStyle = style;
    }
    // Labels are laid out again only when the secondary-label flag actually changes.
    if (SUCCEEDED(display->GetSecondaryLabelFlag(channel[0], &secondary)) &&
        (secondary != VARIANT_FALSE) != m_secondaryLabel) {
      m_secondaryLabel = secondary != VARIANT_FALSE;
      UpdateLabelLayout();
    }
  }
  // The limit lines and bands an analysis asked the host to show on this lane's channel.
  if (const auto properties = Quor::QueryFace<IPendrelPropertyService>(labels)) {
    FetchHostLimitsIntoLevels(m_levels, properties.Get(), PaneChannel());
  }
  return S_OK;
}

bool GraticuleDrawer::Monochrome() const {
  VARIANT_BOOL monochrome = VARIANT_FALSE;
  if (Pane()) Pane()->IsMonochrome(0, &monochrome);
  return monochrome != VARIANT_FALSE;
}

bool GraticuleDrawer::LaneHasGrid(LONG record) const {
  // Options turn the grid off only when both kGraticuleNoRows and kGraticuleNoLines are set;
  // without trace data the grid is shown.
  if ((m_options & kGraticuleNoGrid) == kGraticuleNoGrid || m_noTicks) return false;
  if (m_options & kGraticuleAlwaysGrid) return true;
  return !TraceData() || TraceData()->ShowsGrid(AddressWord(true), PaneChannel(), record) == S_OK;
}

LONG GraticuleDrawer::PaneChannel() const {
  LONG pair[2] = {channel[0], channel[1]};
  if (Pane() && SUCCEEDED(Pane()->GetPaneChannel(colourSlot, pair))) return pair[0];
  return channel[0];
}

void GraticuleDrawer::Fill(HDC dc, const RECT& area, COLORREF colour) {
  if (area.left >= area.right || area.top >= area.bottom) return;
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

void GraticuleDrawer::FillBackground(HDC dc, const RECT& columns, LONG record, bool grid) const {
  // A lane without a grid gets the system's 3D light colour. The latest record, while the source
  // is attached and expects no more data, gets its own tint. Any other lane gets the pane's
  // colour, or white when no pane answers.
  COLORREF colour = kWhite;
  if (!grid) {
    colour = GetSysColor(COLOR_3DLIGHT);
  } else if (attached && !moreData && record == latestRecord) {
    colour = kLatestRecordBackground;
  } else if (Pane()) {
    Pane()->GetBackgroundColour(&colour);
  }
  Fill(dc, columns, colour);
}

HRESULT GraticuleDrawer::Draw(HDC dc, const DrawSpan* span, DWORD flags) {
  if (!span) return E_POINTER;
  if (paneValue != 0 && span->record != m_lastDrawnRecord) MapPaneValue(span->record);
  const bool grid = LaneHasGrid(span->record);
  // The span covers end - first data pixels, starting at client column leftColumn.
  const RECT columns = {span->leftColumn, rect.top, LONG(span->leftColumn + (span->end - span->first)),
                        rect.bottom};
  if (FillsBackground()) FillBackground(dc, columns, span->record, grid);
  // Level bands are painted before the grid, so grid and level lines stay visible over them.
  DrawLevelBands(dc, columns);
  DrawPreTrigger(dc, *span, columns);
  if (!(m_options & kGraticuleNoLines)) DrawOutOfRange(dc, columns);
  if (columns.left < columns.right) {
    if (grid && m_gridShown) DrawGridPasses(dc, *span, columns);
    DrawLevelLines(dc, columns);
  }
  // Only a span with a negative origin draws the start mark, at column leftColumn - origin.
  if (span->origin < 0) DrawRecordStart(dc, *span, columns, flags);
  m_lastDrawnRecord = span->record;
  return S_OK;
}

void GraticuleDrawer::DrawLevelBands(HDC dc, const RECT& columns) {
  GraticuleLevels& levels = m_levels;
  const DWORD set = levels.flags & (kLevel1Set | kLevel2Set);
  if (!set) return;
  LONG rows[2] = {};
  for (int i = 0; i < 2; ++i) {
    double value = levels.level[i];
    const Quor::String& unit = levels.texts[2 * i + 1];
    // A unit without a prefix letter leaves the level as it is.
    const double factor = unit.IsEmpty() ? 1.0 : UnitPrefixScale(unit[0]);
    if (factor != 0.0) value /= factor;
    const double row = std::trunc((m_rowScale[1] + value) * m_rowScale[0]);
    // A NaN row becomes 0, and rows are clamped to +-16000.
    rows[i] = LONG(std::clamp(std::isnan(row) ? 0.0 : row, double(-kLevelRowLimit), double(kLevelRowLimit)));
  }
  // With one level set, both rows match, so the between band is empty and the outer bands meet
  // there.
  if (set == kLevel1Set) rows[1] = rows[0];
  if (set == kLevel2Set) rows[0] = rows[1];
  // E.g. rows 40 and 10 become 10 and 40: above covers top to top + 10, between covers +10 to +40,
  // below covers the rest. Fill skips empty rectangles.
  if (rows[0] > rows[1]) std::swap(rows[0], rows[1]);
  levels.rows[0] = rows[0];
  levels.rows[1] = rows[1];
  const RECT above = {columns.left, columns.top, columns.right, std::min(columns.top + rows[0], columns.bottom)};
  const RECT between = {columns.left, std::max(columns.top + rows[0], columns.top), columns.right,
                        std::min(columns.top + rows[1], columns.bottom)};
  const RECT below = {columns.left, std::max(columns.top + rows[1], columns.top), columns.right, columns.bottom};
  // Rows grow downwards; with a positive gain higher values lie lower and the outer bands trade
  // places.
  const bool upward = m_rowScale[0] <= 0.0;
  // The band between the levels needs both levels set.
  if ((levels.flags & (kLevelFillBetween | kLevel1Set | kLevel2Set)) ==
      (kLevelFillBetween | kLevel1Set | kLevel2Set)) {
    Fill(dc, between, levels.between);
  }
  if (levels.flags & kLevelFillAbove) Fill(dc, upward ? above : below, levels.beyondSecond);
  if (levels.flags & kLevelFillBelow) Fill(dc, upward ? below : above, levels.beyondFirst);
}

void GraticuleDrawer::DrawPreTrigger(HDC dc, const DrawSpan& span, const RECT& columns) const {
  // Only the latest record, while the online record's pre-trigger bit is set, is hatched.
  if (!m_preTrigger || !attached || !(onlineRecord & kOnlinePreTrigger) || span.record != latestRecord) return;
  // The hatch paints from row 0 of the context: move the origin to the lane's top.
  POINT origin{};
  GetViewportOrgEx(dc, &origin);
  SetViewportOrgEx(dc, origin.x, origin.y + columns.top, nullptr);
  m_preTrigger->Draw(dc, span.first, columns.left, columns.right);
  SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
}

void GraticuleDrawer::DrawOutOfRange(HDC dc, const RECT& columns) const {
  if (m_rangeSwitch[0]) {
    // The range's own end rows are kept in the lane colour: the top fill stops before row
    // m_rangeRows[0], and the bottom one starts after m_rangeRows[1].
    Fill(dc, {columns.left, columns.top, columns.right, columns.top + m_rangeRows[0]}, kOutOfRangeBackground);
  }
  if (m_rangeSwitch[1]) {
    Fill(dc, {columns.left, columns.top + m_rangeRows[1] + 1, columns.right, columns.bottom},
         kOutOfRangeBackground);
  }
}

void GraticuleDrawer::DrawGridPasses(HDC dc, const DrawSpan& span, const RECT& columns) {
  // Dots darken or lighten the grid colour by a different amount than lines; the major colour's
  // shift grows with the minor colour's saturation, capped at 0.35.
  const COLORREF minor = AdjustBrightness(m_gridColour, m_gridStyle == kGridDots ? -0.3 : 0.15);
  const COLORREF major =
      AdjustBrightness(m_gridColour, std::min(HsvColour::FromColour(minor).saturation / 1.6, 0.35));
  const TimeGrid& time = span.timeGrid;
  const LONGLONG columnOrigin = span.first - span.leftColumn;
  // The minor pass runs first, so major lines painted second cover minor ones at the same place.
  for (const bool isMajor : {false, true}) {
    COLORREF colour = isMajor ? major : minor;
    if (Pane()) Pane()->GetContrastColour(colour, &colour);
    const HBRUSH brush = CreateSolidBrush(colour);
    const HGDIOBJ previous = SelectObject(dc, brush);
    // When a monochrome bitmap is blitted to a colour context, its 1 bits become the background
    // colour and its 0 bits the text colour, so white and black are set for the PSDPXAX masking to
    // work.
    const COLORREF text = SetTextColor(dc, kBlack);
    const COLORREF back = SetBkColor(dc, kWhite);
    if (m_gridStyle != kGridDots && !(m_options & kGraticuleNoRows)) {
      DrawHorizontalLines(dc, columns.left, columns.right, isMajor);
    }
    const double step = isMajor ? time.minorStep * time.minorPerMajor : time.minorStep;
    if (!(m_options & kGraticuleNoLines) && step > 0.0 && time.minorPerMajor > 0) {
      const double origin = isMajor ? time.firstMajor : time.firstMinor;
      // The first line at or after the visible start.
      double position = origin + std::round((double(span.first) - origin) / step) * step;
      if (std::floor(position + 0.5) < double(span.first)) position += step;
      DrawVerticalLines(dc, columns.left, columns.right, columnOrigin, position, step, isMajor);
    }
    SetBkColor(dc, back);
    SetTextColor(dc, text);
    SelectObject(dc, previous);
    DeleteObject(brush);
  }
}

void GraticuleDrawer::DrawHorizontalLines(HDC dc, LONG first, LONG end, bool major) {
  WithBitmap(m_rowBitmaps[major ? 1 : 0], [&](HDC memory) {
    // The one-column bitmap is blitted once for every client column.
    for (LONG x = first; x < end; ++x) BitBlt(dc, x, rect.top, 1, LaneHeight(), memory, 0, 0, PSDPXAX);
  });
}

void GraticuleDrawer::DrawVerticalLines(HDC dc, LONG first, LONG end, LONGLONG columnOrigin,
                                        double position, double step, bool) {
  // Dots: the rows' own bitmap stamped at each line.
  const HBITMAP column = m_gridStyle == kGridDots ? m_rowBitmaps[0] : m_lineBitmaps[0];
  WithBitmap(column, [&](HDC memory) {
    // A line lands at round(position) - columnOrigin: with first 27 and leftColumn 0, columnOrigin
    // is 27, so a line at data pixel 33 is drawn at column 6. Lines left of first are stepped over
    // without drawing.
    for (LONGLONG x = LONGLONG(std::floor(position + 0.5)) - columnOrigin; x < end;
         position += step, x = LONGLONG(std::floor(position + 0.5)) - columnOrigin) {
      if (x >= first) BitBlt(dc, int(x), rect.top, 1, LaneHeight(), memory, 0, 0, PSDPXAX);
    }
  });
}

void GraticuleDrawer::DrawLevelLines(HDC dc, const RECT& columns) const {
  const DWORD flags = m_levels.flags;
  // A line needs both its own line bit and its level's set bit; its row comes from the last
  // DrawLevelBands call.
  const bool lines[2] = {(flags & (kLevelLine1 | kLevel1Set)) == (kLevelLine1 | kLevel1Set),
                         (flags & (kLevelLine2 | kLevel2Set)) == (kLevelLine2 | kLevel2Set)};
  for (int i = 0; i < 2; ++i) {
    const LONG y = columns.top + m_levels.rows[i];
    if (!lines[i] || y < columns.top || y >= columns.bottom) continue;
    Fill(dc, {columns.left, y, columns.right, y + 1}, m_levels.lineColour[i]);
  }
}

void GraticuleDrawer::DrawRecordStart(HDC dc, const DrawSpan& span, const RECT& columns,
                                      DWORD flags) const {
  const LONG x = LONG(span.leftColumn - span.origin);
  const bool monochrome = Monochrome();
  double resolution = kScreenPixelsPerMillimetre;
  if (Pane()) Pane()->GetResolutionX(0, dc, &resolution);
  bool marked = false;
  DWORD paneFlags = 0;
  if (Pane()) Pane()->GetPaneFlags(nullptr, &paneFlags);
  // Channel marks need a pane value, no kPaneNoChannelMarks in the pane flags, and the pane
  // channel flagged in the record's bitset.
  if (paneValue != 0 && !(paneFlags & kPaneNoChannelMarks) && TraceData()) {
    const LONG flagged = PaneChannel();
    Quor::ComPtr<IQuorBitset> set;
    TraceData()->GetFlaggedChannels(span.record, Quor::ComPtrOut<IQuorBitset>::Bind(set));
    if (set && flagged >= 0 && Quor::Bitset::FromInterface(set.Get()).TestBit(std::size_t(flagged))) {
      // The record's values beside its start, left of the mark. A print preview's own context
      // is the one drawn on: no attribute context is handed on.
      if (m_labels) {
        // Labels fill the columns from labelWidth left of the start up to 2 pixels before it.
        const RECT labels = {x - m_labelWidth, columns.top, x - 2, columns.bottom};
        m_labels->DrawLabel(dc, &labels, nullptr);
      }
      // On monochrome output the bar is 0.3 mm wide at the pane's resolution, e.g. 11.8 pixels per
      // mm gives 4 pixels, and never less than 1.
      const LONG width = monochrome ? LONG(0.3 * resolution + 0.5) : 1;
      Fill(dc, {x - 2, columns.top, x - 2 + std::max(width, LONG(1)), columns.bottom}, kBlack);
      marked = true;
    }
  }
  // The plain start line is drawn only with the secondary label, without kDrawNoRecordStartLine
  // and without a channel mark.
  if ((flags & kDrawNoRecordStartLine) || marked || !m_secondaryLabel) return;
  if (x < columns.left + 2 || x > columns.right + 3) return;
  // The line is 2 pixels wide, or 0.4 mm on monochrome output. It starts 3 pixels, or 3 scaled by
  // the print scale, left of the start, and is inset 2 rows at the top and the bottom.
  const LONG width = monochrome ? LONG(0.4 * resolution + 0.5) : 2;
  const LONG left = x - (monochrome ? LONG(3.0 * PrintScale()) : 3);
  Fill(dc, {left, columns.top + 2, left + std::max(width, LONG(1)), columns.bottom - 2}, kBlack);
}

}  // namespace PendrelDraw
