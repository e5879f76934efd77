// The accessors find the host's services when the host registered none: they load the
// framework library from the executable's folder, once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/framework/call_log.h"
#include "hostframework/class_object_list.h"
#include "hostframework/document/tarn_message_box.h"
#include "hostframework/host_services.h"
#include "platform/win32/com_object.h"
#include "platform/win32/com_runtime.h"
#include "platform/win32/libraries.h"
#include "platform/win32/message_box.h"

namespace {

std::vector<DWORD> constructed;

// A class object that links itself at load time, as the module's static class objects do.
template <DWORD Type>
class StaticClassObject final : public NoDeleteUnknownImp1<ITarnClassObject>, public TarnClassObject {
 public:
  StaticClassObject() { constructed.push_back(Type); }
  ITarnClassObject* GetClassObjectInterface() override { return this; }
  HRESULT GetTypeId(DWORD* type) override {
    *type = Type;
    return S_OK;
  }
  HRESULT GetCategoryId(GUID* category) override {
    *category = GUID_NULL;
    return S_OK;
  }
  HRESULT GetClassName(IQuorString** name) override {
    *name = nullptr;
    return S_OK;
  }
  HRESULT IsCategory(REFGUID) override { return S_FALSE; }
};

StaticClassObject<0x7A010000> first;
StaticClassObject<0x7A020000> second;
StaticClassObject<0x7A030000> third;

// What the process's first look-ups of the host's services did, against what they must do:
// empty when all is right, else a line for each difference.
std::string FirstServiceLookupDifferences() {
  std::string differences;
  const auto check = [&](bool right, const char* what) {
    if (!right) differences += std::string(what) + "\n";
  };
  // The thread has OLE already: the module's own initialisation then answers S_FALSE, which
  // is no failure.
  check(OleInitialize(nullptr) == S_OK, "the thread had OLE before");
  ITarnClassRegistry* registry = GetTarnClassRegistry();
  check(registry != nullptr, "no class registry");
  check(GetTarnClassRegistry() == registry, "a second class registry");
  check(GetTarnIdRegistry() != nullptr, "no id registry");
  check(GetTarnEventManager() != nullptr, "no event manager");
  check(GetTarnMessageService() != nullptr, "no message service");
  check(GetTarnMessageValueService() != nullptr, "no message value service");
  check(GetTarnMessageValueService() == GetTarnMessageValueService(), "a second message value service");
  check(GetTarnSharedService() != nullptr, "no shared service");
  // The library's entry was used once, however many services were asked for.
  check(Tarn::CountCalls("Library.DllGetClassObject") == 1u, "the library's entry was not used once");
  check(Tarn::CountCalls("ClassRegistry.CreateObject") == 2u, "not two objects made");
  // No host application without a host to make one.
  check(GetTarnHostApp() == nullptr, "a host application without a host");
  check(Tarn::CountCalls("Library.DllGetClassObject") == 1u, "the library's entry was used again");
  return differences;
}

// In a child process: the services are looked up once per process, and the other tests may
// have looked them up already.
TEST(HostServiceAccess, LoadsTheFrameworkOnceAndKeepsEveryService) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string differences = FirstServiceLookupDifferences();
        std::fputs(differences.c_str(), stderr);
        std::fflush(nullptr);
        _exit(differences.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ClassObjectList, RegistersInReverseConstructionOrder) {
  EXPECT_EQ(constructed, (std::vector<DWORD>{0x7A010000, 0x7A020000, 0x7A030000}));
  Tarn::ClearRecordedCalls();
  RegisterClassObjects();
  std::vector<std::string> registered;
  for (const Tarn::CallRecord& call : Tarn::RecordedCalls()) {
    if (call.operation == "RegisterClassObject") registered.push_back(call.arguments);
  }
  EXPECT_EQ(registered, (std::vector<std::string>{"type=0x7A030000", "type=0x7A020000",
                                                  "type=0x7A010000"}));
  EXPECT_LE(Tarn::CountCalls("Library.DllGetClassObject"), 1u);
}

TEST(HostServiceAccess, ALibraryWithoutTheEntryIsReportedAndTheHostRunsOn) {
  WCHAR executable[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, executable, MAX_PATH);
  std::u16string path(executable, n);
  path = path.substr(0, path.rfind(u'/') + 1) + u"libplatform_owl.so";
  win32::ClearShownMessageBoxes();
  LoadTarnFrameworkLibraryFrom(path);  // returns: the process is not ended
  const auto boxes = win32::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Pendrel failed to load " + path);
  EXPECT_EQ(boxes[0].caption, u"Pendrel load failed");
  LoadTarnFrameworkLibraryFrom(path + u".missing");
  EXPECT_EQ(win32::ShownMessageBoxes().size(), 2u);
}

// A box that no host application can show answers OK, so that what waits on it (sampling
// that starts, say) goes on.
TEST(MessageBoxes, WithoutAHostApplicationAnswerOK) {
  win32::ClearShownMessageBoxes();
  EXPECT_EQ(TarnMessageBox(u"Delete the analysis?", u"Rhyth", MB_OKCANCEL, 0), IDOK);
  EXPECT_TRUE(win32::ShownMessageBoxes().empty());
  win32::ClearShownMessageBoxes();
}

TEST(GuidIds, AreAskedOncePerGuid) {
  static constexpr GUID family = win32::ParseGuid("6a0e8c53-3a56-4c61-9d0b-9ff7cc1f2b41");
  const WORD id = GetTarnGuidId(family);
  EXPECT_NE(id, 0);
  EXPECT_EQ(GetTarnGuidId(family), id);
}

}  // namespace
