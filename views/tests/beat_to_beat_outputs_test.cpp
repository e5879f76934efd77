// One analysis of a heart with premature beats, a run of bigeminy and a pause, read from every
// output that shows its beat-to-beat figures: the report, the host's measurement table, the
// channel calculation, the Poincaré plot and the delta-RR histogram. Each holds the figures of
// the pairs of intervals that follow each other in the recording and both entered the RR
// series, found here from the beats the channel calculation lists, with ectopic beats excluded
// and kept (SD1 and SD2 the spreads of those pairs across and along the line of identity, the
// axes of the plot's ellipse); and figures that one pair leaves undefined show as undefined in
// each.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "analysis/tests/document/calc_channels.h"
#include "analysis/tests/measurements/measurement_checks.h"
#include "analysis/tests/pair_figures.h"
#include "host/calc/channel_calculations.h"
#include "views/plots/plot_view_classes.h"
#include "views/plots/poincare_view_class.h"
#include "views/report/report_page.h"
#include "views/report/report_view_class.h"
#include "views/tests/report_checks.h"
#include "views/tests/view_host.h"

namespace ViewsTest {
namespace {

// Two minutes at 60 beats a minute: premature beats at 20 s and 40 s, six cycles of bigeminy
// from 60 s, and a pause of 2 s at 90 s.
PendrelHost::SyntheticEcgSettings IrregularHeart() {
  PendrelHost::SyntheticEcgSettings heart = ShortHeart(120.0);
  for (double at : {20.0, 40.0, 60.0, 62.0, 64.0, 66.0, 68.0, 70.0}) {
    heart.rhythm.prematureBeats.push_back({at, 0.6});
  }
  heart.rhythm.pauses.push_back({90.0, 2.0});
  return heart;
}

class BeatToBeatOutputs : public ViewHost {
 protected:
  void TearDown() override {
    for (IDocView2* view : views) CloseView(view);
    ViewHost::TearDown();
  }
  // The heart analysed with its beats normal by form and its compensatory pauses inside the RR
  // limits, as on a record analysed with wide limits.
  void AnalyseHeart(const PendrelHost::SyntheticEcgSettings& heart, bool excludeEctopic) {
    Open(PendrelHost::MakeSyntheticEcg(heart).recording);
    AnalysisDocumentTest::AcceptSyntheticBeats(Settings());
    Settings().classifier.rrLow = 0.7;
    Settings().classifier.rrHigh = 1.5;
    Settings().analysis.excludeEctopic = excludeEctopic;
    Analyse();
  }
  template <class Wrapper>
  Wrapper& Show(DWORD n) {
    auto* wrapper = OpenView<Wrapper>(n);
    views.push_back(wrapper);
    return *wrapper;
  }
  // Every value the proxy's series `id` of the view opened last enumerates.
  std::vector<float> Enumerated(const std::string& id) {
    Quor::ComPtr<IEnumFloatEx> series = plots->last->proxy.Series().at(id);
    std::vector<float> values(100000);
    int fetched = 0;
    series->Next(int(values.size()), values.data(), &fetched);
    values.resize(fetched);
    return values;
  }
  // The markup the view opened last was given.
  std::string LastMarkup() {
    std::string markup;
    for (const std::string& line : TakeLog())
      if (line.rfind("SetMarkup(", 0) == 0) markup = line;
    return markup;
  }
  std::map<std::string, std::string> ReportCellsByName() {
    const ReportCells cells =
        ReadReportCells(Show<Rhyth::ReportDocView>(0).View()->Page());
    std::map<std::string, std::string> byName;
    for (const char* name : {"SDSD", "RMSSD"}) byName[name] = cells.At("Time-Domain", name, 0);
    for (const char* name : {"SD1", "SD2"}) byName[name] = cells.At("Nonlinear", name, 0);
    byName["pRR"] = cells.At("Time-Domain", "pRR50", 0);
    return byName;
  }

  std::vector<IDocView2*> views;
};

// The number after `key` ("a:") in a text; NaN when it is not there.
double NumberAfter(const std::string& text, const std::string& key) {
  const std::size_t at = text.find(key);
  return at == std::string::npos ? NAN : std::stod(text.substr(at + key.size()));
}

class BeatToBeatOutputsOfEachBeat : public BeatToBeatOutputs,
                                    public testing::WithParamInterface<bool> {};

TEST_P(BeatToBeatOutputsOfEachBeat, EachOutputShowsTheFiguresOfThePairsInTheSeries) {
  const bool excludeEctopic = GetParam();
  AnalyseHeart(IrregularHeart(), excludeEctopic);
  const Rhyth::AnalysisEngine& engine = Analysis().Engine();

  // The beats in the order of the recording, from the channel calculation; those that entered
  // the series, with their intervals, from the tachogram's beats.
  ASSERT_TRUE(AnalysisDocumentTest::AddRhythChannelInDialog(Data(), "Period", u"Beat Period"));
  ASSERT_TRUE(
      AnalysisDocumentTest::AddRhythChannelInDialog(Data(), "Change", u"Change in Beat Period"));
  const auto beats = PendrelHost::CalculatedChannelValues(Data(), "Period");
  const auto changes = PendrelHost::CalculatedChannelValues(Data(), "Change");
  ASSERT_EQ(beats.size(), changes.size());
  std::map<int32_t, double> series;
  for (const Rhyth::BeatPoint& beat : engine.SeriesBeats()) series[beat.position] = beat.y;
  std::vector<std::pair<double, double>> pairs;
  std::vector<double> channelChanges;
  for (std::size_t i = 1; i < beats.size(); ++i) {
    const auto before = series.find(beats[i - 1].tick), after = series.find(beats[i].tick);
    if (before == series.end() || after == series.end()) continue;
    pairs.push_back({before->second, after->second});
    channelChanges.push_back(changes[i].value);
  }
  const std::vector<double> rr(engine.RRIntervals().begin(), engine.RRIntervals().end());
  const RhythTest::PairFigures expected(pairs, Settings().analysis.prrxThreshold);
  ASSERT_EQ(rr.size(), series.size());
  if (excludeEctopic) {
    // Each premature beat, the bigeminy run and the pause leave out the change after them.
    ASSERT_GE(rr.size() - pairs.size(), 4u);
    ASSERT_LT(expected.rmssd, 0.05) << "a sinus rhythm's changes, none across a pause";
  } else {
    // Only the record's first interval has none before it.
    ASSERT_EQ(rr.size() - pairs.size(), 1u);
  }

  // The engine, which the plots draw.
  const Rhyth::TimeDomainStatistics& td = engine.TimeDomain();
  const std::pair<double, double> figures[] = {
      {td.SDSD(), expected.sdsd}, {td.RMSSD(), expected.rmssd}, {td.PRRx(), expected.prrx},
      {td.SD1(), expected.sd1},   {td.SD2(), expected.sd2}};
  for (const auto& [value, want] : figures) EXPECT_NEAR(value, want, 1e-12 * want);

  // The measurement table.
  PendrelHost::MeasurementTable table(*hosted);
  table.AddRow(MeasurementTest::WholeRecord(*hosted));
  table.Evaluate();
  const std::pair<const char*, double> cells[] = {
      {"SDSD", 1e3 * expected.sdsd}, {"RMSSD", 1e3 * expected.rmssd}, {"pRRx", expected.prrx},
      {"SD1", 1e3 * expected.sd1},   {"SD2", 1e3 * expected.sd2}};
  for (const auto& [name, want] : cells) {
    const auto value = MeasurementTest::RawValue(table, 0, table.ColumnOf(name));
    ASSERT_TRUE(value) << name;
    EXPECT_NEAR(*value, want, 1e-9 * want) << name;
  }

  // The report.
  const auto report = ReportCellsByName();
  EXPECT_EQ(report.at("SDSD"), ExpectedCell(expected.sdsd, "s", false));
  EXPECT_EQ(report.at("RMSSD"), ExpectedCell(expected.rmssd, "s", false));
  EXPECT_EQ(report.at("pRR"), ExpectedCell(expected.prrx, "%", true));
  EXPECT_EQ(report.at("SD1"), ExpectedCell(expected.sd1, "s", false));
  EXPECT_EQ(report.at("SD2"), ExpectedCell(expected.sd2, "s", false));

  // The channel calculation: its change of RR at each beat that closes a pair is the pair's,
  // to the step of its samples.
  const PendrelOutputScaling scaling =
      PendrelHost::FindCalculatedChannel(Data(), "Change")->Output()->scaling;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_NEAR(channelChanges[i], pairs[i].second - pairs[i].first, 0.5 / scaling.scale) << i;
  }

  // The Poincaré plot: exactly the pairs, and the ellipse of SD1 and SD2.
  Show<Rhyth::PoincareDocView>(Rhyth::PoincareView::kViewNumber);
  const std::vector<float> x = Enumerated("$Rhyth_Poincare_X");
  const std::vector<float> y = Enumerated("$Rhyth_Poincare_Y");
  ASSERT_EQ(x.size(), pairs.size());
  ASSERT_EQ(y.size(), pairs.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_FLOAT_EQ(x[i], float(pairs[i].first * 1000)) << i;
    EXPECT_FLOAT_EQ(y[i], float(pairs[i].second * 1000)) << i;
  }
  const std::string markup = LastMarkup();
  const std::size_t ellipse = markup.find("ellipse: {");
  ASSERT_NE(ellipse, std::string::npos);
  // The ellipse's half-axes, written to six digits: SD2 along the line of identity, SD1 across.
  const std::string axes = markup.substr(ellipse);
  EXPECT_NEAR(NumberAfter(axes, "a:"), 1000 * expected.sd2, 1e-5 * 1000 * expected.sd2);
  EXPECT_NEAR(NumberAfter(axes, "b:"), 1000 * expected.sd1, 1e-5 * 1000 * expected.sd1);

  // The delta-RR histogram: the pairs' changes, binned.
  Show<Rhyth::DeltaRRHistogramDocView>(4);
  const std::map<long, double> binned = expected.Binned(td.deltaHistogram.binWidth);
  const std::vector<float> counts = Enumerated("$Rhyth_DeltaRRHistogram");
  std::map<long, double> shown;
  for (std::size_t j = 0; j < counts.size(); ++j) {
    if (counts[j] != 0) shown[td.deltaHistogram.origin + long(j)] = counts[j];
  }
  EXPECT_EQ(shown, binned);
}

INSTANTIATE_TEST_SUITE_P(EctopicBeatsExcludedAndKept, BeatToBeatOutputsOfEachBeat,
                         testing::Bool());

// Three intervals around a premature beat left out: only one pair of intervals that follow each
// other entered, which defines RMSSD and pRRx but no spread of the pairs.
TEST_F(BeatToBeatOutputs, FiguresOnePairLeavesUndefinedShowAsUndefinedEverywhere) {
  PendrelHost::SyntheticEcgSettings heart = ShortHeart(6.8);
  heart.rhythm.prematureBeats.push_back({3.2, 0.6});
  AnalyseHeart(heart, true);
  const Rhyth::AnalysisEngine& engine = Analysis().Engine();
  ASSERT_EQ(engine.RRIntervals().GetCount(), 3u);
  ASSERT_EQ(engine.PoincarePoints().GetCount(), 1u);

  PendrelHost::MeasurementTable table(*hosted);
  table.AddRow(MeasurementTest::WholeRecord(*hosted));
  table.Evaluate();
  const auto report = ReportCellsByName();
  for (const char* name : {"SDSD", "SD1", "SD2"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(MeasurementTest::RawValue(table, 0, table.ColumnOf(name)));
    EXPECT_EQ(table.Cell(0, table.ColumnOf(name)).text, "");
    EXPECT_EQ(report.at(name), "n/a");
  }
  for (const char* name : {"RMSSD", "pRRx"}) {
    EXPECT_TRUE(MeasurementTest::RawValue(table, 0, table.ColumnOf(name))) << name;
  }
  EXPECT_NE(report.at("RMSSD"), "n/a");

  Show<Rhyth::PoincareDocView>(Rhyth::PoincareView::kViewNumber);
  const std::string markup = LastMarkup();
  ASSERT_NE(markup.find("scatter: {"), std::string::npos);
  EXPECT_EQ(markup.find("ellipse"), std::string::npos);
}

}  // namespace
}  // namespace ViewsTest
