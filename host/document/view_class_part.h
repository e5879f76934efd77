// Host object type 0x8000000F and the part it makes: the host's side of a module's view class,
// aggregated in the class object. The class passes the host's initialisation on to it, which
// the part notes with the class's type word. The part lives as long as its class object.
#pragma once

#include "host/document/aggregated_part.h"
#include "platform/pendrel/view_classes.h"
#include "platform/win32/com_object.h"

namespace PendrelHost {

class ViewClassPart final : public AggregatedPart<ViewClassPart, ITarnViewClassHost> {
 public:
  // `outer` is the class object.
  explicit ViewClassPart(IUnknown* outer) : AggregatedPart(outer) {}

  HRESULT Initialise(DWORD argument) override;

 private:
  friend class AggregatedPart<ViewClassPart, ITarnViewClassHost>;
  ~ViewClassPart() = default;
};

// The factory the class registry gives out for type 0x8000000F.
class ViewClassFactory final : public SimpleUnknownImp1<IPendrelViewClassFactory, 1> {
 public:
  HRESULT CreateInner(IUnknown* outer, IUnknown** inner) override;
};

}  // namespace PendrelHost
