/*
 * Registers the tachogram's view class maker under its view number while statics are initialised.
 */
#include "views/plots/tachogram_view_class.h"

#include "analysis/views/view_classes.h"
#include "views/classes/tarn_owl_doc_view_class.h"

namespace Rhyth {

OwlDocViewClassBase* NewTachogramViewClass() {
  return TarnOwlDocViewClass<TachogramDocView>::Create(TachogramView::kViewNumber);
}

namespace {
// Runs during static initialisation, before any view of this number is asked for.
const bool kTachogramMakerSet =
    SetViewClassMaker(TachogramView::kViewNumber, &NewTachogramViewClass);
}  // namespace

}  // namespace Rhyth

extern "C" {
// Gives the file an unmangled external symbol.
int RhythTachogramViewClassAnchor = 0;
}
