/*
 * Lets the command line run code that shows modal dialogs without anyone at the screen. The
 * answers are queued, the action runs, and the dialogs it showed are then checked. The one-answer
 * forms pass a single answer on to AnswerNextDialogs, with IDOK when no answer is given.
 */
#include "host/cli/dialog_answer.h"

#include "core/quor_string.h"
#include "host/cli/analysis_session.h"
#include "host/cli/settings_options.h"
#include "platform/win32/message_box.h"

namespace PendrelHost {

void AnswerNextDialog(const std::vector<std::u16string>& lines, const std::function<void()>& action,
                      const std::string& noDialog) {
  AnswerNextDialog(IDOK, lines, action, noDialog);
}

void AnswerNextDialog(int answer, const std::vector<std::u16string>& lines,
                      const std::function<void()>& action, const std::string& noDialog) {
  AnswerNextDialogs({{answer, lines}}, action, noDialog);
}

void AnswerNextDialogs(const std::vector<win32::ModalDialogAnswer>& answers,
                       const std::function<void()>& action, const std::string& noDialog) {
  // The count of dialogs shown before the action is how the new ones are told apart afterwards.
  const std::size_t before = win32::ShownDialogs().size();
  for (const win32::ModalDialogAnswer& answer : answers) {
    win32::QueueModalDialogAnswer(answer.answer, answer.lines);
  }
  action();
  const std::vector<win32::ShownDialog> dialogs = win32::ShownDialogs();
  // No new dialog means the action never took the answers, which is reported as a SessionError
  // with the caller's text.
  if (dialogs.size() <= before) {
    // Left queued, the answers would go to whatever dialog came next; a script's answers for
    // message boxes stay for the boxes.
    win32::ClearQueuedDialogAnswers();
    throw SessionError(noDialog);
  }
  // The queue is cleared on success as well, so answers that the action's dialogs did not take are
  // not left for later dialogs.
  win32::ClearQueuedDialogAnswers();
  for (std::size_t i = before; i < dialogs.size(); ++i) {
    // Only the first new dialog, in the order shown, that has a refusal text is reported: the text
    // is converted to UTF-8 and thrown as SettingsRefused.
    if (!dialogs[i].refusal.empty()) {
      throw SettingsRefused(Quor::String(dialogs[i].refusal.c_str()).ToUtf8String());
    }
  }
}

}  // namespace PendrelHost
