/*
 * Supplies the tachogram plot with its series, join series, markup and ranges from the document's
 * analysis engine, and turns a click on a point into showing that beat in the host's data.
 * GetDefaultRanges stores the horizontal range it computes in m_defaultX. On update codes 1 and 2,
 * GetUpdateFlags recomputes that range and adds range storing and markup only when it differs from
 * the stored one. A point click parses the label's leading index and looks it up in the engine's
 * series beats.
 */
#include "views/plots/tachogram_view.h"

#include <charconv>
#include <string>

#include "analysis/document/document.h"
#include "views/base/update_flags.h"
#include "views/classes/view_titles.h"
#include "views/options/full_ranges.h"
#include "views/options/plot_options.h"
#include "views/series/point_click_entry.h"
#include "views/series/show_beat.h"

namespace Rhyth {

TARN_DEFINE_EVENT_TABLE(TachogramView, RhythViewBaseYT, PointClickedEntry<TachogramView>())

namespace {

// A comparison with a NaN counts as a difference.
bool SameRange(const ViewRange& a, const ViewRange& b) { return a.min == b.min && a.max == b.max; }

}  // namespace

// The digit check rejects an empty label or a sign before from_chars runs: "12\t845.3" gives 12,
// while "x12" and "-3" give false. An index too large for size_t fails with an error and also
// gives false.
bool LeadingIndex(const Quor::String& label, std::size_t& index) {
  const std::string text = label.ToUtf8String();
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
  return error == std::errc() && end != text.data();
}

Quor::String TachogramView::GetTitle() { return ViewTitle(kViewNumber); }

void TachogramView::GetMarkup(Quor::String& markup, IEtchEnumInfo* info) {
  markup = PlotOptions::WriteTachogram(GatherPlotOptionSource(GetDocument()), info);
}

void TachogramView::GetDefaultRanges(IEtchEnumInfo* info, ViewRange& x, ViewRange& y) {
  TachogramFullRange(GatherPlotOptionSource(GetDocument()), info, x, y);
  // GetUpdateFlags compares the next computed range with this one.
  m_defaultX = x;
}

const DoubleArray* TachogramView::GetData() { return &GetDocument().Engine().RRIntervals(); }

Quor::String TachogramView::GetJoinDataId() { return PlotOptions::kTachogramJoinDataId; }

const DoubleArray* TachogramView::GetJoinData() { return &GetDocument().Engine().DeltaRR(); }

void TachogramView::GetUpdateFlags(DWORD code, DWORD& flags) {
  RhythViewBaseYT::GetUpdateFlags(code, flags);
  // Other codes, and a view without info yet, keep only the base's flags.
  if ((code != 1 && code != 2) || !Info()) return;
  // Copied first, because GetDefaultRanges below overwrites m_defaultX.
  const ViewRange kept = m_defaultX;
  ViewRange x, y;
  GetDefaultRanges(Info(), x, y);
  if (!SameRange(kept, x)) flags |= kStoreRanges | kMarkup;
}

void TachogramView::OnPointClicked(const Quor::String&, const Quor::String& label) {
  std::size_t index = 0;
  if (!LeadingIndex(label, index)) return;
  const auto& beats = GetDocument().Engine().SeriesBeats();
  // Compared while still a size_t, before the narrowing to DWORD, so a huge index cannot wrap into
  // range.
  if (index >= beats.GetCount()) return;
  const BeatPoint& beat = beats[DWORD(index)];
  ShowBeatInHost(GetDocument(), beat.record, beat.position);
}

}  // namespace Rhyth
