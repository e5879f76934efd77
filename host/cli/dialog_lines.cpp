/*
 * Gathers a script's dialog block line by line. "dialog MENU" opens it, type, choose, click and
 * preview lines answer the dialog on top of a stack, and ok or cancel closes the top one. A click
 * on a button ending in "..." opens a nested dialog. When the outermost dialog closes, the menu
 * item is fired with every collected answer queued in the order the dialogs were opened, and
 * Finish reports a block still open at the script's end.
 */
#include "host/cli/dialog_lines.h"

#include <sstream>
#include <stdexcept>

#include "host/cli/analysis_session.h"
#include "host/cli/dialog_answer.h"
#include "host/cli/line_words.h"
#include "platform/win32/message_box.h"

namespace PendrelHost {

namespace {

// Returns the first word separated by whitespace, or an empty string for a blank line.
std::string FirstWord(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  return word;
}

}  // namespace

bool ScriptedDialog::TakeLine(AnalysisSession& session, const std::string& line, int number) {
  const std::string verb = FirstWord(line);
  const bool action = verb == "type" || verb == "choose" || verb == "click" || verb == "preview";
  const bool end = verb == "ok" || verb == "cancel";
  if (m_open.empty()) {
    // Outside a dialog, a click is one on a point of a plot view (plot_edit_lines.h).
    if (verb == "click") return false;
    if (action || end) throw std::invalid_argument(verb + " needs a dialog: open one with dialog MENU");
    if (verb != "dialog") return false;
    const std::string menu = Trimmed(Trimmed(line).substr(verb.size()));
    if (menu.empty()) throw std::invalid_argument("expected: dialog MENU");
    m_menu = Wide(menu);
    // Each dialog starts as cancelled with no lines, and only its own ok or cancel line changes
    // that. The line number is kept for error messages.
    m_dialogs = {Answered{number, IDCANCEL, {}}};
    m_open = {0};
    return true;
  }
  if (action) {
    const std::string what = Trimmed(Trimmed(line).substr(verb.size()));
    if (what.empty()) throw std::invalid_argument(verb + " needs what to act on");
    // The whole trimmed line, verb included, is stored as the answer.
    m_dialogs[m_open.back()].lines.push_back(Wide(Trimmed(line)));
    // For example, "click Settings..." is recorded in the current dialog and then opens a nested
    // one, so the lines that follow answer the nested dialog.
    if (verb == "click" && what.ends_with("...")) {
      m_dialogs.push_back(Answered{number, IDCANCEL, {}});
      m_open.push_back(m_dialogs.size() - 1);
    }
    return true;
  }
  if (!end) {
    throw std::invalid_argument("the dialog opened on line " +
                                std::to_string(m_dialogs[m_open.back()].openedAt) +
                                " is open: expected type, choose, click, ok or cancel");
  }
  m_dialogs[m_open.back()].answer = verb == "ok" ? IDOK : IDCANCEL;
  m_open.pop_back();
  // Closing an inner dialog does not fire anything; only closing the outermost one does.
  if (!m_open.empty()) return true;
  std::vector<win32::ModalDialogAnswer> answers;
  // The answers are queued in the order the dialogs were opened.
  for (Answered& dialog : m_dialogs) answers.push_back({dialog.answer, std::move(dialog.lines)});
  m_dialogs.clear();
  // The menu text is moved out and cleared before firing, so the object is ready for a new block
  // even if AnswerNextDialogs throws.
  const std::u16string menu = std::move(m_menu);
  m_menu.clear();
  AnswerNextDialogs(answers, [&] { session.FireMenu(menu); }, "the menu item showed no dialog");
  return true;
}

void ScriptedDialog::Finish() const {
  if (!m_open.empty()) {
    throw std::invalid_argument("the dialog opened on line " +
                                std::to_string(m_dialogs[m_open.back()].openedAt) +
                                " was not ended with ok or cancel");
  }
}

}  // namespace PendrelHost
