// The module's menu helpers, against the host's menu tree and command service; and the host's
// debug object tracker as the document views tell it of themselves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/framework/menu_tree_text.h"
#include "hostframework/docview/doc_view_base.h"
#include "hostframework/host_services.h"
#include "hostframework/menu_service.h"
#include "hostframework/tests/host_fixture.h"

namespace {

using ::testing::ElementsAre;

using HostMenus = HostFrameworkTest;

TEST_F(HostMenus, TopMenusItemsAndSeparatorsLandInTheTree) {
  Quor::ComPtr<ITarnMenuItem> item;
  ASSERT_EQ(TarnMenuService::CreateTopMenu(item, u"Rhyth", u"Analysis"), S_OK);
  // In the tree, the second InsertMenuItem argument appears in hex as p1 (30 becomes 0x0000001E),
  // and its last two numbers appear reversed as order=1003:10.
  const DWORD settings = 0x01000001, analyse = 0x01000012;
  ASSERT_EQ(TarnMenuService::InsertMenuItem(item, 30, &settings, u"Rhyth|Settings", 2, 0,
                                            u"Change the settings", u"", u"settings", 10, 1003),
            S_OK);
  // An AddCommand with no command word and a "-" name adds a separator. The two AddCommand entries
  // get orders 0:3 and 0:4 in the order they are called.
  ASSERT_EQ(TarnMenuService::AddCommand(item, 0, 0, nullptr, u"Rhyth|-"), S_OK);
  ASSERT_EQ(TarnMenuService::AddCommand(item, 42, 0, &analyse, u"Rhyth|Analyse"), S_OK);
  EXPECT_THAT(Tarn::MenuTreeLines(),
              ElementsAre("menu \"Rhyth\" parent=\"Analysis\" order=0:10000",
                          "item \"Rhyth|Settings\" command=0x01000001 p1=0x0000001E "
                          "anchor=\"settings\" help=\"Change the settings\" order=1003:10",
                          "separator \"Rhyth|-\" order=0:3",
                          "item \"Rhyth|Analyse\" command=0x01000012 p1=0x0000002A order=0:4"));
}

TEST_F(HostMenus, ADashAlwaysMakesASeparator) {
  Quor::ComPtr<ITarnMenuItem> item;
  ASSERT_EQ(TarnMenuService::CreateMenuItem(item, u"-"), S_OK);
  EXPECT_EQ(TarnMenuService::SetItemOrder(item.Get(), 4, 1006), S_OK);
  // SetItemOrder on a null item returns E_FAIL.
  EXPECT_EQ(TarnMenuService::SetItemOrder(nullptr, 4, 1006), E_FAIL);
}

TEST_F(HostMenus, ServicesAreMadeOnceAndTheCommandServiceAnswersQueries) {
  ITarnMenuService* menus = GetTarnMenuService();
  ASSERT_NE(menus, nullptr);
  // The menu service is made once; later calls return the same pointer.
  EXPECT_EQ(GetTarnMenuService(), menus);
  ASSERT_NE(GetTarnCommandService(), nullptr);
  static const GUID named = win32::ParseGuid("5d0c9a7e-31b4-4f6a-8e2d-7c1b0a9f3e61");
  static const GUID unnamed = win32::ParseGuid("5d0c9a7e-31b4-4f6a-8e2d-7c1b0a9f3e62");
  // Gives this GUID an id with the host, which is what lets the command service answer for it.
  GetTarnGuidId(named);
  Quor::ComPtr<IUnknown> answer;
  EXPECT_EQ(QueryCommandService(answer, named, 7, nullptr), S_OK);
  EXPECT_TRUE(answer);
  // A GUID the module never named to the host has no command service.
  EXPECT_EQ(QueryCommandService(answer, unnamed, 7, nullptr), E_INVALIDARG);
  EXPECT_FALSE(answer);
  EXPECT_EQ(Tarn::CountCalls("CommandService.QueryCommandService"), 2u);
}

// The host's debug object tracker hears of a document view as it is made and as it goes, by
// its tracker face and the name that gives.
TEST_F(HostMenus, TheDebugTrackerHearsOfEachDocumentViewByName) {
  // A view with no document and no site. It never gets a client window, so MakeViewWindow is never
  // asked for one.
  class TrackedView final : public DocWindowViewBase {
   public:
    TrackedView() : DocWindowViewBase(nullptr, nullptr) {}

   protected:
    std::unique_ptr<ViewWindow> MakeViewWindow(HWND) override { return nullptr; }
  };
  auto* view = new TrackedView;
  view->AddRef();
  EXPECT_EQ(Tarn::RecordedCallTexts(),
            (std::vector<std::string>{"FrameworkService.TrackObject(object=set, code=0x80030000, "
                                      "name=\"Unamed object\")"}));
  // Clears the record of the creation call, so that only the call made on release remains to be
  // checked.
  Tarn::ClearRecordedCalls();
  view->Release();
  EXPECT_EQ(Tarn::RecordedCallTexts(),
            (std::vector<std::string>{"FrameworkService.TrackObject(object=set, code=0x80030003, "
                                      "name=\"Unamed object\")"}));
  // A tracker face on its own describes itself with the same name that the views report.
  COMDebugClass face;
  BSTR name = nullptr;
  EXPECT_EQ(face.Describe(&name), S_OK);
  EXPECT_EQ(std::u16string(name, SysStringLen(name)), u"Unamed object");
  SysFreeString(name);
}

}  // namespace
