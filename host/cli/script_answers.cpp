/*
 * Matches queued answers to message boxes by count: the answers still queued are the newest ones.
 */
#include "host/cli/script_answers.h"

#include <stdexcept>
#include <string>

#include "platform/win32/message_box.h"

namespace PendrelHost {

void PendingAnswers::Update() {
  const std::size_t left = win32::QueuedBoxOnlyAnswerCount();
  // With lines {4, 7, 9} and 1 answer left, 4 and 7 are dropped and 9 is kept.
  if (m_lines.size() > left) m_lines.erase(m_lines.begin(), m_lines.end() - long(left));
}

void PendingAnswers::CheckNoneLeft() const {
  if (m_lines.empty()) return;
  throw std::runtime_error("no message box took the answer of line " +
                           std::to_string(m_lines.front()) +
                           " (answer lines go before the line that shows the box)");
}

}  // namespace PendrelHost
