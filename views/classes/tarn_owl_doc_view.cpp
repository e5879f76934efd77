/*
 * Lists the interfaces every view wrapper offers the host, and copies a view's title into the
 * host's string.
 */
#include "views/classes/tarn_owl_doc_view.h"

#include <iterator>

#include "hostframework/docview/interface_enum.h"

namespace Rhyth {

namespace {
constexpr const IID* kViewInterfaces[] = {&IDocView2::iid, &IClientWindow::iid};
}

HRESULT EnumViewInterfaces(IEnumInterface** interfaces) {
  return QuorCOM::IterEnum::CreateInterfaceEnum(kViewInterfaces, std::size(kViewInterfaces),
                                                interfaces);
}

HRESULT CopyViewTitle(const Quor::String& text, BSTR* title) {
  if (!title) return S_OK;
  // An earlier string is freed and nulled first, so an empty text leaves the title null rather
  // than stale.
  if (*title) {
    SysFreeString(*title);
    *title = nullptr;
  }
  if (!text.IsEmpty()) *title = SysAllocStringLen(text.c_str(), text.Length());
  return S_OK;
}

}  // namespace Rhyth
