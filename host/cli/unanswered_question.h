// A question of the module's that nobody answered. Without a queued answer a message box with
// a choice is cancelled, which is safe but silent: a script or a command that did not answer
// the module stops and says what it was asked. Reads the platform's record of shown boxes.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace PendrelHost {

// A message box's text as one line: its line breaks become blanks.
std::string MessageLine(const std::u16string& text);

// The text, as one line, of the first message box shown since the `from`-th that offered a
// choice (more buttons than OK) and took the unattended answer.
std::optional<std::string> UnansweredQuestion(std::size_t from = 0);

// Runs `action` with the module's next question answered OK when `answerOk`, else left
// unanswered; throws SettingsRefused when a question was left unanswered (the module then
// took Cancel, which changes nothing) with `why` and the question.
void AnswerQuestion(bool answerOk, const std::function<void()>& action, const std::string& why);

}  // namespace PendrelHost
