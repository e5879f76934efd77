// A host built now takes the analysis results only under the id of the interface it was built
// with: a module document that gives the interface only under its earlier id (a module built
// before the interface grew) is said to be older than the host, and never read past its table.
#include "host/cli/module_results.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "analysis/module/analysis_results.h"
#include "host/cli/analysis_session.h"
#include "platform/win32/guid.h"

namespace PendrelHost {
namespace {

// A module's document that answers the ids it is given, and no other.
class FakeModuleDocument final : public IUnknown {
 public:
  explicit FakeModuleDocument(std::vector<GUID> answered) : m_answered(std::move(answered)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    for (const GUID& answered : m_answered) {
      if (iid == answered) *object = this;
    }
    return *object ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

 private:
  std::vector<GUID> m_answered;
};

TEST(ModuleResults, AreTakenOnlyUnderTheIdTheHostWasBuiltWith) {
  constexpr GUID kEarlier = win32::ParseGuid("b7d24e90-6a31-4c8f-9e5d-13f0a8c27b64");
  FakeModuleDocument current({Rhyth::IRhythAnalysisResults::iid, kEarlier});
  EXPECT_TRUE(GivesAnalysisResults(current));
  FakeModuleDocument older({kEarlier});
  EXPECT_THROW(
      try { GivesAnalysisResults(older); } catch (const SessionError& e) {
        EXPECT_STREQ(e.what(),
                     "the analysis module was built before this host: it does not give the results the host reads "
                     "(load a module built with this host)");
        throw;
      },
      SessionError);
  FakeModuleDocument other({});
  EXPECT_FALSE(GivesAnalysisResults(other));
}

}  // namespace
}  // namespace PendrelHost
