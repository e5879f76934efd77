// The tachogram and Poincaré views opened through their class objects on an analysed document:
// what they name and enumerate, how the tachogram follows sampling, and which beat a click on
// a point shows in the host.
#include <gtest/gtest.h>

#include "views/base/update_flags.h"
#include "views/data/view_enumerators.h"
#include "views/plots/poincare_view_class.h"
#include "views/plots/tachogram_view_class.h"
#include "views/tests/view_host.h"

namespace ViewsTest {
namespace {

// Each test opens one analysed view through OpenAnalysed, and every view opened lands in `views`,
// so TearDown can close them all before the host's own teardown runs.
class SeriesPlotViews : public ViewHost {
 protected:
  void TearDown() override {
    for (IDocView2* view : views) CloseView(view);
    ViewHost::TearDown();
  }
  template <class View>
  View& OpenAnalysed() {
    // OpenDocument(true) comes before the view, so the view opens over a document whose analysis
    // is already there and its first refresh has intervals to enumerate.
    OpenDocument(true);
    // The view is wrapped in TarnOwlDocView and opened under the view class's own kViewNumber; the
    // caller gets the inner view back.
    auto* wrapper = OpenView<Rhyth::TarnOwlDocView<View>>(View::kViewNumber);
    views.push_back(wrapper);
    return *wrapper->View();
  }
  const Rhyth::BeatPointArray& Points() { return Analysis().Engine().PoincarePoints(); }
  // A click arrives as the host's plot would send it: a payload of plotter id, label and 1,
  // notified on the last plot proxy's subject under the mouse-click type id.
  void Click(const char16_t* plotterId, const char16_t* label) {
    const Quor::EtchClickPayload click{plotterId, label, 1};
    plots->last->proxy.subject.Notify(Quor::EtchMouseClickType::Id(), 0, &click);
  }
  // Returns the beats the host was asked to show since the last call and clears the log, so each
  // check sees only the beats of its own click.
  std::vector<PendrelPosition> TakeShownBeats() {
    auto shown = Data().Log().ShownBeats();
    Data().Log().Clear();
    return shown;
  }

  // The first `n` values the proxy's series `id` enumerates.
  std::vector<float> FirstValues(const std::string& id, int n) {
    // Unknown ids give an empty vector; a series shorter than `n` gives only what Next fetched, as
    // `values` is cut to `fetched`.
    const auto& series = plots->last->proxy.Series();
    const auto found = series.find(id);
    if (found == series.end()) return {};
    // A clone is read so the proxy's own enumerator keeps its position; the large negative Skip
    // moves the copy back to its first value.
    Quor::ComPtr<IEnumFloatEx> copy;
    found->second->Clone(Quor::ComPtrOut<IEnumFloatEx>::Bind(copy));
    int skipped = 0;
    copy->Skip(-0x7FFFFFFF, &skipped);
    std::vector<float> values(n);
    int fetched = 0;
    copy->Next(n, values.data(), &fetched);
    values.resize(fetched);
    return values;
  }

  std::vector<IDocView2*> views;
};

TEST_F(SeriesPlotViews, TheTachogramNamesAndEnumeratesTheIntervalsInMilliseconds) {
  Rhyth::TachogramView& view = OpenAnalysed<Rhyth::TachogramView>();
  const Log log = TakeLog();
  for (const char* line :
       {"CreatePersistTask(rhyth_tachogram_view)", "SetData($Rhyth_Tachogram)"}) {
    EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
  }
  EXPECT_EQ(Quor::String(view.GetTitle()).ToUtf8String(), "Rhyth Tachogram Plot");
  const Rhyth::DoubleArray& rr = *view.GetData();
  const std::vector<float> values = FirstValues("$Rhyth_Tachogram", 3);
  ASSERT_EQ(values.size(), 3u);
  // The intervals are held in seconds and the enumerator yields milliseconds: an interval of 0.8 s
  // must come out as 800.
  for (DWORD i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(values[i], float(rr[i] * 1000)) << i;
}

TEST_F(SeriesPlotViews, TheTachogramMovesItsRangeOnlyWhenSamplingExtendsIt) {
  Rhyth::TachogramView& view = OpenAnalysed<Rhyth::TachogramView>();
  // Both sampling codes 1 and 2 ask for kDataChanged alone on a fresh view.
  for (const DWORD code : {1u, 2u}) {
    DWORD flags = 0;
    view.GetUpdateFlags(code, flags);
    EXPECT_EQ(flags, DWORD(Rhyth::kDataChanged)) << code;
  }
  // The range last computed was that of the first two intervals: the whole series extends it.
  Rhyth::DoubleArray firstTwo;
  firstTwo.Add(0.8);
  firstTwo.Add(0.82);
  Quor::ComPtr<IEnumFloatEx> shorter;
  shorter.Attach(Rhyth::CreateSeriesEnum(&firstTwo, {u"$Rhyth_Tachogram", nullptr, 1000}, nullptr));
  Quor::ComPtr<Rhyth::IEtchEnumInfo> shorterInfo;
  shorter->QueryInterface(Rhyth::IEtchEnumInfo::iid,
                          Quor::ComPtrOut<Rhyth::IEtchEnumInfo>::Bind(shorterInfo));
  Rhyth::ViewRange x, y;
  // GetDefaultRanges over the two-value series makes that range the last one computed; the next
  // code-1 query then finds the whole series outside it and answers 0x68 rather than kDataChanged
  // alone.
  view.GetDefaultRanges(shorterInfo.Get(), x, y);
  DWORD flags = 0;
  view.GetUpdateFlags(1, flags);
  EXPECT_EQ(flags, 0x68u);
}

TEST_F(SeriesPlotViews, ATachogramClickShowsTheBeatOfThePointItsLabelIndexes) {
  OpenAnalysed<Rhyth::TachogramView>();
  const Rhyth::BeatPointArray& beats = Analysis().Engine().SeriesBeats();
  const DWORD count = beats.GetCount();
  ASSERT_EQ(count, Analysis().Engine().RRIntervals().GetCount());
  ASSERT_GT(count, 4u);
  const Rhyth::BeatPoint fourth = beats[3];
  const Rhyth::BeatPoint last = beats[count - 1];
  // The number before the tab indexes SeriesBeats, so "3" must show beats[3], the fourth beat, at
  // its position and record.
  Click(u"$Rhyth_Tachogram", u"3\t790");
  EXPECT_EQ(TakeShownBeats(), (std::vector<PendrelPosition>{{fourth.position, fourth.record}}));
  Click(u"$Rhyth_Tachogram", Quor::String(std::to_string(count - 1) + "\t800").c_str());
  EXPECT_EQ(TakeShownBeats(), (std::vector<PendrelPosition>{{last.position, last.record}}));

  // Nothing that does not start with an index of a point shows a beat (once, any of these
  // showed the first beat).
  const std::string past = std::to_string(count) + "\t800";
  // Each label fails to start with a usable index: empty, no number, a word, a leading space, a
  // negative number, one past the last point, and a number too large for any integer.
  for (const std::string& label :
       {std::string(), std::string("\t800"), std::string("beat"), std::string(" 3\t790"),
        std::string("-1\t790"), past, std::string("99999999999999999999999\t1")}) {
    Click(u"$Rhyth_Tachogram", Quor::String(label).c_str());
    EXPECT_TRUE(TakeShownBeats().empty()) << label;
  }
  // While the document hides the beats' marks, the host is not asked to show one.
  Analysis().GetSettings().source.markersShown = 0;
  Click(u"$Rhyth_Tachogram", u"3\t790");
  EXPECT_TRUE(TakeShownBeats().empty());
}

TEST_F(SeriesPlotViews, ThePoincarePlotEnumeratesBothAxesAndShowsTheClickedBeat) {
  Rhyth::PoincareView& view = OpenAnalysed<Rhyth::PoincareView>();
  const Log log = TakeLog();
  for (const char* line : {"CreatePersistTask(rhyth_poincare_view)",
                           "SetData($Rhyth_Poincare_X)", "SetData($Rhyth_Poincare_Y)"}) {
    EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
  }
  EXPECT_EQ(Quor::String(view.GetTitle()).ToUtf8String(), "Rhyth Poincaré Plot");
  const Rhyth::BeatPoint first = Points()[0];
  EXPECT_EQ(FirstValues("$Rhyth_Poincare_X", 1), std::vector<float>{float(first.x * 1000)});
  EXPECT_EQ(FirstValues("$Rhyth_Poincare_Y", 1), std::vector<float>{float(first.y * 1000)});

  const Rhyth::BeatPoint second = Points()[1];
  // Unlike the tachogram's index, a Poincaré label carries the beat's position and record,
  // separated by a tab, and these are the very values the host is asked to show.
  Click(u"$Rhyth_Poincare_X",
        Quor::String(std::to_string(second.position) + "\t" + std::to_string(second.record))
            .c_str());
  EXPECT_EQ(TakeShownBeats(), (std::vector<PendrelPosition>{{second.position, second.record}}));
  // An empty label shows no beat.
  Click(u"$Rhyth_Poincare_X", u"");
  EXPECT_TRUE(TakeShownBeats().empty());
}

}  // namespace
}  // namespace ViewsTest
