// A view class object with the host's part of it aggregated inside: made with the class,
// reached through the class, initialised with it, and gone with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/com_ptr.h"
#include "host/document/document_objects.h"
#include "hostframework/docview/owl_doc_view_class_base.h"
#include "hostframework/tests/host_fixture.h"

namespace {

using ViewClassHost = HostFrameworkTest;

TEST_F(ViewClassHost, TheHostsPartIsMadeWithTheClassAndInitialisedThroughIt) {
  PendrelHost::AddDocumentObjectMakers();
  static const GUID category = win32::ParseGuid("00000000-0000-0000-0000-0000000000ac");
  Quor::ComPtr<IDocViewClass> viewClass(new OwlDocViewClassBase(0x00120003, u"Title", &category, 1));
  EXPECT_EQ(Tarn::CountCalls("ViewClassFactory.CreateInner"), 1u);
  Quor::ComPtr<ITarnViewClassHost> part;
  ASSERT_EQ(viewClass->QueryInterface(ITarnViewClassHost::iid,
                                      Quor::ComPtrOut<ITarnViewClassHost>::Bind(part)),
            S_OK);
  // The part's faces answer for the class.
  Quor::ComPtr<IDocViewClass> back;
  EXPECT_EQ(part->QueryInterface(IDocViewClass::iid, Quor::ComPtrOut<IDocViewClass>::Bind(back)), S_OK);
  EXPECT_EQ(back.Get(), viewClass.Get());
  part.Clear();
  back.Clear();
  Tarn::ClearRecordedCalls();
  EXPECT_EQ(viewClass->Initialise(5), S_OK);
  EXPECT_EQ(Tarn::RecordedCallTexts(),
            (std::vector<std::string>{"ViewClassPart.Initialise(type=0x00120003, argument=0x00000005)"}));
  Quor::ComPtr<IUnknown> none;
  EXPECT_EQ(viewClass->QueryInterface(ITarnViewDocument::iid, Quor::ComPtrOut<IUnknown>::Bind(none)),
            E_NOINTERFACE);
}

}  // namespace
