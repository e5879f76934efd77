// Whether the document a module made gives the analysis results this host reads: the results
// interface of the id the host was built with. A module built before the interface grew gives
// only its earlier id; the host then says the module is older than it instead of calling past
// the module's table. Free function over the module's object, which the caller owns.
#pragma once

#include "platform/win32/unknown.h"

namespace PendrelHost {

// True when `document` gives the results; false when it gives no results interface at all (a
// document of another module). Throws SessionError when it gives only the earlier one.
bool GivesAnalysisResults(IUnknown& document);

}  // namespace PendrelHost
