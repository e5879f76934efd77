/*
 * Registers, at static initialisation, a maker under the report view number that builds the report
 * view's class object from the document-view class template.
 */
#include "views/report/report_view_class.h"

#include "analysis/views/view_classes.h"
#include "views/classes/tarn_owl_doc_view_class.h"

namespace Rhyth {

OwlDocViewClassBase* NewReportViewClass() {
  return TarnOwlDocViewClass<ReportDocView>::Create(ReportView::kViewNumber);
}

namespace {
const bool kReportMakerSet = SetViewClassMaker(ReportView::kViewNumber, &NewReportViewClass);
}  // namespace

}  // namespace Rhyth

extern "C" {
int RhythReportViewClassAnchor = 0;
}
