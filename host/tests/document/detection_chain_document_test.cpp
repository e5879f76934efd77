// The module's beat detection chain built through the document: the texts the host receives,
// the held fiducial channel, the marks of the fiducial channel on the source, and the peak
// detector's events on every beat of the built-in sample recording.
#include <gtest/gtest.h>

#include "analysis/settings/change_flags.h"
#include "analysis/detection/detector.h"
#include "host/recording/synthetic_ecg.h"
#include "host/tests/document/document_test_support.h"
#include "host/tests/signal/beat_matching.h"

namespace DocumentTest {
namespace {

// These change flags together cover the filter and normalisation stages, from which the first test
// expects exactly six formulas.
constexpr DWORD kStagesOneToSix = Rhyth::kChangeFilterStages | Rhyth::kChangeNormalisationStages;

// 30 s at 250 Hz is 7500 samples, which is the end tick a later test gives as the analysis region.
PendrelHost::SyntheticEcg SampleRecording() {
  PendrelHost::SyntheticEcgSettings settings;
  settings.sampleRate = 250.0;
  settings.duration = 30.0;
  return PendrelHost::MakeSyntheticEcg(settings);
}

class DocumentDetectionChain : public HostTest {
 protected:
  // Settings is reference counted. The fixture holds one reference from construction to teardown,
  // so the object outlives every detector call it is passed to.
  DocumentDetectionChain() : settings(new Rhyth::Settings) { settings->AddRef(); }
  ~DocumentDetectionChain() override { settings->Release(); }

  // Looks a channel up by name in the detector. If the lookup fails, the test fails with the name
  // attached and kNoChannel is returned.
  PendrelChannelRef Channel(const char16_t* name) {
    PendrelChannelRef channel = kNoChannel;
    EXPECT_TRUE(detector.LookupChannel(name, &channel)) << Tarn::Utf8(name);
    return channel;
  }

  PendrelHost::SyntheticEcg ecg = SampleRecording();
  // The document opens the synthetic recording. It is declared after `ecg` and before `service`
  // and `detector`, both of which take document.get() when they are initialised.
  HeldReference<IUnknown> document = PendrelHost::OpenDocument(ecg.recording);
  HeldReference<IPendrelArithmeticChannels> service =
      Face<IPendrelArithmeticChannels>(document.get());
  Rhyth::Settings* settings;
  Rhyth::RhythDetector detector{document.get()};
};

TEST_F(DocumentDetectionChain, TheHostReceivesTheChainsFormulasAndItsPeaksFallOnEveryBeat) {
  ASSERT_TRUE(detector.UpdateChannels(kStagesOneToSix, settings));
  // Twice the QRS width in samples at 250 Hz: 0.08 s / 4 ms * 2.
  EXPECT_EQ(FormulasReceived(), (std::vector<std::string>{
                                    "lowpass(despike(Ch1,0.016),30)",
                                    "differentiate(Rhyth_vLPF,3)",
                                    "resample(Rhyth_vDIF,1,1,1,40,0,2)",
                                    "Rhyth_vDIF * Rhyth_vDIF + Rhyth_vHLB * Rhyth_vHLB",
                                    "normalizeSec(Rhyth_vENV,5,2.5,0)",
                                    "cmpeakdet(Rhyth_vNRM,3,0.3,30)",
                                }));
  // Only the first SetTexts call is checked in full: it carries the first formula, an empty unit
  // and a zero reserved word.
  EXPECT_EQ(CallsOf("ArithmeticSettings", "SetTexts").front(),
            R"x(SetTexts(formula="lowpass(despike(Ch1,0.016),30)", unit="", reserved=0x00000000))x");
  // The host sees one AddChannel per formula.
  EXPECT_EQ(Tarn::CountCalls("ArithmeticChannels.AddChannel"), 6u);

  std::vector<double> peaks;
  // Event ticks are sample numbers, so dividing by 250 gives seconds, the unit of beatTimes. For
  // example, tick 500 becomes 2.0 s.
  for (LONG tick : EventTicks(document.get(), Channel(u"Rhyth_vDET")))
    peaks.push_back(tick / 250.0);
  const PendrelHost::Testing::BeatMatch match =
      PendrelHost::Testing::MatchBeats(ecg.beatTimes, peaks, 0.05);
  // Every generated beat must be matched by a detected peak, and no peak may be left over as a
  // false beat.
  EXPECT_EQ(match.matched, ecg.beatTimes.size());
  EXPECT_EQ(match.falseBeats, 0u);

  // Updating again changes the formulas and adds no channel.
  settings->detection.minPeakHeight = 4;
  // Only the normalisation flag is passed. The existing channels get new formulas, so the
  // AddChannel count stays at 6.
  ASSERT_TRUE(detector.UpdateChannels(Rhyth::kChangeNormalisationStages, settings));
  EXPECT_EQ(Tarn::CountCalls("ArithmeticChannels.AddChannel"), 6u);
  EXPECT_EQ(FormulasReceived().back(), "cmpeakdet(Rhyth_vNRM,4,0.3,30)");
}

TEST_F(DocumentDetectionChain, TheFiducialStageWaitsForTheModulesEnumerator) {
  // The region runs from tick 0 to 7500, the whole recording, and shows up as the "0,7500" pair in
  // the formula.
  settings->analysis.region = {0, 0, 7500, 0};
  // The fiducial channel is still added with its formula. The host has no 'fiducial' function, so
  // computing it fails and the failure is kept under the channel's name.
  ASSERT_TRUE(detector.UpdateChannels(Rhyth::kChangeEverything, settings));
  EXPECT_EQ(FormulasReceived().back(),
            "fiducial(Rhyth_vLPF,Rhyth_vDET,0.08,0,0.8,1.2,1,1.5,0,0,0,7500,1,0.3)");
  auto* data = PendrelHost::AsDataDocument(document.get());
  EXPECT_EQ(data->Channels().Failure(*data->Channels().Find("Rhyth_vFID")),
            "unknown function 'fiducial'");
}

TEST_F(DocumentDetectionChain, TheFiducialChannelIsHeldAndItsMarksShownOnTheSource) {
  ASSERT_TRUE(detector.UpdateChannels(Rhyth::kChangeEverything, settings));
  // Registering under "Rhyth" makes it the owner of the channels. Of the two channels checked,
  // only the fiducial one comes out held.
  ASSERT_TRUE(detector.RegisterChannels(u"Rhyth"));
  VARIANT_BOOL held = VARIANT_FALSE;
  EXPECT_EQ(service->GetHeldFlag(0, Text(u"Rhyth_vFID").get(), &held), S_OK);
  EXPECT_EQ(held, VARIANT_TRUE);
  EXPECT_EQ(service->GetHeldFlag(0, Text(u"Rhyth_vLPF").get(), &held), S_OK);
  EXPECT_EQ(held, VARIANT_FALSE);
  EXPECT_EQ(PendrelHost::AsDataDocument(document.get())->OwnerOf("Rhyth_vFID"), u"Rhyth");
  // A held channel cannot be deleted through the service.
  EXPECT_EQ(service->DeleteChannel(0, Text(u"Rhyth_vFID").get()), E_ACCESSDENIED);

  const DWORD fiducial = detector.GetFiducialChannel().index;
  // Linking the fiducial channel's marks to source channel 0 gives exactly one event link,
  // pointing back at the fiducial channel.
  ASSERT_TRUE(detector.RefreshMarkerLink(settings));
  EXPECT_TRUE(ExtLib::HasMarkerLink(document.get(), fiducial, 0));
  PendrelEventLink link{};
  DWORD count = 0;
  EXPECT_EQ(service->EnumerateEventLinks(0, 0, 0xC0000000, 0, &link, &count), S_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(link.markerChannel, fiducial);
  EXPECT_EQ(link.kind, 4u);
  EXPECT_EQ(link.linkType, kMarkerLinkType);
  // This reset, with these flags, removes the marker link again.
  ASSERT_TRUE(detector.ResetChannels(0xFF000000, settings));
  EXPECT_FALSE(ExtLib::HasMarkerLink(document.get(), fiducial, 0));

  // Deleting lets go of the held channel first; the channels are gone from the host.
  EXPECT_TRUE(detector.DeleteChannels());
  DWORD channels = 99;
  EXPECT_EQ(service->GetChannelCount(0, &channels), S_OK);
  EXPECT_EQ(channels, 0u);
}

TEST_F(DocumentDetectionChain, ResettingMakesTheHostRecomputeTheSelectedStages) {
  ASSERT_TRUE(detector.UpdateChannels(kStagesOneToSix, settings));
  // Clearing the recorded calls here means only the calls made by the reset are counted.
  Tarn::ClearRecordedCalls();
  ASSERT_TRUE(detector.ResetChannels(Rhyth::kChangeNormalisationStages, settings));
  // Two calculations are fetched from the host, and each is reset once.
  EXPECT_EQ(CallsOf("Calculation"), (std::vector<std::string>{"Reset()", "Reset()"}));
  EXPECT_EQ(Tarn::CountCalls("ChannelData.GetCalculation"), 2u);
}

}  // namespace
}  // namespace DocumentTest
