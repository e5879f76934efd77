/*
 * Adds the module's calculated channel to a host data document, answering its dialog in advance
 * through queued answers. The caller gets no channel when the calculation class is not registered.
 */
#include "analysis/tests/document/calc_channels.h"

#include "analysis/calc/calc_dialog.h"
#include "analysis/detection/enumerator_classes.h"
#include "platform/win32/message_box.h"

namespace AnalysisDocumentTest {

namespace {

// Made at load time and linked into the module's list of class objects, as the module's own.
Rhyth::SelectorEnumClass selectorClass(Rhyth::SelectorEnumDescriptor());

}  // namespace

std::optional<std::string> AddRhythChannel(PendrelHost::DataDocument& document, const std::string& name,
                                           LONG mode, bool interpolate) {
  // Gives no value when no calculation class named Rhyth is registered.
  const auto calcClass = PendrelHost::FindCalculationClass("Rhyth");
  if (!calcClass) return std::nullopt;
  // The answer must be queued before the add call, because the dialog runs inside that call and
  // reads it there.
  win32::QueueMessageBoxAnswer(Rhyth::CalcDialogChoice(mode, true, interpolate));
  return PendrelHost::AddCalculatedChannel(document, calcClass.get(), name);
}

std::optional<std::string> AddRhythChannelInDialog(PendrelHost::DataDocument& document,
                                                   const std::string& name,
                                                   const std::u16string& measure) {
  const auto calcClass = PendrelHost::FindCalculationClass("Rhyth");
  if (!calcClass) return std::nullopt;
  // Confirms the dialog, selecting the measure by its list name through the Parameter text.
  win32::QueueModalDialogAnswer(IDOK, {u"Parameter=" + measure});
  return PendrelHost::AddCalculatedChannel(document, calcClass.get(), name);
}

}  // namespace AnalysisDocumentTest
