// The event data getter opens a calculated event enumerator of a class the host's registry
// holds, gives it its parameter text, and reads the channels that text names; and its passes
// over a channel's values.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/com_ptr.h"
#include "hostframework/calcenums/calc_enum_numeric_params_class.h"
#include "hostframework/extlib/event_enum_data_getter.h"
#include "hostframework/host_services.h"
#include "hostframework/tests/crossing_algorithm.h"
#include "hostframework/tests/host_fixture.h"
#include "hostframework/tests/in_memory_sources.h"

namespace {

using ExtLib::ChannelReference;
using ExtLib::EventEnumDataGetter;

constexpr GUID kCrossingGuid = win32::ParseGuid("4b7d0e92-6c13-4a58-b2f9-0d8e3c61a7f4");
constexpr CalcEnums::CalcEnumParameter kCrossingParameters[] = {
    {u"Signal", CalcEnums::kParamKindSampledChannel, 0, 0},
    {u"Threshold", CalcEnums::kParamKindOther, -1e9, 1e9}};
constexpr DWORD kCrossingChannelFlags[] = {CalcEnums::kChannelFlagSampled};
constexpr const WCHAR* kCrossingOutputs[] = {u"crossings"};

// One class object for the process: class objects link themselves into the module's list.
CalcEnums::CalcEnumNumericParamsClass<testing_algorithm::CrossingEnumerator>& CrossingClass() {
  static CalcEnums::CalcEnumDescriptor descriptor{
      u"crossings", u"Upward crossings", 0x12340001, &kCrossingGuid, 0, 0,
      kCrossingParameters, kCrossingChannelFlags, kCrossingOutputs};
  static CalcEnums::CalcEnumNumericParamsClass<testing_algorithm::CrossingEnumerator> made(descriptor);
  return made;
}

// A source of one record whose channel holds the values 1 to 600.
class ValueSource final : public SimpleUnknownImp1<IPendrelDataSource, 1> {
 public:
  ValueSource() {
    for (int i = 1; i <= 600; ++i) m_data->samples.push_back(float(i));
    m_data->available = m_data->samples.size();
  }
  HRESULT GetRecordCount(LONG* count) override { return *count = 1, S_OK; }
  HRESULT GetRecordInfo(LONG, PendrelRecordInfo* info) override { return *info = {}, S_OK; }
  HRESULT GetCurrentRecord(LONG* record) override { return *record = 0, S_OK; }
  HRESULT GetEndOfData(DWORD, LONG, LONG* end) override { return *end = kRecordEndOffset, S_OK; }
  HRESULT OpenEventEnumerator(PendrelChannelRef, LONG, LONG, LONG, DWORD, IUnknown**) override {
    return E_NOTIMPL;
  }
  HRESULT OpenFloatEnumerator(PendrelChannelRef, LONG, LONG start, IEnumFloatEx** values) override {
    *values = new testing_sources::InMemoryFloats(m_data, start);
    ++opened;
    return S_OK;
  }
  HRESULT GetDataEnd(DWORD, LONG*, LONG*) override { return E_NOTIMPL; }
  HRESULT IsValidRange(LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
  int opened = 0;

 private:
  std::shared_ptr<testing_sources::SampleData> m_data = std::make_shared<testing_sources::SampleData>();
};

using EnumerationOpening = HostFrameworkTest;

TEST_F(EnumerationOpening, AnEnumeratorOfARegisteredClassTakesItsTextAndTheChannelsAreRead) {
  ValueSource source;
  DWORD type = 0;
  ASSERT_EQ(CrossingClass().GetTypeId(&type), S_OK);
  ASSERT_EQ(GetTarnClassRegistry()->RegisterClassObject(&CrossingClass()), S_OK);
  EventEnumDataGetter getter(&source, 1);

  EXPECT_TRUE(getter.OpenEnumeration(type, false, u"0 0.5"));
  ASSERT_NE(getter.OpenedEnumeration(), nullptr);
  DWORD made = 0;
  getter.OpenedEnumeration()->GetClassTypeWord(&made);
  EXPECT_EQ(made, type);
  EXPECT_TRUE(getter.ChannelReferences().empty());

  // The channels are read from the text in any case; the enumerator refuses words.
  EXPECT_FALSE(getter.OpenEnumeration(type, true, u"Ch3 + VCH1 + Channel3"));
  EXPECT_EQ(getter.ChannelReferences(),
            (std::vector<ChannelReference>{{3, false, false}, {1, false, true}}));
  // A type no registered class has opens nothing.
  EXPECT_FALSE(getter.OpenEnumeration(type + 1, false, u"0 0.5"));
}

TEST_F(EnumerationOpening, APassOverValuesYieldsEachSampleFromItsStartAndStopLetsGo) {
  ValueSource source;
  EventEnumDataGetter getter(&source, 1);
  ASSERT_TRUE(getter.Run({1, 0}, 0, 100, 0.0, EventEnumDataGetter::Form::kValues));
  EXPECT_TRUE(getter.Running());
  ASSERT_EQ(getter.Items().size(), 500u);
  for (std::size_t i : {std::size_t(0), std::size_t(499)}) {
    float value = 0;
    ASSERT_EQ(getter.Items()[i].size(), sizeof value);
    std::memcpy(&value, getter.Items()[i].data(), sizeof value);
    EXPECT_EQ(value, float(101 + i));
  }
  getter.Stop();
  EXPECT_FALSE(getter.Running());
  EXPECT_TRUE(getter.Items().empty());
  EXPECT_EQ(source.opened, 1);
}

}  // namespace
