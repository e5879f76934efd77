/*
 * Probes for the current results interface before the earlier one, so an outdated module is
 * reported rather than taken for a foreign document.
 */
#include "host/cli/module_results.h"

#include "analysis/module/analysis_results.h"
#include "host/cli/analysis_session.h"

namespace PendrelHost {

namespace {

bool AnswersInterface(IUnknown& object, REFIID iid) {
  IUnknown* face = nullptr;
  // A null pointer returned with success also counts as no answer; the interface found is released
  // at once.
  if (FAILED(object.QueryInterface(iid, reinterpret_cast<void**>(&face))) || !face) return false;
  face->Release();
  return true;
}

}  // namespace

bool GivesAnalysisResults(IUnknown& document) {
  if (AnswersInterface(document, Rhyth::IRhythAnalysisResults::iid)) return true;
  if (AnswersInterface(document, Rhyth::kRhythAnalysisResultsEarlierIid)) {
    throw SessionError("the analysis module was built before this host: it does not give the results the host "
                       "reads (load a module built with this host)");
  }
  return false;
}

}  // namespace PendrelHost
