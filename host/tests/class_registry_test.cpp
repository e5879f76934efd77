// The class registry keeps module class objects by their type words and makes the host's own
// objects by their type codes.
#include "host/tests/host_test.h"

#include "host/framework/call_arguments.h"
#include "host/framework/host_object_makers.h"
#include "platform/pendrel/commands.h"
#include "platform/pendrel/file_save_as.h"
#include "platform/pendrel/framework_services.h"
#include "platform/win32/com_object.h"

namespace HostTest {
namespace {

// A minimal class object that reports a fixed type word. The category it is built with is read
// only by IsCategory.
class FakeClass final : public SimpleUnknownImp1<ITarnClassObject, 1> {
 public:
  explicit FakeClass(DWORD type, const GUID& category = GUID_NULL)
      : m_type(type), m_category(category) {}
  HRESULT GetTypeId(DWORD* type) override {
    *type = m_type;
    return S_OK;
  }
  HRESULT GetCategoryId(GUID* category) override {
    *category = GUID_NULL;
    return S_OK;
  }
  HRESULT GetClassName(IQuorString** name) override {
    *name = nullptr;
    return E_NOTIMPL;
  }
  HRESULT IsCategory(REFGUID category) override {
    // Answers S_OK only when a category was given and it matches. A FakeClass built without one
    // answers S_FALSE for every category, GUID_NULL included.
    return m_category != GUID_NULL && category == m_category ? S_OK : S_FALSE;
  }

 private:
  DWORD m_type;
  GUID m_category;
};

using ClassRegistry = HostFixture;

TEST_F(ClassRegistry, FindsRegisteredClassesByTypeAndHoldsOneReferenceUntilRevoked) {
  auto registry = Framework<ITarnClassRegistry>();
  HeldReference<FakeClass> first(new FakeClass(0x01000005));
  HeldReference<FakeClass> second(new FakeClass(0x01000006));
  EXPECT_EQ(registry->RegisterClassObject(first.get()), S_OK);
  EXPECT_EQ(registry->RegisterClassObject(second.get()), S_OK);
  // One reference is the test's own, the other the one the registry takes on registering.
  EXPECT_EQ(References(first.get()), 2u);

  ITarnClassObject* found = nullptr;
  EXPECT_EQ(registry->FindClassObject(0x01000006, &found), S_OK);
  EXPECT_EQ(found, second.get());
  found->Release();
  // An unregistered type word is refused and the out pointer is set to null.
  EXPECT_EQ(registry->FindClassObject(0x01000007, &found), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(found, nullptr);

  EXPECT_EQ(registry->RevokeClassObject(first.get()), S_OK);
  // Revoking gives back the registry's reference, and a second revoke of the same object is
  // refused as invalid.
  EXPECT_EQ(References(first.get()), 1u);
  EXPECT_EQ(registry->FindClassObject(0x01000005, &found), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(registry->RevokeClassObject(first.get()), E_INVALIDARG);
}

TEST_F(ClassRegistry, OneClassPerTypeWord) {
  auto registry = Framework<ITarnClassRegistry>();
  HeldReference<FakeClass> first(new FakeClass(0x01000005));
  HeldReference<FakeClass> sameType(new FakeClass(0x01000005));
  ASSERT_EQ(registry->RegisterClassObject(first.get()), S_OK);
  // Registering again takes no second reference; another class under the type is refused.
  EXPECT_EQ(registry->RegisterClassObject(first.get()), S_FALSE);
  EXPECT_EQ(References(first.get()), 2u);
  // A second object under a taken type word is refused without the registry keeping a reference to
  // it; a null object is E_POINTER.
  EXPECT_EQ(registry->RegisterClassObject(sameType.get()), E_INVALIDARG);
  EXPECT_EQ(References(sameType.get()), 1u);
  EXPECT_EQ(registry->RegisterClassObject(nullptr), E_POINTER);
}

// A save-as class names the kind of document it saves: it shares the document class's type
// word, as other formats of the kind do, and finding by that word gives the document class.
TEST_F(ClassRegistry, SaveAsClassesShareTheirDocumentsTypeWordAndAreNotFoundByIt) {
  auto registry = Framework<ITarnClassRegistry>();
  HeldReference<FakeClass> document(new FakeClass(0x01000000));
  HeldReference<FakeClass> text(new FakeClass(0x01000000, CATID_TarnFileSaveAsClass));
  HeldReference<FakeClass> table(new FakeClass(0x01000000, CATID_TarnFileSaveAsClass));
  // The save-as text class is registered before the document class, yet finding by the shared word
  // still gives the document class.
  EXPECT_EQ(registry->RegisterClassObject(text.get()), S_OK);
  EXPECT_EQ(registry->RegisterClassObject(document.get()), S_OK);
  EXPECT_EQ(registry->RegisterClassObject(table.get()), S_OK);
  ITarnClassObject* found = nullptr;
  ASSERT_EQ(registry->FindClassObject(0x01000000, &found), S_OK);
  EXPECT_EQ(found, document.get());
  found->Release();
  EXPECT_EQ(Framework<ITarnClassRegistry>()->RevokeClassObject(document.get()), S_OK);
  // With the document class revoked, the two save-as classes are still registered, but the word
  // finds nothing.
  EXPECT_EQ(registry->FindClassObject(0x01000000, &found), REGDB_E_CLASSNOTREG);
}

// A part the host makes inside a module's object, by its type word; and an interface the host
// makes for any type word.
TEST_F(ClassRegistry, MakesPartsInsideObjectsAndInterfacesForAnyTypeWordWhereAMakerSaysSo) {
  // Static, so that the maker lambda, which captures nothing, can still record the outer object it
  // was handed.
  static IUnknown* lastOuter = nullptr;
  Tarn::AddHostAggregateMaker(0x80000098, [](IUnknown* outer, REFIID, void** object) {
    lastOuter = outer;
    *object = nullptr;
    // The maker's own S_FALSE is what CreateAggregatedObject is expected to return, so the
    // registry hands back the maker's result unchanged.
    return S_FALSE;
  });
  auto registry = Framework<ITarnClassRegistry>();
  HeldReference<FakeClass> outer(new FakeClass(0));
  // Seeded with a non-null value so that a call writing to the out pointer could be told apart
  // from one that leaves it alone.
  void* object = &object;
  EXPECT_EQ(registry->CreateAggregatedObject(outer.get(), 0x80000098, IUnknown::iid, &object), S_FALSE);
  EXPECT_EQ(lastOuter, static_cast<IUnknown*>(outer.get()));
  // No aggregate maker was added for this neighbouring word, so it is refused.
  EXPECT_EQ(registry->CreateAggregatedObject(outer.get(), 0x80000097, IUnknown::iid, &object),
            REGDB_E_CLASSNOTREG);

  // An interface of this test alone, so that the maker, which stays for the process, makes
  // nothing another test asks for.
  static constexpr IID kMadeForAnyType = win32::ParseGuid("9d4c2b7e-51a8-4f03-b6e9-2c7a0d85f14b");
  // The maker is keyed by the interface alone, so it serves any type word asked for; the FakeClass
  // it builds reports that word back, which is how the check below sees it.
  Tarn::AddHostInterfaceMaker(kMadeForAnyType, [](DWORD type, REFIID, void** object) {
    *object = static_cast<ITarnClassObject*>(new FakeClass(type));
    return S_OK;
  });
  ITarnClassObject* made = nullptr;
  ASSERT_EQ(registry->CreateObject(0x01230004, kMadeForAnyType, reinterpret_cast<void**>(&made)), S_OK);
  DWORD type = 0;
  made->GetTypeId(&type);
  EXPECT_EQ(type, 0x01230004u);
  made->Release();
  // The same type word asked with another interface finds no maker and is refused.
  EXPECT_EQ(registry->CreateObject(0x01230004, IUnknown::iid, &object), REGDB_E_CLASSNOTREG);
}

TEST_F(ClassRegistry, ResetGivesBackEveryClassObject) {
  HeldReference<FakeClass> registered(new FakeClass(0x01000005));
  Framework<ITarnClassRegistry>()->RegisterClassObject(registered.get());
  // Resetting gives back the registry's reference, leaving only the test's own.
  Tarn::ResetFramework();
  EXPECT_EQ(References(registered.get()), 1u);
}

TEST_F(ClassRegistry, CreatesEachHostServiceAsOneProcessWideObject) {
  struct Case {
    DWORD type;
    IID iid;
  };
  const Case cases[] = {{kTarnTypeMessageValueService, ITarnMessageValueService::iid},
                        {kTarnTypeSharedService, ITarnSharedService::iid},
                        {kTarnTypeMenuService, ITarnMenuService::iid},
                        {kTarnTypeCommandService, ITarnCommandService::iid}};
  auto registry = Framework<ITarnClassRegistry>();
  for (const Case& c : cases) {
    // Labels any failure inside the loop with the case's type word in hex.
    SCOPED_TRACE(Tarn::HexWord(c.type));
    IUnknown* first = nullptr;
    IUnknown* second = nullptr;
    ASSERT_EQ(registry->CreateObject(c.type, c.iid, reinterpret_cast<void**>(&first)), S_OK);
    ASSERT_EQ(registry->CreateObject(c.type, c.iid, reinterpret_cast<void**>(&second)), S_OK);
    EXPECT_EQ(first, second);
    // Each call hands out a reference of its own.
    EXPECT_EQ(first->Release() + 1, second->Release());
  }
}

TEST_F(ClassRegistry, RefusesTypesItCannotMake) {
  auto registry = Framework<ITarnClassRegistry>();
  // Seeded non-null so that the check below shows a refusal clears the out pointer.
  void* object = &object;
  EXPECT_EQ(registry->CreateObject(0x80000099, IUnknown::iid, &object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  // Module classes are found, not made, by the registry.
  HeldReference<FakeClass> registered(new FakeClass(0x01000005));
  registry->RegisterClassObject(registered.get());
  EXPECT_EQ(registry->CreateObject(0x01000005, IUnknown::iid, &object), REGDB_E_CLASSNOTREG);
  // A type the host does make, asked for an interface it does not have, is E_NOINTERFACE rather
  // than unregistered.
  EXPECT_EQ(registry->CreateObject(kTarnTypeMenuService, ITarnIdRegistry::iid, &object),
            E_NOINTERFACE);

  HeldReference<FakeClass> outer(new FakeClass(0));
  // Host services refuse an outer object. With a null outer, the call makes the service as
  // CreateObject would and hands out a reference that must be released.
  EXPECT_EQ(registry->CreateAggregatedObject(outer.get(), kTarnTypeMenuService, IUnknown::iid, &object),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(registry->CreateAggregatedObject(outer.get(), 0x80000099, IUnknown::iid, &object),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(registry->CreateAggregatedObject(nullptr, kTarnTypeMenuService, ITarnMenuService::iid, &object),
            S_OK);
  static_cast<ITarnMenuService*>(object)->Release();
}

}  // namespace
}  // namespace HostTest
