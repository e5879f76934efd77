// The module's channel calculation in the stand-in host over a synthetic recording: the host's
// calculation list, the dialog, the placeholder formula before there are beats, and the output
// range that follows the analysis document's classifier limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "analysis/calc/calc_dialog.h"
#include "analysis/calc/channel_calc.h"
#include "analysis/calc/channel_calc_settings.h"
#include "analysis/tests/document/analysis_host.h"
#include "analysis/tests/document/calc_channels.h"
#include "host/channels/channel_error.h"
#include "host/cli/calculated_channel_printer.h"
#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/menu_commands.h"
#include "hostframework/display/graticule_limits.h"
#include "hostframework/extlib/host_queries.h"
#include "platform/win32/message_box.h"

namespace AnalysisDocumentTest {
namespace {

using PendrelHost::CalculatedChannel;

class CalcChannels : public AnalysisHost {
 protected:
  void SetUp() override {
    AnalysisHost::SetUp();
    Open(SyntheticRecording(20.0));
    AcceptSyntheticBeats(Settings());
  }

  const PendrelHost::CalculatedOutput& Output(const std::string& name) {
    CalculatedChannel* channel = PendrelHost::FindCalculatedChannel(Data(), name);
    EXPECT_NE(channel, nullptr);
    EXPECT_TRUE(channel->Output());
    return *channel->Output();
  }

  DWORD IndexOf(const char16_t* name) {
    Quor::ComPtr<IQuorString> text;
    text.Attach(Quor::String(name).GetInterface());
    PendrelChannelRef reference = kNoChannel;
    EXPECT_EQ(Data().FindChannel(0, text.Get(), &reference), S_OK);
    return reference.index;
  }

  // The limits the display reads back for the channel from the host's property service.
  GraticuleLimits LimitsOn(DWORD index) {
    Quor::ComPtr<IPendrelPropertyService> properties;
    Data().Identity()->QueryInterface(IPendrelPropertyService::iid,
                                      Quor::ComPtrOut<IPendrelPropertyService>::Bind(properties));
    GraticuleLimits limits;
    FetchGraticuleLabelTexts(limits, properties.Get(), index);
    return limits;
  }
};

TEST_F(CalcChannels, TheHostListsTheCalculationByItsRegisteredClass) {
  const auto classes = PendrelHost::CalculationClasses();
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(classes[0].displayName, u"Rhyth");
  EXPECT_EQ(classes[0].description, u"Rhyth Calculation");
}

// The first calculation sets up the output once: the host's factory of the output type word
// describes it, and the host's part inside the calculation hands it to the channel.
TEST_F(CalcChannels, TheOutputIsSetUpOnceThroughTheHostsPartWithTheOutputTypeWord) {
  Tarn::ClearRecordedCalls();
  ASSERT_TRUE(AddRhythChannel(Data(), "Rate", 2));
  ASSERT_EQ(Tarn::FireMenuCommand(u"Analyze Channel"), S_OK);
  const std::string type = Tarn::HexWord(Rhyth::ChannelCalc::OutputTypeWord());
  EXPECT_EQ(Tarn::CountCalls("OutputFactory.CreateOutputDescription"), 1u);
  EXPECT_EQ(Tarn::CountCalls("CalcPart.SetupOutput"), 1u);
  std::vector<std::string> setups;
  for (const std::string& call : Tarn::RecordedCallTexts()) {
    if (call.starts_with("CalculatedChannel.SetupOutput(")) setups.push_back(call);
  }
  ASSERT_EQ(setups.size(), 1u);
  EXPECT_EQ(setups[0].rfind("CalculatedChannel.SetupOutput(type=" + type + ",", 0), 0u) << setups[0];
  // The calculation answers for its host part what it does not answer itself.
  CalculatedChannel* channel = PendrelHost::FindCalculatedChannel(Data(), "Rate");
  ASSERT_NE(channel, nullptr);
  Quor::ComPtr<IPendrelCalcOutputSetup> part;
  EXPECT_EQ(channel->QueryInterface(IPendrelCalcOutputSetup::iid,
                                    Quor::ComPtrOut<IPendrelCalcOutputSetup>::Bind(part)),
            S_OK);
}

TEST_F(CalcChannels, ACancelledDialogAddsNoChannel) {
  const auto calcClass = PendrelHost::FindCalculationClass("rhyth");
  ASSERT_TRUE(calcClass);
  win32::QueueMessageBoxAnswer(IDCANCEL);
  EXPECT_FALSE(PendrelHost::AddCalculatedChannel(Data(), calcClass.get(), "Rate"));
  EXPECT_FALSE(Data().Channels().Find("Rate"));
  EXPECT_TRUE(PendrelHost::CalculatedChannelNames(Data()).empty());
}

TEST_F(CalcChannels, BeforeTheBeatsAreFoundTheChannelIsFlatAndFollowsThemOnceMade) {
  ASSERT_TRUE(AddRhythChannel(Data(), "Rate", 2));
  EXPECT_EQ(Output("Rate").formula, "0");
  EXPECT_FALSE(Output("Rate").hasSource);
  EXPECT_TRUE(PendrelHost::CalculatedChannelValues(Data(), "Rate").empty());

  ASSERT_EQ(Tarn::FireMenuCommand(u"Analyze Channel"), S_OK);
  const auto values = PendrelHost::CalculatedChannelValues(Data(), "Rate");
  EXPECT_EQ(Output("Rate").formula, "RhythSelector(Rhyth_vFID,2,0)");
  EXPECT_EQ(Output("Rate").unit, "BPM");
  ASSERT_GT(values.size(), 15u);
  // The synthetic heart beats about once a second; the first beat has no interval.
  EXPECT_TRUE(std::isnan(values[0].value));
  for (std::size_t i = 1; i < values.size(); ++i) EXPECT_NEAR(values[i].value, 60.0, 6.0) << i;
  EXPECT_EQ(PendrelHost::CalculatedChannelNames(Data()), std::vector<std::string>{"Rate"});
}

std::string Printed(PendrelHost::DataDocument& document, const std::string& name, double to) {
  std::FILE* out = std::tmpfile();
  PendrelHost::PrintCalculatedChannel(document, name, {0.0, to}, out);
  std::rewind(out);
  std::string text;
  char buffer[4096];
  while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, out)) text.append(buffer, read);
  std::fclose(out);
  return text;
}

TEST_F(CalcChannels, ACalculatedChannelPrintsByItsNameLikeAnEventChannel) {
  ASSERT_TRUE(AddRhythChannel(Data(), "Period", 0));
  ASSERT_EQ(Tarn::FireMenuCommand(u"Analyze Channel"), S_OK);
  const auto values = PendrelHost::CalculatedChannelValues(Data(), "Period");
  ASSERT_GT(values.size(), 3u);
  const std::string text = Printed(Data(), "Period", 1e9);
  EXPECT_EQ(text.rfind("record,tick,time_s,value\n0,", 0), 0u) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::ptrdiff_t(values.size() + 1));
  EXPECT_NE(text.find(",\n"), std::string::npos);  // the first beat has no interval: no value
  EXPECT_EQ(text.find("nan"), std::string::npos);
  // Only the beats before the end of the range.
  const std::string early = Printed(Data(), "Period", values[2].time);
  EXPECT_EQ(std::count(early.begin(), early.end(), '\n'), 3);
  EXPECT_THROW(Printed(Data(), "ECG", 1e9), PendrelHost::ChannelError);
}

TEST_F(CalcChannels, TheHostKeepsTheCalculationAsTheChannelsAndEditsItsSettings) {
  ASSERT_TRUE(AddRhythChannel(Data(), "Measure", 0));
  CalculatedChannel* channel = PendrelHost::FindCalculatedChannel(Data(), "Measure");
  ASSERT_NE(channel, nullptr);
  DWORD type = 0;
  EXPECT_EQ(channel->GetTypeId(&type), S_OK);
  DWORD classType = 0;
  channel->Class()->GetTypeId(&classType);
  EXPECT_EQ(type, classType);
  EXPECT_EQ(channel->OutputName(), u"Rhyth Calculation : Beat Period");

  // The module finds its own calculation behind the channel by the class's type word.
  Quor::ComPtr<IUnknown> found;
  PendrelChannelRef reference = kNoChannel;
  Quor::String name(u"Measure");
  Quor::ComPtr<IQuorString> text;
  text.Attach(name.GetInterface());
  ASSERT_EQ(Data().FindChannel(0, text.Get(), &reference), S_OK);
  ASSERT_TRUE(ExtLib::GetChannelCalc(hosted->DataObject(), reference, classType, found));
  Quor::ComPtr<IChannelCalc> calculation;
  ASSERT_EQ(found->QueryInterface(IChannelCalc::iid, Quor::ComPtrOut<IChannelCalc>::Bind(calculation)), S_OK);
  Quor::ComPtr<IUnknown> settings;
  ASSERT_EQ(calculation->GetSettings(Quor::ComPtrOut<IUnknown>::Bind(settings)), S_OK);
  ASSERT_NE(Rhyth::ChannelCalcSettings::From(settings.Get()), nullptr);
  EXPECT_EQ(Rhyth::ChannelCalcSettings::From(settings.Get())->mode, 0);

  win32::QueueMessageBoxAnswer(Rhyth::CalcDialogChoice(5, true, true));
  EXPECT_TRUE(PendrelHost::EditCalculatedChannel(Data(), "Measure"));
  EXPECT_EQ(channel->OutputName(), u"Rhyth Calculation : Beat Complexity");
  EXPECT_EQ(Output("Measure").unit, "");
  win32::QueueMessageBoxAnswer(IDCANCEL);
  EXPECT_FALSE(PendrelHost::EditCalculatedChannel(Data(), "Measure"));
  EXPECT_EQ(channel->OutputName(), u"Rhyth Calculation : Beat Complexity");
}

// A rate channel used to hold only -120 to 120 BPM: a mouse at 600 BPM was clipped. The range
// now follows the classifier limits of the document's settings.
TEST_F(CalcChannels, TheOutputRangeFollowsTheDocumentsClassifierLimits) {
  Settings().ApplyClassifierPreset(4);  // mouse: 0.09 to 0.12 s
  ASSERT_TRUE(AddRhythChannel(Data(), "Rate", 2));
  const PendrelOutputScaling scaling = Output("Rate").scaling;
  for (double bpm : {300.0, 600.0, 700.0})
    EXPECT_NEAR(PendrelHost::StoredValue(bpm, scaling), bpm, 0.5 / scaling.scale) << bpm;

  // The same channel on a human's limits holds a narrower range, with a finer step.
  Settings().ApplyClassifierPreset(0);
  win32::QueueMessageBoxAnswer(IDOK);
  ASSERT_TRUE(PendrelHost::EditCalculatedChannel(Data(), "Rate"));
  EXPECT_GT(Output("Rate").scaling.scale, scaling.scale);
  EXPECT_NEAR(PendrelHost::StoredValue(200.0, Output("Rate").scaling), 200.0, 0.01);
}

}  // namespace
}  // namespace AnalysisDocumentTest

namespace AnalysisDocumentTest {
namespace {

// The document draws its classifier limits on the module's own calculated channels when their
// first flag asks for it, and hides them when the flag is switched off in the dialog.
TEST_F(CalcChannels, TheDocumentDrawsItsClassifierLimitsOnARateChannelThatAsksForThem) {
  Settings().classifier = {0.8, 1.25, 0.5, 1.5};
  ASSERT_EQ(Tarn::FireMenuCommand(u"Analyze Channel"), S_OK);
  ASSERT_TRUE(AddRhythChannel(Data(), "Rate", 2));
  const DWORD index = IndexOf(u"Rate");
  EXPECT_TRUE(Analysis().CalcChannels().contains(index));
  const GraticuleLimits shown = LimitsOn(index);
  EXPECT_NE(shown.flags, 0u);
  EXPECT_DOUBLE_EQ(shown.line1Value, 75.0);
  EXPECT_DOUBLE_EQ(shown.line2Value, 48.0);
  EXPECT_EQ(shown.line1Unit, u"BPM");

  win32::QueueMessageBoxAnswer(Rhyth::CalcDialogChoice(2, false, false));
  ASSERT_TRUE(PendrelHost::EditCalculatedChannel(Data(), "Rate"));
  EXPECT_EQ(LimitsOn(index).flags, 0u);
}

}  // namespace
}  // namespace AnalysisDocumentTest
