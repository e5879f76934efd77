/*
 * Builds and runs a channel band's vertical axes. CreateScales drops any old scales and asks the
 * host's scale factory for one adjuster per wanted axis; AttachScales then makes the pane their
 * observer, and ReleaseScales undoes both. Every axis range reaches the drawers through
 * ScaleDrawer, which turns it into a gain and offset for the band's height; this happens when the
 * height changes in SetLayout, when a drawer is added, on Refresh and when a scale reports a
 * change while dragged. UpdateAxisUnits goes the other way, collecting unit text and data ranges
 * from the drawers and handing them to the adjusters. m_range is axis 1's adjuster seen as an
 * IPendrelScaleRange and is released and rebuilt together with the adjusters.
 */
#include "tracedisplay/panes/channel_pane.h"

#include <cmath>
#include <limits>

#include "core/com_ptr.h"
#include "core/scale_range.h"
#include "core/xquor.h"
#include "tracedisplay/panes/lane_scale.h"
#include "tracedisplay/panes/scale_factory_access.h"
#include "tracedisplay/panes/unit_prefix.h"

namespace PendrelDraw {

namespace {

// SaveState writes only this number; LoadState throws on a larger one and reads further data only
// for version 2.
constexpr DWORD kStoredVersion = 3;
constexpr DWORD kStyleMonochrome = 0x800000;
// Tested on the owner's style flags, not on the pane's `style`: when set and fixedUnits is 0,
// AxisUnitText asks drawers for IPendrelUnitMapping first.
constexpr DWORD kStyleUnitMapping = 0x80000000;
// Also an owner style flag: with it, UpdateAxisUnits keeps the scales from autoscaling now when
// the record is 0x7FFFFFFE.
constexpr DWORD kStyleNoAutoScaleWhileOpen = 0x08000000;

// Axes are numbered 1 and 2 and index the two-element arrays as axis - 1.
bool ValidAxis(LONG axis) { return axis == 1 || axis == 2; }

// A channel's values are 32-bit floats, so no range beyond theirs is ever needed.
constexpr ScaleLimits kChannelValueLimits = {std::numeric_limits<float>::max(),
                                             -std::numeric_limits<float>::max()};

}  // namespace

// axisFlags and style belong to the ChannelPaneInit base, so they are assigned in the body rather
// than in the initializer list.
ChannelPane::ChannelPane(LONG lane, ChannelPaneOwner& owner, DWORD axisFlags_, DWORD style_)
    : ChildPaneBase(lane, owner), m_channelOwner(owner) {
  axisFlags = axisFlags_;
  style = style_;
}

// Each adjuster is copied through its own Copy, so the copy owns separate scales; m_range is
// queried again from the copied axis 1 adjuster instead of being shared. SetObserver is not called
// here; AttachScales does that.
ChannelPane::ChannelPane(const ChannelPane& other)
    : ChildPaneBase(other), ChannelPaneInit(other), m_channelOwner(other.m_channelOwner) {
  for (int i = 0; i < 2; ++i) {
    if (other.m_adjuster[i]) other.m_adjuster[i]->Copy(0, &m_adjuster[i]);
  }
  m_range = Quor::QueryFace<IPendrelScaleRange>(m_adjuster[0]).Detach();
}

ChannelPane::~ChannelPane() { ReleaseScales(); }

// The observer is cleared before the release, so an adjuster that lives on holds no pointer back
// to this pane.
void ChannelPane::ReleaseScales() {
  if (m_range) m_range->Release();
  m_range = nullptr;
  for (IPendrelAxisAdjuster*& adjuster : m_adjuster) {
    if (adjuster) {
      adjuster->SetObserver(nullptr);
      adjuster->Release();
    }
    adjuster = nullptr;
  }
}

// Null for an axis other than 1 or 2, and for an axis that has no adjuster.
IPendrelAxisAdjuster* ChannelPane::Adjuster(LONG axis) const {
  return ValidAxis(axis) ? m_adjuster[axis - 1] : nullptr;
}

void ChannelPane::Clone(ChannelPane** copy) const {
  if (!copy) return;
  *copy = new ChannelPane(*this);
  (*copy)->AddRef();
}

// Old scales go first, so a second call replaces them. Flags per axis: monochrome clears 0x10 and
// sets 0x8, axis 1 clears 0x2 and axis 2 sets it. Example: style 0x4012 gives 0x4010 and 0x4012;
// in monochrome, 0x4008 and 0x400A. In monochrome mode the factory only notes the axis, so no
// adjuster is made and m_adjuster and m_range stay null.
void ChannelPane::CreateScales(LONG channel_, LONG laneWord_) {
  channel = channel_;
  laneWord = laneWord_;
  ReleaseScales();
  IPendrelScaleFactory* factory = GetScaleFactory();
  if (!factory) return;
  const bool monochrome = Owner().IsMonochromeMode();
  const LONG offset = (style & kStyleTallScales) ? -2 : 0;
  for (LONG axis = 1; axis <= 2; ++axis) {
    if (!(axisFlags & (axis == 1 ? kAxis1Wanted : kAxis2Wanted))) continue;
    DWORD flags = style;
    if (monochrome) flags = (flags & ~DWORD(0x10)) | 0x8;
    flags = axis == 1 ? flags & ~DWORD(0x2) : flags | 0x2;
    if (monochrome) {
      factory->NoteMonochromeAxis(offset, offset, flags);
    } else {
      factory->CreateAdjuster(channel, offset, offset, flags, axis, &m_adjuster[axis - 1]);
    }
  }
  // Null when axis 1 has no adjuster or it lacks the face; Detach hands this pane the reference
  // that ReleaseScales drops.
  m_range = Quor::QueryFace<IPendrelScaleRange>(m_adjuster[0]).Detach();
}

// Call after CreateScales or a copy; the scales then call OnDragStart, OnScaleChanged and the
// other observer methods on this pane.
void ChannelPane::AttachScales() {
  for (IPendrelAxisAdjuster* adjuster : m_adjuster) {
    if (adjuster) adjuster->SetObserver(this);
  }
}

// The unit is stored before the adjuster sees it, and the lane is repainted whatever SetUnit and
// SetUnitName return.
HRESULT ChannelPane::SetAxisUnitPrefix(LONG axis, LONG index) {
  IPendrelAxisAdjuster* scale = Adjuster(axis);
  if (!scale) return E_FAIL;
  unit[axis - 1] = AxisUnitOfPrefix(index);
  HRESULT result = scale->SetUnit(&unit[axis - 1]);
  if (SUCCEEDED(result)) result = scale->SetUnitName(u"wib");
  Owner().OnLaneInvalidated(rect, false);
  return result;
}

// Only prefixes for which PrefixScales holds multiply. Example: factor 1000 turns (0.5, 2) into
// (500, 2000).
void ChannelPane::ScaleByPrefix(LONG axis, double* range) const {
  const PendrelAxisUnit& u = unit[axis - 1];
  if (!PrefixScales(u.index)) return;
  range[0] *= u.factor;
  range[1] *= u.factor;
}

void ChannelPane::MakeScaleRange(LONG axis, double* range) const {
  // A range with an end that is no number, or too narrow to draw, would leave the lane without a
  // trace: the scale takes the nearest usable one.
  ValidateScaleRange(kChannelValueLimits, range[0], range[1], nullptr, nullptr);
  ScaleByPrefix(axis, range);
}

// A range with equal ends is refused before it is validated. When toAdjuster is set and the axis
// is forced or pending, SetRange runs twice with the same values. Only the second branch clears
// the pending bit, and true means that at least one call ran and the last one succeeded.
bool ChannelPane::ApplyAxisRange(LONG axis, const double* range, bool toAdjuster, bool force) {
  if (!ValidAxis(axis) || !range || range[0] == range[1]) return false;
  double scaled[2] = {range[0], range[1]};
  MakeScaleRange(axis, scaled);
  IPendrelAxisAdjuster* scale = Adjuster(axis);
  if (!scale) return false;
  HRESULT last = S_FALSE;
  bool called = false;
  if (toAdjuster) {
    last = scale->SetRange(scaled);
    called = true;
  }
  const DWORD bit = DWORD(1) << (axis - 1);
  if (force || (pendingRange & bit)) {
    last = scale->SetRange(scaled);
    called = true;
    pendingRange &= ~bit;
  }
  return called && SUCCEEDED(last);
}

// Unlike ApplyAxisRange, this always sets the range and clears the pending bit, even when SetRange
// fails.
HRESULT ChannelPane::SetScaleRange(LONG axis, const double* range) {
  IPendrelAxisAdjuster* scale = Adjuster(axis);
  if (!range || range[0] == range[1] || !scale) return E_FAIL;
  double scaled[2] = {range[0], range[1]};
  MakeScaleRange(axis, scaled);
  const HRESULT result = scale->SetRange(scaled);
  pendingRange &= ~(DWORD(1) << (axis - 1));
  return SUCCEEDED(result) ? S_OK : E_FAIL;
}

// The base layout runs first, so rect, layoutPair and paneId are current before the drawers and
// scales use them. Axis 1's scale takes the leftWidth columns left of px, or 2 more rows above and
// below with tall scales. Axis 2's starts past the pane and two gaps: px 40, width 300 and gap 4
// give left 348.
void ChannelPane::SetLayout(DWORD id, const LONG* pair, const RECT& band, LONG leftWidth,
                            LONG rightWidth, LONG gap) {
  ChildPaneBase::SetLayout(id, pair, band, leftWidth, rightWidth, gap);
  for (IPendrelRecordDrawer* drawer : Drawers()) drawer->SetExtent(paneId, &rect);
  const LONG px = layoutPair[0];
  const LONG py = layoutPair[1];
  const LONG top = rect.top + py;
  const LONG bottom = top + Height();
  if (m_adjuster[0] && !(axisFlags & kAxis1OutOfLayout)) {
    RECT scale = {px - leftWidth, top, px, bottom};
    if (style & kStyleTallScales) InflateRect(&scale, 0, 2);
    m_adjuster[0]->SetScaleRect(&scale);
  }
  if (m_adjuster[1]) {
    const LONG left = px + (rect.right - rect.left) + 2 * gap;
    const RECT scale = {left, top, left + rightWidth, bottom};
    m_adjuster[1]->SetScaleRect(&scale);
  }
  // The drawers' rows follow the band's height.
  if (Height() != m_scaledHeight) {
    // m_scaledHeight starts at -1, so the first layout always scales the drawers.
    m_scaledHeight = Height();
    ScaleFromAxes(Drawers());
  }
}

// Dividing by the factor undoes ScaleByPrefix, and a zero factor is left alone; e.g. factor 1000
// turns (500, 2000) back into (0.5, 2). fmin and fmax accept a reversed range. When
// LaneScaleOfRange fails, the drawer is not called.
HRESULT ChannelPane::ScaleDrawer(IPendrelRecordDrawer& drawer, LONG axis, const double* range,
                                 IUnknown* source) const {
  if (!ValidAxis(axis) || !range) return S_FALSE;
  // The axis shows its values in its prefixed unit; the drawers draw them in the channel's.
  double values[2] = {range[0], range[1]};
  const PendrelAxisUnit& u = unit[axis - 1];
  if (PrefixScales(u.index) && u.factor != 0.0) {
    values[0] /= u.factor;
    values[1] /= u.factor;
  }
  LaneScale scale;
  if (!LaneScaleOfRange(std::fmin(values[0], values[1]), std::fmax(values[0], values[1]), Height(),
                        &scale)) {
    return S_FALSE;
  }
  const double gainOffset[2] = {scale.gain, scale.offset};
  return drawer.SetTimeRange(axis, 0, gainOffset, source);
}

// The reference returned belongs to the caller, which is why both callers Attach it to a ComPtr.
IUnknown* ChannelPane::LaneSource(LONG axis) const {
  IUnknown* source = nullptr;
  Owner().DrawerServices()->GetPaneSource(Lane(), axis, &source);
  return source;
}

// The lane source is fetched once per axis; an axis without an adjuster, or whose GetRange fails,
// is skipped.
void ChannelPane::ScaleFromAxes(const std::vector<IPendrelRecordDrawer*>& drawers) const {
  for (LONG axis = 1; axis <= 2; ++axis) {
    double range[2] = {};
    IPendrelAxisAdjuster* scale = Adjuster(axis);
    if (!scale || FAILED(scale->GetRange(range))) continue;
    Quor::ComPtr<IUnknown> source;
    source.Attach(LaneSource(axis));
    for (IPendrelRecordDrawer* drawer : drawers) ScaleDrawer(*drawer, axis, range, source.Get());
  }
}

void ChannelPane::OnDrawerAdded(IPendrelRecordDrawer& drawer) { ScaleFromAxes({&drawer}); }

void ChannelPane::OnSourceChanged(DWORD flags, IUnknown* view) {
  for (IPendrelRecordDrawer* drawer : Drawers()) drawer->Attach(flags, view);
}

// Each axis's current range goes through OnScaleChanged, so the drawers rescale and the lane
// repaints before the base refresh.
void ChannelPane::Refresh(DWORD what) {
  for (LONG axis = 1; axis <= 2; ++axis) {
    double range[2] = {};
    if (IPendrelAxisAdjuster* scale = Adjuster(axis); scale && SUCCEEDED(scale->GetRange(range))) {
      OnScaleChanged(axis, range[0], range[1]);
    }
  }
  ChildPaneBase::Refresh(what);
}

// Versions 0, 1 and 3 carry only the version word; for version 2 the optional pairs are read so
// the stream ends up past them.
void ChannelPane::LoadState(Quor::BinIStream& stream) {
  const DWORD version = stream.ReadUInt32();
  if (version > kStoredVersion) throw XQuor(kXQuorNewerVersion);
  if (version != 2) return;
  // Version 2 kept each axis's range; the scales keep their own now, so they are skipped.
  for (int axis = 0; axis < 2; ++axis) {
    BYTE present = 0;
    stream.ReadUInt8(&present);
    if (present) {
      double ignored = 0.0;
      stream.ReadDouble(&ignored);
      stream.ReadDouble(&ignored);
    }
  }
}

// Writes only the version word, which is all LoadState reads back for version 3.
void ChannelPane::SaveState(Quor::BinOStream& stream) { stream.WriteInt32(LONG(kStoredVersion)); }

// Axis 1's adjuster with a reference added; null and S_FALSE when there is none. GetSecondItem
// does the same for axis 2.
HRESULT ChannelPane::GetItem(DWORD, DWORD, IUnknown** item) {
  if (!item) return E_POINTER;
  *item = m_adjuster[0];
  if (*item) (*item)->AddRef();
  return *item ? S_OK : S_FALSE;
}

HRESULT ChannelPane::GetSecondItem(DWORD, DWORD, IUnknown** item) {
  if (!item) return E_POINTER;
  *item = m_adjuster[1];
  if (*item) (*item)->AddRef();
  return *item ? S_OK : S_FALSE;
}

// The title is emptied first, so a failure leaves it empty; the channel comes from the owner's
// mapping of this lane.
HRESULT ChannelPane::GetChannelTitle(Quor::String& title) {
  title = Quor::String();
  const Quor::ComPtr<IPendrelTraceChannelInfo> info =
      Quor::QueryFace<IPendrelTraceChannelInfo>(m_channelOwner.DataView());
  if (!info) return E_FAIL;
  IQuorString* text = nullptr;
  const HRESULT result = info->GetChannelTitle(m_channelOwner.ChannelOfLane(Lane()), &text);
  if (text) {
    title = Quor::String(text);
    text->Release();
  }
  return result;
}

// The first argument is unused; the block carries the lane and `value`.
HRESULT ChannelPane::PostScaleMessage(LONG, LONG value) {
  TarnMessageHandler* handler = m_channelOwner.MessageHandler();
  if (!handler) return E_FAIL;
  Quor::ComPtr<IMessageHandler> target;
  target.Attach(handler->GetSendTarget());
  if (!target) return E_FAIL;
  const ScaleMessageBlock block = {Lane(), value};
  return handler->CreateAndSend(target.Get(), {kScaleMessage, 0, &block, sizeof block});
}

// Every drawer is asked, so any drawer's flag sets hasUnits. The text, range and positionPair come
// from the first drawer that answers S_OK with non-empty text. On the GetValueAt path dataRange
// stays (inf, -inf); UpdateAxisUnits ignores that empty range.
std::u16string ChannelPane::AxisUnitText(LONG axis, LONG record, double* range) {
  const bool mapped = fixedUnits == 0 && (m_channelOwner.StyleFlags() & kStyleUnitMapping);
  std::u16string found;
  for (IPendrelRecordDrawer* drawer : Drawers()) {
    IQuorString* text = nullptr;
    VARIANT_BOOL flag = VARIANT_FALSE;
    double mapping[2] = {1.0, 0.0};
    double dataRange[2] = {std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
    HRESULT result = S_FALSE;
    const Quor::ComPtr<IPendrelUnitMapping> unitMapping =
        mapped ? Quor::QueryFace<IPendrelUnitMapping>(drawer) : Quor::ComPtr<IPendrelUnitMapping>();
    if (unitMapping) {
      result = unitMapping->GetUnitMapping(fixedUnits, axis, record, &text, &flag, mapping, dataRange);
    } else {
      result = drawer->GetValueAt(axis, record, &text, &flag);
    }
    if (flag) hasUnits[axis - 1] = true;
    if (text) {
      const std::u16string value = Quor::String(text).c_str();
      text->Release();
      if (result == S_OK && found.empty() && !value.empty()) {
        found = value;
        range[0] = dataRange[0];
        range[1] = dataRange[1];
        drawer->GetPreferredSize(positionPair[axis - 1]);
      }
    }
  }
  return found;
}

HRESULT ChannelPane::GetValueMapping(LONG laneKind, DWORD, LONG record, IQuorString** text,
                                     double* scale, LONG* channelPair, double* valueRange,
                                     double* divisor) {
  if (text) *text = nullptr;
  if (scale) scale[0] = 1.0, scale[1] = 0.0;
  if (divisor) *divisor = 1.0;
  for (IPendrelRecordDrawer* drawer : Drawers()) {
    IQuorString* found = nullptr;
    VARIANT_BOOL flag = VARIANT_FALSE;
    double mapping[2] = {1.0, 0.0}, range[2] = {0.0, 0.0}, unitValue = 1.0;
    // A drawer whose hit test is not S_OK is skipped, and any text it gave is released.
    if (drawer->HitTest(laneKind, record, &found, &flag, mapping, range, &unitValue) != S_OK) {
      if (found) found->Release();
      continue;
    }
    // The found text passes to the caller unreleased.
    if (text) {
      *text = found;
    } else if (found) {
      found->Release();
    }
    if (scale) scale[0] = mapping[0], scale[1] = mapping[1];
    if (valueRange) valueRange[0] = range[0], valueRange[1] = range[1];
    if (divisor) *divisor = unitValue;
    if (channelPair) drawer->GetPreferredSize(channelPair);
    return S_OK;
  }
  return S_FALSE;
}

// Empty text becomes a single space. An autoscaled axis with a scaling prefix gets the prefix
// letter in front. Scales are left alone while rangeState is not negative (it starts at
// 0x80000000). The range is applied only when it is not empty, and to m_range only for axis 1.
void ChannelPane::UpdateAxisUnits(LONG record) {
  for (LONG axis = 1; axis <= 2; ++axis) {
    double range[2] = {std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()};
    std::u16string text = AxisUnitText(axis, record, range);
    if (text.empty()) text = u" ";
    const PendrelAxisUnit& u = unit[axis - 1];
    if (autoScale[axis - 1] && PrefixScales(u.index) && u.letter) text.insert(text.begin(), u.letter);
    IPendrelAxisAdjuster* scale = Adjuster(axis);
    if (!scale || rangeState >= 0) continue;
    scale->SetUnitName(text.c_str());
    if (range[0] < range[1]) {
      scale->SetRange(range);
      if (m_range && axis == 1) m_range->SetRangeAndUnits(range, fixedUnits);
    }
    // With kAxis1KeepsAutoScaleState, axis 1's autoscale setting is left as the scale has it.
    if (axis != 1 || !(axisFlags & kAxis1KeepsAutoScaleState)) {
      scale->SetAutoScaling(autoScale[axis - 1] ? VARIANT_TRUE : VARIANT_FALSE);
    }
    const bool openEnd =
        (m_channelOwner.StyleFlags() & kStyleNoAutoScaleWhileOpen) && record == 0x7FFFFFFE;
    scale->SetMayAutoScaleNow(autoScale[axis - 1] && !openEnd ? VARIANT_TRUE : VARIANT_FALSE);
  }
}

// The owner's ready flag stays set for the whole drag; OnDragEnd clears it before notifying the
// owner.
HRESULT ChannelPane::OnDragStart(LONG, LONG) {
  m_channelOwner.SetReadyFlag(true);
  return S_OK;
}

HRESULT ChannelPane::OnDragEnd(LONG axis, LONG value) {
  m_channelOwner.SetReadyFlag(false);
  return m_channelOwner.NotifyPaneAction(Lane(), axis, value, Adjuster(axis));
}

// Runs under the owner's pane lock. Layers are dirtied, updates flushed and the lane repainted
// only when some drawer accepted the scale; the owner hears of the change in either case.
HRESULT ChannelPane::OnScaleChanged(LONG axis, double first, double second) {
  std::lock_guard lock(m_channelOwner.PaneLock());
  Quor::ComPtr<IUnknown> source;
  source.Attach(LaneSource(axis));
  const double range[2] = {first, second};
  bool accepted = false;
  for (IPendrelRecordDrawer* drawer : Drawers()) {
    if (ScaleDrawer(*drawer, axis, range, source.Get()) == S_OK) accepted = true;
  }
  if (accepted) {
    MarkAllLayersDirty();
    Owner().FlushPendingUpdates();
    Owner().OnLaneInvalidated(rect, false);
  }
  m_channelOwner.OnLaneScaleChanged(Lane(), axis);
  return S_OK;
}

// The owner is asked to autoscale the lane's channel before the axis's own adjuster autoscales.
HRESULT ChannelPane::OnAutoScaleRequest(LONG axis, LONG argument) {
  m_channelOwner.RequestAutoScale(m_channelOwner.ChannelOfLane(Lane()), argument);
  if (IPendrelAxisAdjuster* adjuster = Adjuster(axis)) adjuster->AutoScale();
  return S_OK;
}

// The result is the union over drawers with IPendrelUnitMapping: (0, 5) and (-2, 3) give (-2, 5).
// identityUnits is only ever cleared, so the caller must set it first; fixed units always clear
// it.
HRESULT ChannelPane::GetAxisDataRange(LONG axis, double* range, VARIANT_BOOL* identityUnits) {
  if (!range) return E_POINTER;
  LONGLONG first = 0, end = 0;
  m_channelOwner.VisiblePixels(&first, &end);
  bool found = false;
  for (IPendrelRecordDrawer* drawer : Drawers()) {
    const Quor::ComPtr<IPendrelUnitMapping> mapping = Quor::QueryFace<IPendrelUnitMapping>(drawer);
    if (!mapping) continue;
    if (fixedUnits == 0 && identityUnits) {
      double factorOffset[2] = {1.0, 0.0};
      double ignored[2] = {};
      IQuorString* text = nullptr;
      VARIANT_BOOL flag = VARIANT_FALSE;
      mapping->GetUnitMapping(fixedUnits, axis, 0, &text, &flag, factorOffset, ignored);
      if (text) text->Release();
      if (factorOffset[0] != 1.0 || factorOffset[1] != 0.0) *identityUnits = VARIANT_FALSE;
    }
    double drawerRange[2] = {};
    if (mapping->GetAxisDataRange(axis, first, end, drawerRange) == S_OK) {
      range[0] = found ? std::fmin(range[0], drawerRange[0]) : drawerRange[0];
      range[1] = found ? std::fmax(range[1], drawerRange[1]) : drawerRange[1];
      found = true;
    }
  }
  if (fixedUnits != 0 && identityUnits) *identityUnits = VARIANT_FALSE;
  // The scale that asks works in the axis's prefixed unit.
  if (found) ScaleByPrefix(axis, range);
  // 1 is the value of S_FALSE: no drawer reported data.
  return found ? S_OK : 1;
}

}  // namespace PendrelDraw
