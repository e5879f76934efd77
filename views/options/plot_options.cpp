/*
 * Builds the option text of each analysis plot by streaming pieces into an OptionText. The pieces
 * are the margins and the opening of the plot's block, then its id, cursor readout, overlays,
 * series named after their enumerators, colours, labels, an empty-plot reason and the full ranges.
 * Each writer first fills its ranges with the matching full-range function, then writes the pieces
 * in a fixed order. The block is closed by a "}, " inside the text, and the range pieces always
 * come last. Units are read from the enumerators, so readouts and labels follow the series' unit
 * and prefix.
 */
#include "views/options/plot_options.h"

#include <cmath>

#include "analysis/engine/hrv_spectrum.h"
#include "analysis/engine/limit_text.h"
#include "core/com_ptr.h"
#include "platform/pendrel/unit_name.h"
#include "views/marks/fiducial_draw_policy.h"
#include "views/options/option_text.h"

namespace Rhyth::PlotOptions {

namespace {

constexpr double kMilli = 1000.0;
const char16_t kFrequencyUnit[] = u"Hz";
const char16_t kHistogramUnit[] = u"ms";

// Takes ownership of the string GetName returns; a null enumerator, a failed call or a null string
// gives an empty name.
Quor::String NameOf(IEtchEnumInfo* info) {
  Quor::String name;
  IQuorString* text = nullptr;
  if (info && SUCCEEDED(info->GetName(&text)) && text) {
    name.Adopt(static_cast<IAutoQuorString*>(text));
  }
  return name;
}

// The unit's text with its prefix ("ms"); empty without a unit.
Quor::String UnitTextOf(IEtchEnumInfo* info) {
  Quor::ComPtr<IUnknown> unit;
  // The unit object is asked for its name interface; if any step is missing, the text stays empty.
  if (info) info->GetUnit(Quor::ComPtrOut<IUnknown>::Bind(unit));
  Quor::ComPtr<IUnitName> name;
  if (unit) unit->QueryInterface(IUnitName::iid, Quor::ComPtrOut<IUnitName>::Bind(name));
  Quor::String text;
  IQuorString* shown = nullptr;
  if (name && SUCCEEDED(name->GetText(VARIANT_TRUE, &shown)) && shown) {
    text.Adopt(static_cast<IAutoQuorString*>(shown));
  }
  return text;
}

void Margins(OptionText& text, std::u16string_view block) {
  // block opens the plot's block, as in "tplot: {"; each writer later closes it with "}, " after
  // its series pieces.
  text << u"topmargin: 40, " << u"rightmargin: 40, " << block;
}

// What the plot says while it has nothing to draw: why.
void EmptyTextPiece(OptionText& text, std::u16string_view why) {
  text << u"emptytext: '" << why << u"', ";
}

// The tachogram and RR histogram use the first text, the delta histogram and Poincaré plot the
// second, and WriteSpectrum picks between the last two by coverage.
constexpr char16_t kNoInterval[] = u"No interval entered the analysis";
constexpr char16_t kNoPair[] = u"No two successive intervals entered the analysis";
constexpr char16_t kFewerThanThree[] = u"Fewer than three intervals entered the analysis";
constexpr char16_t kTooLittleCovered[] =
    u"Intervals cover less than half of their span";

void FullRangePieces(OptionText& text, const ViewRange& x, const ViewRange& y) {
  // y before x, each min before max, with every piece followed by a comma.
  text << u"fullrange_yscalemin: " << y.min << u"," << u"fullrange_yscalemax: " << y.max << u","
       << u"fullrange_xscalemin: " << x.min << u"," << u"fullrange_xscalemax: " << x.max << u",";
}

// The intervals that entered the analysis are drawn in the colour of a normal beat's mark in
// every view, as the traces, the beats file and the classifier draw those beats.
Quor::String NormalIntervalColourText(double alpha) {
  // Histogram bars are filled with alpha 0.8; curves and points are drawn at 1.0.
  return ColourText(kBeatMarkNormalBlue, alpha);
}

std::u16string_view Draggable(const PlotOptionSource& source) {
  // While the host is busy, the spectrum's band lines and the classifier box cannot be dragged.
  return source.busy ? u"false" : u"true";
}

// The two series of a scatter plot and its colour, closing the plot's block.
void ScatterDataPieces(OptionText& text, const Quor::String& colour, IEtchEnumInfo* xInfo,
                       IEtchEnumInfo* yInfo) {
  // Each series is named by its enumerator with the full index slice, and the final "}, " closes
  // the block that Margins opened.
  text << u"xdata: '" << NameOf(xInfo) << u"' " << SeriesIndexText() << u", "
       << u"ydata: '" << NameOf(yInfo) << u"' " << SeriesIndexText() << u", "
       << u"colour: " << colour << u"}, ";
}

Quor::String LimitLabel(double limit, double factor, LimitSide side) {
  // LimitText returns UTF-8; factor scales the limit, 1000 turning RR seconds into ms and 1
  // leaving complexity as it is.
  return Quor::String::FromUtf8(LimitText(limit, factor, side));
}

// Seeded as the writers seed them; every full-range function overwrites them.
struct SeededRanges {
  // The largest finite double as the top end and its negative as the bottom.
  ViewRange x{1.7976931348623157e308, -1.7976931348623157e308};
  ViewRange y{1.7976931348623157e308, -1.7976931348623157e308};
};

}  // namespace

Quor::String IndexAxisText() { return u"[0:1:end]"; }

// 2147483647 is the largest 32-bit signed value, so the slice takes every point of the series.
Quor::String SeriesIndexText() { return u"[0:1:2147483647]"; }

Quor::String ValueAxisText(double start, double step) {
  OptionText text;
  // start and step go through OptionText's number formatting: start 400 and step 8 give
  // "[400:8:end]".
  text << u"[" << start << u":" << step << u":end]";
  return text.Text();
}

Quor::String WriteTachogram(const PlotOptionSource& source, IEtchEnumInfo* info) {
  const Quor::String unit = UnitTextOf(info);
  SeededRanges ranges;
  // Overwrites both seeded ranges before any text is written.
  TachogramFullRange(source, info, ranges.x, ranges.y);
  OptionText text;
  Margins(text, u"tplot: {");
  text << u"id: 'rhyth_tachogram_view', "
       << u"cursor: { readout: 'RR Interval {0} = {1} " << unit << u"' }, "
       << u"xdata: " << IndexAxisText() << u", "
       << u"ydata: '" << NameOf(info) << u"' " << SeriesIndexText() << u", "
       // The curve is not drawn across beats left out of the analysis.
       << u"joindata: '" << kTachogramJoinDataId << u"' " << SeriesIndexText() << u", "
       << u"colour: " << NormalIntervalColourText(1.0) << u"}, "
       << u"graticule: { colour:" << GridColourText(source) << u" }, "
       << u"xlabel: 'Interval Number', "
       << u"ylabel: 'RR Interval (" << unit << u")', "
       // Intervals are counted: the interval axis takes no step below one.
       << u"xscaleticksmin: 1, ";
  EmptyTextPiece(text, kNoInterval);
  // The range pieces are written after every other piece.
  FullRangePieces(text, ranges.x, ranges.y);
  return text.Text();
}

Quor::String WriteSpectrum(const PlotOptionSource& source, IEtchEnumInfo* info) {
  const Quor::String unit = UnitTextOf(info);
  const SpectrumParams& bands = source.settings->spectrum;
  // A step of 0 or less means there is no frequency grid; x then falls back to the bin indices 0,
  // 1, 2 and on.
  const double df = source.spectrum.step;
  const bool hasGrid = df > 0;
  SeededRanges ranges;
  SpectrumFullRange(source, info, ranges.x, ranges.y);
  OptionText text;
  Margins(text, u"tplot: {");
  // The band lines sit at the six edges from the settings, in Hz. With a grid, x starts at
  // first·df and steps by df: first 2 and df 0.01 give "[0.02:0.01:end]".
  text << u"id: 'rhyth_spectrum_view', "
       << u"cursor: { readout: 'Power spectrum at {0} " << kFrequencyUnit << u" = {1} " << unit
       << u"'}, "
       << u"vlines: {" << u"id: 'spectrum_freq_bands', " << u"colour: #787878ff, "
       << u"fillcolours: [#0000ff20, #00ff0020, #ff000020], " << u"showvalues: true, "
       << u"textcolour: 'blue', " << u"draggable: " << Draggable(source) << u", "
       << u"positions: [[" << bands.vlfLow << u", " << bands.vlfHigh << u"], [" << bands.lfLow
       << u", " << bands.lfHigh << u"], [" << bands.hfLow << u", " << bands.hfHigh << u"]]"
       << u"}, "
       << u"xdata: "
       << (hasGrid ? ValueAxisText(source.spectrum.first * df, df) : ValueAxisText(0, 1)) << u", "
       << u"ydata: '" << NameOf(info) << u"' " << IndexAxisText() << u", "
       << u"colour: " << SourceColourText(source, 1.0) << u"}, "
       << u"graticule: { colour:" << GridColourText(source) << u" }, "
       << u"xlabel: 'Frequency (" << kFrequencyUnit << u")', "
       << u"ylabel: 'Power (" << unit << u")', ";
  // A NaN coverage, as when there is no spectrum, fails the comparison, so the text names too few
  // intervals rather than too little coverage.
  EmptyTextPiece(text, source.spectrumCoverage < kLeastCoverageForPowers ? kTooLittleCovered
                                                                          : kFewerThanThree);
  FullRangePieces(text, ranges.x, ranges.y);
  return text.Text();
}

Quor::String WriteHistogram(const PlotOptionSource& source, IEtchEnumInfo* info, bool delta) {
  const std::u16string_view id = delta ? u"rhyth_delta_rr_histogram_view" : u"rhyth_rr_histogram_view";
  const std::u16string_view label = delta ? u"Delta RR Interval" : u"RR Interval";
  const BinnedSeries& bins = delta ? source.deltaHistogram : source.rrHistogram;
  // Without a bin step, the bins are labelled 0, 1, 2 and on, in steps of 1.
  double width = 1.0, start = 0.0;
  if (bins.step > 0) {
    // Converts seconds to ms: step 0.008 and first 50 give bins 8 ms wide starting at 400 ms, the
    // same edges HistogramFullRange uses.
    width = bins.step * kMilli;
    start = bins.first * bins.step * kMilli;
  }
  SeededRanges ranges;
  HistogramFullRange(source, info, ranges.x, ranges.y, delta);
  OptionText text;
  Margins(text, u"histogram: {");
  text << u"id: '" << id << u"', "
       << u"cursor: { readout: '" << label << u": bin = [{0}, {1}) " << kHistogramUnit
       << u", count = {2}' }, "
       << u"bins: " << ValueAxisText(start, width) << u", "
       << u"heights: '" << NameOf(info) << u"' " << IndexAxisText() << u", "
       << u"colour: " << u"#000000ff" << u", "
       << u"fillcolour: " << NormalIntervalColourText(0.8) << u"}, "
       << u"graticule: { colour: " << GridColourText(source) << u"}, "
       << u"xlabel: '" << label << u" (" << kHistogramUnit << u")', "
       << u"ylabel: 'Count', "
       // Counts are whole: the count axis takes no step below one.
       << u"yscaleticksmin: 1, ";
  EmptyTextPiece(text, delta ? kNoPair : kNoInterval);
  FullRangePieces(text, ranges.x, ranges.y);
  return text.Text();
}

Quor::String WriteClassifier(const PlotOptionSource& source, IEtchEnumInfo* xInfo,
                             IEtchEnumInfo* yInfo) {
  const Quor::String unitX = UnitTextOf(xInfo);
  const Quor::String unitY = UnitTextOf(yInfo);
  // RR limits are held in seconds and complexity is unitless; the box writes RR in ms to match the
  // x axis.
  const ClassifierLimits& limits = source.settings->classifier;
  SeededRanges ranges;
  ClassifierFullRange(source, xInfo, yInfo, ranges.x, ranges.y);
  OptionText text;
  Margins(text, u"scatter: {");
  // plotcolours lists, in order, kBeatMarkNormalBlue, kBeatMarkFFViolet, kBeatMarkBothEctopicRed
  // and kBeatMarkRROrange.
  text << u"id: 'rhyth_classifier_view', "
       << u"cursor: { readout: 'RR Interval = {0} " << unitX << u", Complexity = {1} " << unitY
       << u"' }, "
       << u"box: {" << u"id: 'classifier_box', " << u"colour: #ff0000ff, " << u"showvalues: true, "
       << u"draggable: " << Draggable(source) << u", "
       << u"range_x: { min:" << limits.rrLow * kMilli << u", max:" << limits.rrHigh * kMilli
       << u"}, "
       << u"range_y: { min:" << limits.complexityLow << u", max:" << limits.complexityHigh
       << u"}, "
       // Each limit written as standard error and the report tell it.
       << u"valuetexts: ['" << LimitLabel(limits.rrLow, kMilli, LimitSide::kLow) << u"', '"
       << LimitLabel(limits.rrHigh, kMilli, LimitSide::kHigh) << u"', '"
       << LimitLabel(limits.complexityLow, 1, LimitSide::kLow) << u"', '"
       << LimitLabel(limits.complexityHigh, 1, LimitSide::kHigh) << u"'], "
       << u"plotcolours: [" << ColourText(kBeatMarkNormalBlue, 1.0) << u", "
       << ColourText(kBeatMarkFFViolet, 1.0) << u", " << ColourText(kBeatMarkBothEctopicRed, 1.0)
       << u", " << ColourText(kBeatMarkRROrange, 1.0) << u"]" << u"}, ";
  // Each beat in its mark's colour; the box's colours show where it would put the beats while
  // it is being dragged.
  text << u"markdata: '" << kClassifierMarkDataId << u"' " << SeriesIndexText() << u", "
       << u"markcolours: [";
  // Writes every mark colour in array order; the separator is left out only for the element whose
  // address is the array's first.
  for (const COLORREF& colour : kBeatMarkColours) {
    text << (&colour == kBeatMarkColours ? u"" : u", ") << ColourText(colour, 1.0);
  }
  text << u"], ";
  // The series colour is the source channel's colour, fully opaque.
  ScatterDataPieces(text, SourceColourText(source, 1.0), xInfo, yInfo);
  text << u"graticule: { colour:" << GridColourText(source) << u" }, "
       << u"xlabel: 'RR Interval (" << unitX << u")', "
       << u"ylabel: 'Complexity', ";
  EmptyTextPiece(text, u"No beat with an RR interval was found");
  FullRangePieces(text, ranges.x, ranges.y);
  return text.Text();
}

Quor::String WritePoincare(const PlotOptionSource& source, IEtchEnumInfo* xInfo,
                           IEtchEnumInfo* yInfo) {
  const Quor::String unitX = UnitTextOf(xInfo);
  const Quor::String unitY = UnitTextOf(yInfo);
  // The mean, SD1 and SD2 arrive in seconds and are drawn in ms.
  const double mean = source.meanRR * kMilli;
  const double s1 = source.sd1 * kMilli;
  const double s2 = source.sd2 * kMilli;
  SeededRanges ranges;
  PoincareFullRange(source, xInfo, yInfo, ranges.x, ranges.y);
  OptionText text;
  Margins(text, u"scatter: {");
  text << u"id: 'rhyth_poincare_view', "
       << u"cursor: { readout: 'RR Interval: {0} " << unitX << u", Next RR Interval: {1} " << unitY
       << u"' }, ";
  // An ellipse the plot cannot place (a statistic that is NaN or infinite) is left out: its
  // numbers would make the whole text unreadable to the plot.
  if (std::isfinite(mean) && std::isfinite(s1) && std::isfinite(s2)) {
    // The ellipse is centred at (mean, mean) on the identity line, with SD2 as semi-axis a and SD1
    // as b, turned by −45°: a mean of 0.8 s gives a centre of (800, 800).
    text << u"ellipse: {" << u"x:" << mean << u", " << u"y:" << mean << u", " << u"a:" << s2
         << u", " << u"b:" << s1 << u", " << u"rotate: -45, " << u"colour: #000000ff, "
         << u"draw_axes: true" << u"}, ";
  }
  ScatterDataPieces(text, NormalIntervalColourText(1.0), xInfo, yInfo);
  // Only this plot's graticule is written dashed.
  text << u"graticule: { colour:" << GridColourText(source) << u", style: 'dashed' }, "
       << u"xlabel: 'RR Interval (" << unitX << u")', "
       << u"ylabel: 'Next RR Interval (" << unitY << u")', "
       // A pixel of either axis spans as many milliseconds: the cloud and the ellipse keep
       // their shape.
       << u"equalscales: true, ";
  // A point needs a pair of successive intervals, so the empty text names pairs.
  EmptyTextPiece(text, kNoPair);
  FullRangePieces(text, ranges.x, ranges.y);
  return text.Text();
}

}  // namespace Rhyth::PlotOptions
