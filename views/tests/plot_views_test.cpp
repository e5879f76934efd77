// The spectrum, histogram and classifier views against a recording plot, opened through their
// class objects: what they plot and under which ids, and the edits a band drag or a box resize
// writes into the settings, with the re-analysis that follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/views/view_classes.h"
#include "core/tests/non_finite.h"
#include "platform/win32/clock.h"
#include "plotengine/proxy/etch_events.h"
#include "views/classes/tarn_owl_doc_view_class.h"
#include "views/plots/plot_view_classes.h"
#include "views/tests/view_host.h"

namespace ViewsTest {
namespace {

using testing_values::kNaN;

class PlotViews : public ViewHost {
 protected:
  // Every view opened through Open is closed here, ahead of the host's own teardown, so no test
  // has to close its views itself.
  void TearDown() override {
    for (IDocView2* view : views) CloseView(view);
    ViewHost::TearDown();
  }
  template <class Wrapper>
  auto& Open(DWORD n) {
    if (!hosted) OpenDocument(true);
    auto* wrapper = OpenView<Wrapper>(n);
    views.push_back(wrapper);
    return *wrapper->View();
  }
  // The plot script's notice of an element edited in the plot of the view opened last.
  void SendEdit(DWORD type, const char16_t* id, std::vector<double> values) {
    const Quor::String text(id);
    const Quor::EtchArrayPayload payload{text.c_str(), values.data(), DWORD(values.size())};
    plots->last->proxy.subject.Notify(type, 0, &payload);
  }
  // The first n values the proxy's enumerator of a series gives.
  std::vector<float> Enumerated(const char* dataId, int n) {
    // Asks for n values and cuts the result to what Next fetched, so a short series shows up as a
    // smaller vector and a caller's at(0) fails on an empty one.
    Quor::ComPtr<IEnumFloatEx> series = plots->last->proxy.Series().at(dataId);
    std::vector<float> values(n);
    int fetched = 0;
    series->Next(n, values.data(), &fetched);
    values.resize(fetched);
    return values;
  }
  // Whether the plot log since the last look holds the line.
  bool Logged(const std::string& line) {
    // TakeLog empties the log, so a second call sees only the lines written after the first.
    const Log log = TakeLog();
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  // Registration makes view number n's class object for the wrapper.
  template <class Wrapper>
  static void ExpectMadeBy(DWORD n) {
    Quor::ComPtr<OwlDocViewClassBase> made;
    // made holds the object that NewViewClass returns; the dynamic_cast then checks that it is the
    // class object for this wrapper.
    made.Attach(Rhyth::NewViewClass(n));
    EXPECT_NE(dynamic_cast<Rhyth::TarnOwlDocViewClass<Wrapper>*>(made.Get()), nullptr) << n;
  }
  int Reanalyses() {
    int runs = 0;
    // Counts the 'end 6' notices, which the tests below read as finished re-analyses.
    for (const std::string& notice : Notices()) runs += notice == "end 6";
    return runs;
  }

  std::vector<IDocView2*> views;
};

TEST_F(PlotViews, EachRegistersItsClassAndPlotsItsSeriesUnderItsIds) {
  ExpectMadeBy<Rhyth::SpectrumDocView>(2);
  ExpectMadeBy<Rhyth::RRHistogramDocView>(3);
  ExpectMadeBy<Rhyth::DeltaRRHistogramDocView>(4);
  ExpectMadeBy<Rhyth::ClassifierDocView>(5);
  OpenDocument(true);
  const Rhyth::AnalysisEngine& engine = Analysis().Engine();
  Open<Rhyth::SpectrumDocView>(2);
  EXPECT_TRUE(Logged("RegisterSeries($Rhyth_Spectrum, , rhyth_spectrum_view, 0)"));
  const auto& power = engine.SpectrumResults().power;
  ASSERT_GT(power.GetCount(), 2u);
  const std::vector<float> ms2 = Enumerated("$Rhyth_Spectrum", 2);
  EXPECT_FLOAT_EQ(ms2[1], float(power[1] * 1e6));  // s²/Hz shown as ms²/Hz

  Open<Rhyth::RRHistogramDocView>(3);
  EXPECT_TRUE(Logged("RegisterSeries($Rhyth_RRHistogram, , rhyth_rr_histogram_view, 0)"));
  const auto& counts = engine.TimeDomain().rrHistogram.counts;
  ASSERT_GT(counts.GetCount(), 0u);
  EXPECT_EQ(Enumerated("$Rhyth_RRHistogram", 1).at(0), float(counts[0]));  // counts unscaled

  Open<Rhyth::DeltaRRHistogramDocView>(4);
  EXPECT_TRUE(
      Logged("RegisterSeries($Rhyth_DeltaRRHistogram, , rhyth_delta_rr_histogram_view, 0)"));

  Open<Rhyth::ClassifierDocView>(5);
  // The classifier is the only one of the four registered with an x series; its x values are
  // scaled by 1000 and its y values are not.
  EXPECT_TRUE(Logged(
      "RegisterSeries($Rhyth_Classifier_Y, $Rhyth_Classifier_X, rhyth_classifier_view, 1)"));
  const Rhyth::PlotPoint& first = engine.ClassifierPoints()[0];
  EXPECT_FLOAT_EQ(Enumerated("$Rhyth_Classifier_X", 1).at(0), float(first.x * 1000));
  EXPECT_FLOAT_EQ(Enumerated("$Rhyth_Classifier_Y", 1).at(0), float(first.y));
}

// The spectrum's axis states the unit of what it plots: the engine's density, in ms²/Hz, whose
// integral over a band is the band's power as the measurements give it. The grid's sum over a
// band times its step, on a grid finer than 1/T as here, is that integral within 1 %.
TEST_F(PlotViews, TheSpectrumPlotsADensityWhoseBandSumsAreTheBandPowers) {
  Open<Rhyth::SpectrumDocView>(2);
  const Rhyth::Spectrum& spectrum = Analysis().Engine().SpectrumResults();
  bool labelled = false;
  // The label is looked for in the markup sent to the plot: a line that starts with SetMarkup( and
  // holds the y label.
  for (const std::string& line : TakeLog()) {
    labelled |= line.rfind("SetMarkup(", 0) == 0 &&
                line.find("ylabel: 'Power (ms\u00B2/Hz)'") != std::string::npos;
  }
  EXPECT_TRUE(labelled);
  const DWORD count = spectrum.power.GetCount();
  ASSERT_EQ(count, 500u);
  const std::vector<float> plotted = Enumerated("$Rhyth_Spectrum", int(count));
  ASSERT_EQ(plotted.size(), count);
  // A NaN power must stay NaN when plotted; every other value is the density times 1e6.
  for (DWORD j = 0; j < count; ++j) {
    if (std::isnan(spectrum.power[j])) {
      ASSERT_TRUE(std::isnan(plotted[j])) << j;
    } else {
      ASSERT_FLOAT_EQ(plotted[j], float(spectrum.power[j] * 1e6)) << j;
    }
  }
  // Grid point k (from 1) is k·df: LF holds 40 to 149, HF 150 to 450, the total all.
  const struct {
    const char* band;
    DWORD first, last;
    double power;  // s²
  } bands[] = {{"LF", 40, 149, spectrum.lf}, {"HF", 150, 450, spectrum.hf},
               {"Total", 1, 500, spectrum.total}};
  // With LF starting at point 40 and HF at point 150 for the 0.04 and 0.15 Hz edges, df is 0.001
  // Hz, so the 500 points span 0.001 to 0.5 Hz.
  for (const auto& b : bands) {
    double sum = 0;
    for (DWORD k = b.first; k <= b.last; ++k) {
      // NaN points are left out of the sum. The index is k − 1 because plotted is zero-based while
      // grid points count from 1.
      if (!std::isnan(plotted[k - 1])) sum += plotted[k - 1] * spectrum.df;
    }
    ASSERT_GT(b.power, 0.0) << b.band;
    EXPECT_NEAR(sum, b.power * 1e6, 0.01 * b.power * 1e6) << b.band;  // in ms²
  }
}

TEST_F(PlotViews, HistogramsRenewRangesAndMarkupOnEveryUpdateWhileSampling) {
  auto& rr = Open<Rhyth::RRHistogramDocView>(3);
  auto& delta = Open<Rhyth::DeltaRRHistogramDocView>(4);
  // Both histogram views are driven through HistogramView, and each update code must give the same
  // flags and the same 2 s markup interval for both.
  for (Rhyth::HistogramView* view : {static_cast<Rhyth::HistogramView*>(&rr),
                                     static_cast<Rhyth::HistogramView*>(&delta)}) {
    const struct {
      DWORD code;
      DWORD flags;
    } cases[] = {{1, 0x68}, {2, 0x68}, {4, 0x31}, {6, 0x25}};
    for (const auto& c : cases) {
      DWORD flags = 0;
      view->GetUpdateFlags(c.code, flags);
      EXPECT_EQ(flags, c.flags) << c.code;
    }
    EXPECT_EQ(view->GetMarkupInterval(), 2.0);
  }
}

TEST_F(PlotViews, HistogramMarkupGoesOutAtMostEveryTwoSecondsWhileThrottling) {
  // A fixed clock moves only through Advance. It is installed before the view opens and removed at
  // the end, so later tests use the normal clock.
  auto clock = std::make_shared<win32::FixedClock>(0, 0);
  win32::SetClock(clock);
  auto& view = Open<Rhyth::RRHistogramDocView>(3);
  DWORD flags = 0;
  view.GetUpdateFlags(0, flags);  // the first refresh of a sampling run: throttling on
  ASSERT_TRUE(view.IsThrottling());
  // Discards the markup sent on opening, so only markup sent by the loop is counted.
  TakeLog();
  int sent = 0;
  for (int second = 0; second < 5; ++second) {
    view.UpdatePlotData(Rhyth::kMarkup);
    for (const std::string& line : TakeLog()) sent += line.starts_with("SetMarkup");
    // Each step moves the clock 1e9 ticks, one second of the loop. Updates at 0 to 4 s with a 2 s
    // interval let markup out at 0, 2 and 4 s.
    clock->Advance(1'000'000'000ULL);
  }
  EXPECT_EQ(sent, 3);  // at 0, 2 and 4 s
  win32::SetClock(nullptr);
}

// The six band edges as the settings keep them, VLF low to HF high.
std::vector<double> BandEdges(const Rhyth::SpectrumParams& bands) {
  return {bands.vlfLow, bands.vlfHigh, bands.lfLow, bands.lfHigh, bands.hfLow, bands.hfHigh};
}

TEST_F(PlotViews, BandDragsStoreCheckedEdgesAndReanalyseOnce) {
  Open<Rhyth::SpectrumDocView>(2);
  const std::vector<double> defaults{0, 0.04, 0.04, 0.15, 0.15, 0.45};
  const std::vector<double> moved{0, 0.04, 0.04, 0.2, 0.2, 0.45};
  // A sent list is used only when its id is spectrum_freq_bands, it has at least six values and
  // none of them is NaN. Extra values are dropped, so seven lines store the first six. The edges
  // are sorted and clamped to 0 below and 0.5 Hz above, so 0.7 becomes 0.5.
  const struct Case {
    const char* what;
    const char16_t* id;
    std::vector<double> sent;
    std::vector<double> stored;
  } cases[] = {
      {"the LF/HF edge to 0.2 Hz", u"spectrum_freq_bands", moved, moved},
      {"another element", u"spectrum_freq_band", moved, defaults},
      {"five lines", u"spectrum_freq_bands", {0, 0.04, 0.04, 0.2, 0.2}, defaults},
      {"seven lines", u"spectrum_freq_bands", {0, 0.04, 0.04, 0.2, 0.2, 0.45, 0.48}, moved},
      {"a NaN", u"spectrum_freq_bands", {0, 0.04, 0.04, kNaN, 0.2, 0.45}, defaults},
      {"a negative edge", u"spectrum_freq_bands", {-0.1, 0.04, 0.04, 0.2, 0.2, 0.45}, moved},
      {"an edge above the maximum", u"spectrum_freq_bands",
       {0, 0.04, 0.04, 0.2, 0.2, 0.7}, {0, 0.04, 0.04, 0.2, 0.2, 0.5}},
      {"edges out of order", u"spectrum_freq_bands", {0.04, 0, 0.2, 0.04, 0.45, 0.2}, moved},
  };
  for (const Case& c : cases) {
    // Each case starts from the default edges and an empty log, so the expected counts come from
    // this edit alone.
    Rhyth::SpectrumParams& bands = Settings().spectrum;
    bands.vlfLow = 0, bands.vlfHigh = 0.04, bands.lfLow = 0.04, bands.lfHigh = 0.15;
    bands.hfLow = 0.15, bands.hfHigh = 0.45;
    ClearLog();
    TakeLog();
    SendEdit(Quor::EtchVLinesDraggedType::Id(), c.id, c.sent);
    EXPECT_EQ(BandEdges(bands), c.stored) << c.what;
    // A re-analysis and one SetData are expected only when the stored edges differ from the
    // defaults; a rejected edit leaves both counts at zero.
    const bool changed = c.stored != defaults;
    EXPECT_EQ(Reanalyses(), changed ? 1 : 0) << c.what;
    // The view refreshed once, with the data of the new analysis.
    int handedOver = 0;
    for (const std::string& line : TakeLog()) handedOver += line == "SetData($Rhyth_Spectrum)";
    EXPECT_EQ(handedOver, changed ? 1 : 0) << c.what;
  }
}

TEST_F(PlotViews, BandPowersAfterADragAreThoseOfAFreshAnalysis) {
  Open<Rhyth::SpectrumDocView>(2);
  // The drag must change LF, and a fresh Analyse over the stored edges must give the same LF and
  // HF as the re-analysis the drag started.
  const double lfBefore = Analysis().Engine().SpectrumResults().lf;
  SendEdit(Quor::EtchVLinesDraggedType::Id(), u"spectrum_freq_bands",
           {0, 0.04, 0.04, 0.2, 0.2, 0.45});
  const double lf = Analysis().Engine().SpectrumResults().lf;
  const double hf = Analysis().Engine().SpectrumResults().hf;
  EXPECT_NE(lf, lfBefore);
  Analyse();
  EXPECT_DOUBLE_EQ(lf, Analysis().Engine().SpectrumResults().lf);
  EXPECT_DOUBLE_EQ(hf, Analysis().Engine().SpectrumResults().hf);
}

TEST_F(PlotViews, WhileTheHostIsBusyAnEditIsStoredWithoutReanalysing) {
  Open<Rhyth::ClassifierDocView>(5);
  // With the host busy, the box edit is still stored, 1300 ms as 1.3 s, and one redraw is logged
  // with 0, but no analysis runs.
  Data().Sampling().SetBusy(true);
  ClearLog();
  SendEdit(Quor::EtchBoxResizedType::Id(), u"classifier_box", {700, 1300, 0.9, 1.6});
  EXPECT_EQ(Settings().classifier.rrHigh, 1.3);
  EXPECT_EQ(Data().Log().Redraws(), std::vector<DWORD>{0});
  EXPECT_EQ(Reanalyses(), 0);
  // The view opened last hears the plot's notices.
  Open<Rhyth::SpectrumDocView>(2);
  // The host is still busy for this drag: its edge is stored and again no re-analysis runs.
  SendEdit(Quor::EtchVLinesDraggedType::Id(), u"spectrum_freq_bands",
           {0, 0.04, 0.04, 0.2, 0.2, 0.45});
  EXPECT_EQ(Settings().spectrum.lfHigh, 0.2);
  EXPECT_EQ(Reanalyses(), 0);
}

TEST_F(PlotViews, BoxResizesStoreLimitsInRangeAndReanalyseOnce) {
  Open<Rhyth::ClassifierDocView>(5);
  // ClassifierLimits{} holds these defaults, since the ignored edits in the table expect exactly
  // them after limits = {}.
  const std::vector<double> defaults{0.8, 1.2, 1.0, 1.5};
  const std::vector<double> resized{0.7, 1.3, 0.9, 1.6};
  // Milliseconds are stored as seconds. Across values are held to 0 to 60 s, so −50 and 70000 ms
  // give 0 and 60. Form factors are held to 0 to 10. A lower limit above the upper one is stored
  // as sent, not swapped.
  const struct Case {
    const char* what;
    const char16_t* id;
    std::vector<double> sent;  // ms across, form factor up
    std::vector<double> stored;
  } cases[] = {
      {"a resize", u"classifier_box", {700, 1300, 0.9, 1.6}, resized},
      {"beyond the plot across", u"classifier_box", {-50, 70000, 0.9, 1.6}, {0, 60, 0.9, 1.6}},
      {"beyond the plot up", u"classifier_box", {700, 1300, -1, 12}, {0.7, 1.3, 0, 10}},
      {"another element", u"classifier_boxes", {700, 1300, 0.9, 1.6}, defaults},
      {"three values", u"classifier_box", {700, 1300, 0.9}, defaults},
      {"lower above upper", u"classifier_box", {1300, 700, 1.6, 0.9}, {1.3, 0.7, 1.6, 0.9}},
      {"crossed beyond the plot", u"classifier_box", {70000, -50, 12, -1}, {70, -0.05, 12, -1}},
      {"a NaN", u"classifier_box", {700, kNaN, 0.9, 1.6}, defaults},
  };
  for (const Case& c : cases) {
    Rhyth::ClassifierLimits& limits = Settings().classifier;
    limits = {};
    ClearLog();
    SendEdit(Quor::EtchBoxResizedType::Id(), c.id, c.sent);
    const std::vector<double> stored{limits.rrLow, limits.rrHigh, limits.complexityLow,
                                     limits.complexityHigh};
    ASSERT_EQ(stored.size(), c.stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
      // Near, not equal, because the ms to s division need not give the decimal exactly, as with
      // 700 / 1000 for 0.7.
      EXPECT_NEAR(stored[i], c.stored[i], 1e-12) << c.what << " " << i;
    }
    const bool accepted = c.stored != defaults;
    EXPECT_EQ(Reanalyses(), accepted ? 1 : 0) << c.what;
    // An accepted edit is followed by one re-analysis and one redraw, an ignored one by neither.
    EXPECT_EQ(Data().Log().Redraws().size(), accepted ? 1u : 0u) << c.what;
  }
}

TEST_F(PlotViews, BeatsAfterABoxResizeAreClassedAsByAFreshAnalysis) {
  Open<Rhyth::ClassifierDocView>(5);
  const Rhyth::AnalysisEngine& engine = Analysis().Engine();
  const DWORD normalBefore = engine.NormalCount();
  ASSERT_GT(normalBefore, 0u);
  // A box that no beat of the synthetic heart fits: every beat turns ectopic.
  SendEdit(Quor::EtchBoxResizedType::Id(), u"classifier_box", {100, 200, 0.9, 1.6});
  const DWORD normalAfter = engine.NormalCount();
  const DWORD ectopicAfter = engine.EctopicCount();
  EXPECT_EQ(normalAfter, 0u);
  Analyse();
  // A fresh analysis with the stored box must give the same classes that the edit's re-analysis
  // gave.
  EXPECT_EQ(engine.NormalCount(), normalAfter);
  EXPECT_EQ(engine.EctopicCount(), ectopicAfter);
}

TEST_F(PlotViews, AClickOnAClassifierPointShowsThatBeat) {
  Open<Rhyth::ClassifierDocView>(5);
  const Rhyth::PlotPoint& point = Analysis().Engine().ClassifierPoints()[2];
  // The click's label names the beat as position and record joined by a tab, in UTF-16. label must
  // outlive Notify because the payload points into it.
  const std::u16string label =
      Quor::String(std::to_string(point.position) + "\t" + std::to_string(point.record))
          .ToStdWString();
  ClearLog();
  const Quor::EtchClickPayload click{u"$Rhyth_Classifier_Y", label.c_str(), 1};
  plots->last->proxy.subject.Notify(Quor::EtchMouseClickType::Id(), 0, &click);
  // The beat shown must be the one the clicked point belongs to.
  EXPECT_EQ(Data().Log().ShownBeats(),
            (std::vector<PendrelPosition>{{point.position, point.record}}));
}

}  // namespace
}  // namespace ViewsTest
