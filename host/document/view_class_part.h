// Host object type 0x8000000F and the part it makes: the host's side of a module's view class,
// aggregated in the class object. The class passes the host's initialisation on to it, which
// the part notes with the class's type word. The part lives as long as its class object.
#pragma once

#include "core/non_delegating_unknown.h"
#include "platform/pendrel/view_classes.h"
#include "platform/win32/com_object.h"

namespace PendrelHost {

class ViewClassPart final : public ITarnViewClassHost {
 public:
  // `outer` is the class object, which controls the part's life and answers its IUnknown.
  explicit ViewClassPart(IUnknown* outer);

  // Delegated to the outer object.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT Initialise(DWORD argument) override;

  // The part's own IUnknown, which the outer object holds.
  IUnknown* Inner() { return &m_inner; }
  HRESULT InnerQueryInterface(REFIID iid, void** object);
  ULONG InnerAddRef();
  ULONG InnerRelease();

 private:
  ~ViewClassPart() = default;

  IUnknown* m_outer;  // not counted: it owns the part
  Quor::NonDelegatingUnknown<ViewClassPart> m_inner;
  volatile LONG m_refCount = 1;
};

// The factory the class registry gives out for type 0x8000000F.
class ViewClassFactory final : public SimpleUnknownImp1<IPendrelViewClassFactory, 1> {
 public:
  HRESULT CreateInner(IUnknown* outer, IUnknown** inner) override;
};

}  // namespace PendrelHost
