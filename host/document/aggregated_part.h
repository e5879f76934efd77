// AggregatedPart<Derived, Face>: what every part the host makes inside a module's object shares.
// The module's object (the outer object) holds the part through the part's own IUnknown and
// answers for the part's identity; the part's face counts on the outer object and hands it
// every query. The part lives until the outer object releases its inner IUnknown.
#pragma once

#include "core/non_delegating_unknown.h"
#include "platform/win32/interlocked.h"

namespace PendrelHost {

template <class Derived, class Face>
class AggregatedPart : public Face {
 public:
  // Delegated to the outer object.
  HRESULT QueryInterface(REFIID iid, void** object) override { return m_outer->QueryInterface(iid, object); }
  ULONG AddRef() override { return m_outer->AddRef(); }
  ULONG Release() override { return m_outer->Release(); }

  // The part's own IUnknown, which the outer object holds.
  IUnknown* Inner() { return &m_inner; }
  // The part's own answers: its face, counting on the outer object.
  HRESULT InnerQueryInterface(REFIID iid, void** object) {
    if (iid == Face::iid) {
      *object = static_cast<Face*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG InnerAddRef() { return ULONG(InterlockedIncrement(&m_refCount)); }
  ULONG InnerRelease() {
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0) delete static_cast<Derived*>(this);
    return ULONG(count);
  }

 protected:
  explicit AggregatedPart(IUnknown* outer) : m_outer(outer), m_inner(this) {}
  ~AggregatedPart() = default;
  IUnknown* Outer() const { return m_outer; }

 private:
  IUnknown* m_outer;  // not counted: it owns the part
  Quor::NonDelegatingUnknown<AggregatedPart> m_inner;
  volatile LONG m_refCount = 1;
};

}  // namespace PendrelHost
