// The extension library's questions for a trace preview, asked of the stand-in host's data
// document: the smallest display size, the stretch and compression a preview starts at, a
// channel's description, and the type word of the host's selection, asked of the id registry
// once.
#include "host/tests/document/document_test_support.h"

#include <optional>
#include <utility>

#include "host/document/host_words.h"
#include "host/tests/document/test_recordings.h"
#include "hostframework/extlib/host_queries.h"

namespace DocumentTest {
namespace {

using PreviewQueries = HostTest;

// Reaches the data document behind the COM face, so tests can set what the host shows.
PendrelHost::DataDocument& Host(IUnknown* document) {
  return *PendrelHost::AsDataDocument(document);
}

TEST_F(PreviewQueries, TheMetricIsTheSmallestDisplaySizeAnd16WithoutADocument) {
  // With no document, 16 comes back.
  EXPECT_EQ(ExtLib::GetMinHostMetric(nullptr), 16);
  auto document = PendrelHost::OpenDocument(SmallRecording());
  // An object that tells no sizes counts as none.
  EXPECT_EQ(ExtLib::GetMinHostMetric(Host(document.get()).Devices()), 16);

  struct Case {
    PendrelHost::DisplaySizes sizes;
    LONG smallest;
  };
  // The smallest of the three sizes wins wherever it sits. For example, {30, 40, 9} gives 9, and
  // three equal sizes of 20 give 20.
  for (const Case& c : {Case{{18, 20, 24}, 18}, Case{{30, 12, 40}, 12}, Case{{30, 40, 9}, 9},
                        Case{{20, 20, 20}, 20}}) {
    Host(document.get()).SetDisplaySizes(c.sizes);
    // The recorded calls are cleared for each case, so each case checks the library's three
    // queries in this order, with lane 0 only.
    Tarn::ClearRecordedCalls();
    EXPECT_EQ(ExtLib::GetMinHostMetric(document.get()), c.smallest);
    EXPECT_EQ(CallsOf("DisplayMetrics"),
              (std::vector<std::string>{"GetLabelHeight()", "GetButtonSize()",
                                        "GetLaneHeight(lane=0)"}));
  }
}

// The outputs start at values no query gives (positions of -1, compression of -99), so a field
// left unwritten shows up.
struct Stretch {
  PendrelPosition start{-1, -1}, end{-1, -1};
  double compression = -99.0;
};

// The stretch of a preview 600 pixels wide, unless told another width.
Stretch PreviewOf(IUnknown* document, LONG pixels = 600) {
  Stretch s;
  // The document is passed both as the document and as the source.
  ExtLib::ComputePreviewCompression(document, document, pixels, &s.start, &s.end, &s.compression);
  return s;
}

TEST_F(PreviewQueries, AShownStretchFillsThePreviewsWidth) {
  auto document = PendrelHost::OpenDocument(SmallRecording());
  Host(document.get()).SetShownCompression(7.0);  // not used while there is a stretch
  struct Case {
    LONG ticks;
    LONG pixels;
    double factor;
  };
  // Short and long stretches, on round and odd widths; no width yet puts it on one column.
  for (const Case& c :
       {Case{1, 600, 1.0 / 600}, Case{300, 600, 0.5}, Case{600, 600, 1}, Case{10000, 400, 25},
        Case{600000, 600, 1000}, Case{600000, 603, 600000.0 / 603},
        Case{1800000, 617, 1800000.0 / 617}, Case{86400000, 500, 172800}, Case{2500, 0, 2500},
        Case{2500, -3, 2500}}) {
    // The stretch always starts at tick 100 of record 0. The factor is ticks per pixel: 300 ticks
    // on 600 pixels gives 0.5, 10000 on 400 gives 25, and 86400000 on 500 gives 172800. A width of
    // 0 or -3 counts as one column, so 2500 ticks give 2500.
    const PendrelPosition start{100, 0}, end{100 + c.ticks, 0};
    Host(document.get()).SetShownRange(std::pair{start, end});
    const Stretch s = PreviewOf(document.get(), c.pixels);
    EXPECT_EQ(s.start, start) << c.ticks;
    EXPECT_EQ(s.end, end) << c.ticks;
    EXPECT_DOUBLE_EQ(s.compression, c.factor) << c.ticks << " ticks on " << c.pixels;
  }
}

TEST_F(PreviewQueries, WithoutAStretchTheViewsCompressionOrOneIsTaken) {
  auto document = PendrelHost::OpenDocument(SmallRecording());
  struct Case {
    std::optional<std::pair<PendrelPosition, PendrelPosition>> shown;
    std::optional<double> view;
    double compression;
  };
  const PendrelPosition at{50, 0};
  // With no stretch and no view compression, 1 is taken, and a view compression of 25 is taken as
  // it is. Of the negative values, -0.5 is kept while -1 and -0.6 give 1. A stretch whose start
  // equals its end counts as none. The start is the shown start, or {0, 0} when nothing is shown.
  for (const Case& c : {Case{std::nullopt, std::nullopt, 1.0}, Case{std::nullopt, 25.0, 25.0},
                        Case{std::nullopt, -1.0, 1.0}, Case{std::nullopt, -0.5, -0.5},
                        Case{std::pair{at, at}, 3.0, 3.0}, Case{std::pair{at, at}, -0.6, 1.0}}) {
    // Both setters take optionals, so std::nullopt clears what the document shows.
    Host(document.get()).SetShownRange(c.shown);
    Host(document.get()).SetShownCompression(c.view);
    const Stretch s = PreviewOf(document.get());
    EXPECT_EQ(s.compression, c.compression) << (c.view ? *c.view : 0.0);
    EXPECT_EQ(s.start, c.shown ? at : (PendrelPosition{0, 0}));
    EXPECT_EQ(s.end, s.start);
  }
  // Without a document or source: no stretch, compression 1.
  Stretch none;
  ExtLib::ComputePreviewCompression(nullptr, nullptr, 600, &none.start, &none.end,
                                    &none.compression);
  EXPECT_EQ(none.compression, 1.0);
  EXPECT_EQ(none.start, (PendrelPosition{0, 0}));
}

TEST_F(PreviewQueries, TheSelectionComesFirstAndCountsAcrossRecords) {
  // Record 0 gets 30 ticks of samples and is closed. Record 1, added with 100.0, gets 20 samples
  // on each of its two channels.
  auto recording = EmptyOpenRecording();
  AppendSmallRecording(*recording, 0, 30);
  recording->CloseRecord(0);
  recording->AddRecord(100.0);
  const std::vector<float> ecg(20, 0.5f), resp(20, 1.0f);
  recording->AppendSamples(1, std::vector<std::span<const float>>{ecg, resp});
  auto document = PendrelHost::OpenDocument(recording);
  // A shown range and a view compression are set as well, so the result shows the selection takes
  // precedence over both.
  Host(document.get()).SetShownRange(std::pair{PendrelPosition{0, 0}, PendrelPosition{2, 1}});
  Host(document.get()).SetShownCompression(7.0);
  ASSERT_EQ(Host(document.get()).Selected().SelectRange({10, 0}, {15, 1}), S_OK);

  // Only the preview's own queries are recorded from here. It fetches the selection by its type
  // word and never asks for the shown range.
  Tarn::ClearRecordedCalls();
  const Stretch s = PreviewOf(document.get());
  EXPECT_EQ(s.start, (PendrelPosition{10, 0}));
  EXPECT_EQ(s.end, (PendrelPosition{15, 1}));
  // In ticks, the selection runs from 10 to the end of record 0 (20 ticks) plus 15 ticks of record
  // 1.
  EXPECT_EQ(s.compression, 35.0 / 600);  // 20 + 15 ticks, not the view's 7
  EXPECT_EQ(CallsOf("TypedObjects"),
            (std::vector<std::string>{"GetObjectOfType(type=" +
                                      Tarn::HexWord(PendrelHost::HostWord(GUID_TarnCore, 2)) +
                                      ")"}));
  EXPECT_TRUE(CallsOf("ShownRange", "GetShownRange").empty());
}

TEST_F(PreviewQueries, TheSelectionTypeWordIsAskedOfTheRegistryOnce) {
  // The first call may ask the registry. The value is kept, so later calls return it without
  // asking again.
  const DWORD first = ExtLib::GetHostSelectionTypeId();
  Tarn::ClearRecordedCalls();
  EXPECT_EQ(ExtLib::GetHostSelectionTypeId(), first);
  EXPECT_EQ(first, PendrelHost::HostWord(GUID_TarnCore, 2));
  Tarn::ClearRecordedCalls();
  ExtLib::GetHostSelectionTypeId();
  EXPECT_TRUE(CallsOf("IdRegistry").empty());
  // The low 16 bits are the 2 passed to HostWord.
  EXPECT_EQ(first & 0xFFFF, 2u);
}

TEST_F(PreviewQueries, AChannelsDescriptionFallsBackToAnyRecord) {
  auto document = PendrelHost::OpenDocument(SmallRecording());
  ExtLib::ChannelDataText text;
  // The second argument is the record and the third the channel, as the recorded call below shows.
  ASSERT_TRUE(ExtLib::GetChannelDataText(document.get(), 0, 0, &text));
  EXPECT_EQ(text.name, Quor::String(u"ECG"));
  EXPECT_EQ(text.unit, Quor::String(u"V"));
  EXPECT_EQ(text.prefix, 7);  // milli
  ASSERT_TRUE(ExtLib::GetChannelDataText(document.get(), 0, 1, &text));
  EXPECT_EQ(text.unit, Quor::String(u"l"));
  EXPECT_EQ(text.prefix, 8);

  Tarn::ClearRecordedCalls();
  // Record 5 does not exist. The description is asked for record 5 first and then for record -2,
  // and the answer to the second supplies the name.
  ASSERT_TRUE(ExtLib::GetChannelDataText(document.get(), 5, 0, &text));
  EXPECT_EQ(text.name, Quor::String(u"ECG"));
  EXPECT_EQ(CallsOf("ChannelDescriptions"),
            (std::vector<std::string>{"GetChannelDescription(channel=0, flags=0x40002000, record=5)",
                                      "GetChannelDescription(channel=0, flags=0x40002000, record=-2)"}));

  // Calls that fail leave the output exactly as it was, both for channel 9 and for a null
  // document.
  ExtLib::ChannelDataText untouched{u"kept", u"kept", 3};
  EXPECT_FALSE(ExtLib::GetChannelDataText(document.get(), 0, 9, &untouched));
  EXPECT_FALSE(ExtLib::GetChannelDataText(nullptr, 0, 0, &untouched));
  EXPECT_EQ(untouched.name, Quor::String(u"kept"));
  EXPECT_EQ(untouched.prefix, 3);
}

}  // namespace
}  // namespace DocumentTest
