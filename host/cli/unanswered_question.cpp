/*
 * Finds message boxes that offered a choice and got no queued answer. It also wraps an action so
 * that a question the action left unanswered becomes a SettingsRefused error carrying the question
 * as one line.
 */
#include "host/cli/unanswered_question.h"

#include "core/quor_string.h"
#include "host/cli/settings_options.h"
#include "platform/win32/message_box.h"

namespace PendrelHost {

std::string MessageLine(const std::u16string& text) {
  std::string line;
  for (const char c : Quor::String(text.c_str()).ToUtf8String()) {
    // A "\r\n" break therefore becomes a single blank.
    if (c == '\r') continue;
    line.push_back(c == '\n' ? ' ' : c);
  }
  return line;
}

std::optional<std::string> UnansweredQuestion(std::size_t from) {
  const std::vector<win32::ShownMessageBox> boxes = win32::ShownMessageBoxes();
  for (std::size_t i = from; i < boxes.size(); ++i) {
    const win32::ShownMessageBox& box = boxes[i];
    // The low four bits of a Win32 message box style select its buttons, and MB_OK is the set that
    // offers no choice.
    if ((box.style & 0xF) != MB_OK && !box.answerQueued) return MessageLine(box.text);
  }
  return std::nullopt;
}

void AnswerQuestion(bool answerOk, const std::function<void()>& action, const std::string& why) {
  // Counted before the action runs, so only the boxes the action shows are checked.
  const std::size_t shown = win32::ShownMessageBoxes().size();
  if (answerOk) win32::QueueMessageBoxAnswer(IDOK);
  action();
  // An answer that no question took must not answer a later box.
  win32::ClearQueuedMessageBoxAnswers();
  if (const std::optional<std::string> question = UnansweredQuestion(shown)) {
    throw SettingsRefused(why + ": " + *question);
  }
}

}  // namespace PendrelHost
