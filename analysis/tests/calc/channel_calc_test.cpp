// The module's channel calculation without a host document: its settings record, its class
// objects, the dialog's answers, the formula it hands over and its output's name, unit and range.
#include "analysis/calc/channel_calc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "analysis/calc/calc_dialog.h"
#include "analysis/calc/channel_calc_class.h"
#include "analysis/calc/channel_calc_modes.h"
#include "analysis/tests/calc/fake_calc_channel.h"
#include "core/bin_istream.h"
#include "core/bin_ostream.h"
#include "core/com_ptr.h"
#include "core/xquor.h"
#include "platform/win32/bstr.h"
#include "platform/win32/message_box.h"

namespace {

using CalcTest::FakeCalcChannel;
using Rhyth::ChannelCalc;
using Rhyth::ChannelCalcSettings;

// Each call makes a fresh settings object owned by the returned pointer; load targets are given
// values unlike the record so that an ignored field shows.
Quor::ComPtr<ChannelCalcSettings> NewSettings(LONG mode, bool first, bool interpolate) {
  Quor::ComPtr<ChannelCalcSettings> settings;
  settings.Attach(new ChannelCalcSettings);
  settings->mode = mode;
  settings->first = first;
  settings->interpolate = interpolate;
  return settings;
}

// Serialises through BinOStream into a string buffer; a failed Save is reported, but the bytes
// written so far are still returned.
std::string SavedBytes(ChannelCalcSettings& settings) {
  std::stringbuf buffer;
  Quor::BinOStream out(&buffer);
  EXPECT_EQ(settings.Save(&out), S_OK);
  return buffer.str();
}

// Returns Load's result untouched, so the tests can check the exact error code.
HRESULT LoadBytes(ChannelCalcSettings& settings, const std::string& bytes) {
  std::stringbuf buffer(bytes);
  Quor::BinIStream in(&buffer);
  return settings.Load(&in);
}

// Read apart from the module: little-endian int32 version, int32 mode, two 16-bit flags.
struct DecodedRecord {
  int32_t version, mode;
  uint16_t first, interpolate;
};
// The size check flags any record that is not 12 bytes; bytes.at then throws rather than reading
// past a short one.
DecodedRecord Decode(const std::string& bytes) {
  EXPECT_EQ(bytes.size(), 12u);
  auto byte = [&](std::size_t i) { return uint32_t(uint8_t(bytes.at(i))); };
  auto word32 = [&](std::size_t i) {
    // Byte i is the lowest, so bytes 01 00 00 00 give 1; the cast to int32_t restores negative
    // modes such as -7.
    return int32_t(byte(i) | byte(i + 1) << 8 | byte(i + 2) << 16 | byte(i + 3) << 24);
  };
  auto word16 = [&](std::size_t i) { return uint16_t(byte(i) | byte(i + 1) << 8); };
  return {word32(0), word32(4), word16(8), word16(10)};
}

// Each record is checked against the independent decode, then loaded into a differently set object
// and saved again.
TEST(ChannelCalcSettings, TheRecordIsVersionOneModeAndTwo16BitFlagsAndReadsBackTheSame) {
  const struct {
    LONG mode;
    bool first, interpolate;
  } cases[] = {{0, true, false}, {2, true, true}, {5, false, true}, {-7, false, false}, {0x12345, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    auto saved = NewSettings(c.mode, c.first, c.interpolate);
    const std::string bytes = SavedBytes(*saved.Get());
    const DecodedRecord record = Decode(bytes);
    EXPECT_EQ(record.version, 1);
    EXPECT_EQ(record.mode, c.mode);
    EXPECT_EQ(record.first, c.first ? 1 : 0);
    EXPECT_EQ(record.interpolate, c.interpolate ? 1 : 0);

    // The target starts with mode 99 and both flags inverted, so any field Load leaves alone fails
    // a check.
    auto loaded = NewSettings(99, !c.first, !c.interpolate);
    ASSERT_EQ(LoadBytes(*loaded.Get(), bytes), S_OK);
    EXPECT_EQ(loaded->mode, c.mode);
    EXPECT_EQ(loaded->first, c.first);
    EXPECT_EQ(loaded->interpolate, c.interpolate);
    // Saving what was loaded must reproduce the record byte for byte.
    EXPECT_EQ(SavedBytes(*loaded.Get()), bytes);
  }
}

// Flags stored as values other than 1 still load as exactly 1.
TEST(ChannelCalcSettings, AnyNonzeroFlagReadsAsOn) {
  auto settings = NewSettings(0, false, false);
  ASSERT_EQ(LoadBytes(*settings.Get(), std::string("\1\0\0\0\2\0\0\0\7\0\xff\xff", 12)), S_OK);
  EXPECT_EQ(settings->mode, 2);
  EXPECT_EQ(settings->first, 1);
  EXPECT_EQ(settings->interpolate, 1);
}

TEST(ChannelCalcSettings, ARecordOfAnotherVersionOrCutShortIsRefusedAndChangesNothing) {
  auto good = NewSettings(2, true, true);
  const std::string bytes = SavedBytes(*good.Get());
  std::string newer = bytes;
  // Only the version's low byte changes: 2 is reported as newer, 0 as a bad block version.
  newer[0] = 2;
  std::string older = bytes;
  older[0] = 0;
  const struct {
    std::string record;
    HRESULT error;
  } cases[] = {
      {newer, kXQuorNewerVersion},       {older, kXQuorBadBlockVersion},
      {"", kXQuorDataTruncated},         {bytes.substr(0, 3), kXQuorDataTruncated},
      {bytes.substr(0, 4), kXQuorDataTruncated}, {bytes.substr(0, 8), kXQuorDataTruncated},
      {bytes.substr(0, 11), kXQuorDataTruncated},
  };
  // The cut-off points fall inside the version, right after it, after the mode and inside the
  // second flag; every failure must leave mode 5 and both flags off.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record.size());
    auto settings = NewSettings(5, false, false);
    EXPECT_EQ(LoadBytes(*settings.Get(), c.record), c.error);
    EXPECT_EQ(settings->mode, 5);
    EXPECT_EQ(settings->first, 0);
    EXPECT_EQ(settings->interpolate, 0);
  }
}

// Walks the global class object list from its head; the settings class must come before the
// calculation class in it.
TEST(ChannelCalcClass, TheSettingsClassIsLinkedAfterTheCalculationClassSoItRegistersFirst) {
  ITarnClassObject* calcFace = Rhyth::TheChannelCalcClass().GetClassObjectInterface();
  ITarnClassObject* settingsFace = Rhyth::TheChannelCalcClass().SettingsClass();
  std::vector<ITarnClassObject*> order;
  for (TarnClassObject* link = GetClassObjectListHead(); link; link = link->Next())
    order.push_back(link->GetClassObjectInterface());
  const auto calcAt = std::find(order.begin(), order.end(), calcFace);
  const auto settingsAt = std::find(order.begin(), order.end(), settingsFace);
  ASSERT_NE(calcAt, order.end());
  ASSERT_NE(settingsAt, order.end());
  // Comparing iterators into one vector compares positions in the list.
  EXPECT_LT(settingsAt, calcAt);

  IQuorString* name = nullptr;
  ASSERT_EQ(settingsFace->GetClassName(&name), S_OK);
  // Adopt takes over the returned string, so name can be reused for the description call.
  EXPECT_EQ(Quor::String().Adopt(name).ToUtf8String(), "RhythSettings");
  ASSERT_EQ(Rhyth::TheChannelCalcClass().GetDescription(&name), S_OK);
  EXPECT_EQ(Quor::String().Adopt(name).ToUtf8String(), "Rhyth Calculation");
  EXPECT_EQ(Rhyth::TheChannelCalcClass().IsCategory(GUID_TarnCalculationClassCategory), S_OK);
}

TEST(ChannelCalcClass, TheSettingsClassMakesDefaultsAndLoadsStoredSettings) {
  IPersistClassObject* settingsClass = Rhyth::TheChannelCalcClass().SettingsClass();
  IPersistObject* made = nullptr;
  // Made with no outer object; held owns the returned reference.
  ASSERT_EQ(settingsClass->CreateInstance(0, nullptr, IPersistObject::iid, reinterpret_cast<void**>(&made)), S_OK);
  Quor::ComPtr<IPersistObject> held;
  held.Attach(made);
  // From must find a ChannelCalcSettings behind the interface; the defaults are mode 0, first on
  // and interpolate off.
  const ChannelCalcSettings* defaults = ChannelCalcSettings::From(made);
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(defaults->mode, 0);
  EXPECT_EQ(defaults->first, 1);
  EXPECT_EQ(defaults->interpolate, 0);

  auto stored = NewSettings(1, false, true);
  std::stringbuf buffer(SavedBytes(*stored.Get()));
  Quor::BinIStream in(&buffer);
  IPersistObject* loaded = nullptr;
  // Creates settings from a stream holding a saved record with mode 1 and interpolate on, and the
  // new object must carry both.
  ASSERT_EQ(settingsClass->CreatePersistObject(0, 0, &in, &loaded), S_OK);
  held.Attach(loaded);
  ASSERT_NE(ChannelCalcSettings::From(loaded), nullptr);
  EXPECT_EQ(ChannelCalcSettings::From(loaded)->mode, 1);
  EXPECT_EQ(ChannelCalcSettings::From(loaded)->interpolate, 1);
}

class CalcDialogTest : public ::testing::Test {
 protected:
  // Clears queued answers and the list of shown boxes so each test starts empty; TearDown repeats
  // this so that leftovers reach no later test.
  void SetUp() override {
    win32::ClearQueuedMessageBoxAnswers();
    win32::ClearShownMessageBoxes();
  }
  void TearDown() override { SetUp(); }

  // EditSettings of the class with `current`; the edited settings or null.
  Quor::ComPtr<ChannelCalcSettings> Edit(IUnknown* current, HRESULT expected) {
    IUnknown* edited = reinterpret_cast<IUnknown*>(this);  // must be cleared
    EXPECT_EQ(Rhyth::TheChannelCalcClass().EditSettings(nullptr, 0, 0, current, &edited), expected);
    // A null edited gives an empty result, which the tests read as no settings returned.
    Quor::ComPtr<ChannelCalcSettings> result(ChannelCalcSettings::From(edited));
    if (edited) edited->Release();
    return result;
  }
};

TEST_F(CalcDialogTest, CancellingLeavesTheSettingsAndGivesNothing) {
  auto current = NewSettings(2, true, true);
  win32::QueueMessageBoxAnswer(IDCANCEL);
  // Cancelling returns S_FALSE and no object.
  EXPECT_FALSE(Edit(current.Get(), S_FALSE));
  // Without a queued answer the dialog is cancelled too.
  EXPECT_FALSE(Edit(current.Get(), S_FALSE));
  EXPECT_EQ(current->mode, 2);
  // Both cancelled edits opened the dialog, and neither raised a message box.
  const auto shown = win32::ShownDialogs();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].name, u"Rhyth::Dialog");
  EXPECT_TRUE(win32::ShownMessageBoxes().empty());
}

TEST_F(CalcDialogTest, AChoiceSetsTheCopysModeAndFlagsAndOkKeepsTheCurrentOnes) {
  auto current = NewSettings(2, false, true);
  // The queued answer carries a mode and both flags, as CalcDialogChoice builds it.
  win32::QueueMessageBoxAnswer(Rhyth::CalcDialogChoice(5, true, false));
  auto chosen = Edit(current.Get(), S_OK);
  ASSERT_TRUE(chosen);
  // The edit returns a new object; the current settings keep mode 2.
  EXPECT_NE(chosen.Get(), current.Get());
  EXPECT_EQ(chosen->mode, 5);
  EXPECT_EQ(chosen->first, 1);
  EXPECT_EQ(chosen->interpolate, 0);
  EXPECT_EQ(current->mode, 2);

  // OK without a choice copies the mode and flags from current.
  win32::QueueMessageBoxAnswer(IDOK);
  auto kept = Edit(current.Get(), S_OK);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->mode, 2);
  EXPECT_EQ(kept->first, 0);
  EXPECT_EQ(kept->interpolate, 1);

  // Settings of another kind: the copy starts from the defaults.
  win32::QueueMessageBoxAnswer(IDOK);
  // With no current settings the copy has the defaults: mode 0, first on.
  auto fresh = Edit(nullptr, S_OK);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->mode, 0);
  EXPECT_EQ(fresh->first, 1);
}

// A calculation made through the class over the fake channel object.
Quor::ComPtr<IChannelCalc> NewCalculation(FakeCalcChannel& channel) {
  // The 0x11 and 0x22 passed here come back as settingLow and settingHigh of the committed output.
  Quor::ComPtr<IChannelCalc> calculation;
  EXPECT_EQ(Rhyth::TheChannelCalcClass().CreateCalculation(3, 0x11, 0x22, &channel,
                                                            Quor::ComPtrOut<IChannelCalc>::Bind(calculation)),
            S_OK);
  return calculation;
}

std::string OutputName(IChannelCalc* calculation) {
  BSTR name = nullptr;
  EXPECT_EQ(calculation->GetOutputName(0, &name), S_OK);
  return Quor::String().AdoptBSTR(name).ToUtf8String();
}

TEST(ChannelCalc, WithoutAHostChannelObjectNoCalculationIsMade) {
  // Seeded with a non-null value so the test sees CreateCalculation clear it on failure.
  IChannelCalc* calculation = reinterpret_cast<IChannelCalc*>(1);
  EXPECT_EQ(Rhyth::TheChannelCalcClass().CreateCalculation(0, 0, 0, nullptr, &calculation), E_FAIL);
  EXPECT_EQ(calculation, nullptr);
}

TEST(ChannelCalc, TheFormulaSelectsTheModeOverTheFiducialChannel) {
  FakeCalcChannel channel;
  // The fake channel object reports the fiducial channel under this name, with the value 7.
  channel.channels["Rhyth_vFID"] = 7;
  auto calculation = NewCalculation(channel);
  auto settings = NewSettings(2, true, true);
  ASSERT_EQ(calculation->Calculate(settings.Get(), 1), S_OK);
  ASSERT_TRUE(channel.committed);
  // The formula's numbers are the mode and the interpolate flag, and first does not appear in it;
  // the unit follows the mode: BPM for 2, s for 0 below.
  EXPECT_EQ(channel.committed->formula, "RhythSelector(Rhyth_vFID,2,1)");
  EXPECT_EQ(channel.committed->unit, "BPM");
  EXPECT_EQ(channel.committed->flags, kCalcSourceChannelFlag);
  EXPECT_EQ(channel.committed->settingLow, 0x11u);
  EXPECT_EQ(channel.committed->settingHigh, 0x22u);
  EXPECT_EQ(OutputName(calculation.Get()), "Rhyth Calculation : Beat Rate");

  // Later calls keep the output set up and take the new settings.
  settings->mode = 0;
  settings->interpolate = 0;
  ASSERT_EQ(calculation->Calculate(settings.Get(), 0), S_OK);
  EXPECT_EQ(channel.committed->formula, "RhythSelector(Rhyth_vFID,0,0)");
  EXPECT_EQ(channel.committed->unit, "s");

  DWORD flags = 0;
  EXPECT_EQ(calculation->GetCalcFlags(&flags), S_OK);
  EXPECT_EQ(flags, 0x10000000u);
}

TEST(ChannelCalc, WithoutTheFiducialChannelTheFormulaIsZeroAndFollowsItOnceMade) {
  FakeCalcChannel channel;
  auto calculation = NewCalculation(channel);
  auto settings = NewSettings(1, true, false);
  ASSERT_EQ(calculation->Calculate(settings.Get(), 1), S_OK);
  EXPECT_EQ(channel.committed->formula, "0");
  // Once the channel exists, the next Calculate switches to the selector formula on the same
  // calculation object.
  channel.channels["Rhyth_vFID"] = 4;
  ASSERT_EQ(calculation->Calculate(settings.Get(), 0), S_OK);
  EXPECT_EQ(channel.committed->formula, "RhythSelector(Rhyth_vFID,1,0)");
}

// Output name, unit and the range the output holds, with the classifier limits of the
// settings' defaults (a human): no range narrower than the fixed one of its mode.
TEST(ChannelCalc, EachModeHasItsTitleUnitAndRange) {
  // Modes 3, 4 and -1 have no title or unit and take a range of 10.
  const struct {
    LONG mode;
    const char* name;
    const char* unit;
    double range;  // the output holds -range to range
  } cases[] = {
      {0, "Rhyth Calculation : Beat Period", "s", 3.6},
      {1, "Rhyth Calculation : Change in Beat Period", "s", 3.6},
      {2, "Rhyth Calculation : Beat Rate", "BPM", 240.0},
      {3, "Rhyth Calculation : ", "", 10.0},
      {4, "Rhyth Calculation : ", "", 10.0},
      {5, "Rhyth Calculation : Beat Complexity", "", 4.5},
      {-1, "Rhyth Calculation : ", "", 10.0},
  };
  FakeCalcChannel channel;
  channel.channels["Rhyth_vFID"] = 1;
  auto calculation = NewCalculation(channel);
  // One calculation serves every mode; each Calculate commits a new output, whose name is read
  // back afterwards.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    auto settings = NewSettings(c.mode, true, false);
    ASSERT_EQ(calculation->Calculate(settings.Get(), 0), S_OK);
    EXPECT_EQ(OutputName(calculation.Get()), c.name);
    EXPECT_EQ(channel.committed->unit, c.unit);
    const PendrelOutputScaling s = channel.committed->scaling;
    // Both ends must map to plus and minus 32000, which forces shift to 0 and scale to
    // 32000/range: for beat rate, 240 BPM gives a scale of about 133.3.
    EXPECT_NEAR((c.range + s.shift) * s.scale, 32000.0, 1e-3);
    EXPECT_NEAR((-c.range + s.shift) * s.scale, -32000.0, 1e-3);
  }
}

// The fixed ranges (+-2 s, +-0.1 s, +-120 BPM) clipped rodents' rates, long intervals and large
// changes; the range now widens with the classifier limits.
TEST(ChannelCalcModes, TheRangeCoversWhatTheClassifierLimitsAdmitAndBeatsBeyondThem) {
  // Mouse limits of 0.09 to 0.12 s are 500 to about 667 BPM, so holding 700 needs a range past
  // what the limits admit.
  Rhyth::ClassifierLimits mouse{0.09, 0.12, 0.9, 1.1};
  Rhyth::ClassifierLimits human;  // 0.8 to 1.2 s
  Rhyth::ClassifierLimits longRR{1.5, 2.5, 1.0, 1.5};
  const struct {
    LONG mode;
    Rhyth::ClassifierLimits limits;
    double mustHold;
  } cases[] = {
      {Rhyth::kCalcModeBeatRate, mouse, 700.0},   {Rhyth::kCalcModeBeatRate, mouse, 300.0},
      {Rhyth::kCalcModeBeatRate, human, 200.0},   {Rhyth::kCalcModeBeatPeriod, human, 2.5},
      {Rhyth::kCalcModeBeatPeriod, longRR, 5.0},  {Rhyth::kCalcModeBeatPeriodChange, human, 1.0},
      {Rhyth::kCalcModeBeatPeriodChange, human, -1.0}, {Rhyth::kCalcModeBeatComplexity, human, 3.0},
  };
  // Each value must lie between the range's minimum and maximum.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mustHold);
    const Rhyth::OutputRange range = Rhyth::CalcModeRange(c.mode, c.limits);
    EXPECT_LE(range.minimum, c.mustHold);
    EXPECT_GE(range.maximum, c.mustHold);
  }
  // Limits that are no numbers fall back to the defaults' and never narrow the fixed range.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN bounds, a zero upper RR limit and a negative upper form factor limit; the rate range must
  // still reach 120 and stay finite.
  const Rhyth::OutputRange odd = Rhyth::CalcModeRange(Rhyth::kCalcModeBeatRate, Rhyth::ClassifierLimits{nan, 0.0, nan, -1.0});
  EXPECT_GE(odd.maximum, 120.0);
  EXPECT_TRUE(std::isfinite(odd.maximum));
}

}  // namespace
