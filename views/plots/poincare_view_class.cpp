/*
 * Registers NewPoincareViewClass as the class maker for view number PoincareView::kViewNumber
 * during static initialisation, and exports a C symbol that holds 0.
 */
#include "views/plots/poincare_view_class.h"

#include "analysis/views/view_classes.h"
#include "views/classes/tarn_owl_doc_view_class.h"

namespace Rhyth {

OwlDocViewClassBase* NewPoincareViewClass() {
  return TarnOwlDocViewClass<PoincareDocView>::Create(PoincareView::kViewNumber);
}

namespace {
const bool kPoincareMakerSet = SetViewClassMaker(PoincareView::kViewNumber, &NewPoincareViewClass);
}  // namespace

}  // namespace Rhyth

extern "C" {
int RhythPoincareViewClassAnchor = 0;
}
