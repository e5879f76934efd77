#include "platform/win32/message_box.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>

namespace {

std::mutex& BoxMutex() {
  static std::mutex mutex;
  return mutex;
}

// Who may take a queued answer. One queued for a dialog (QueueModalDialogAnswer) is no box's: a
// notice box that pops up first must not take what a script typed for the dialog; one queued
// for a box only (a script's answer line) is no dialog's.
enum class Taker { kEither, kDialogOnly, kBoxOnly };

struct QueuedAnswer {
  win32::ModalDialogAnswer answer;
  Taker taker;
};

std::deque<QueuedAnswer>& QueuedAnswers() {
  static std::deque<QueuedAnswer> answers;
  return answers;
}

std::vector<win32::ShownMessageBox>& Shown() {
  static std::vector<win32::ShownMessageBox> shown;
  return shown;
}

std::vector<win32::ShownDialog>& Dialogs() {
  static std::vector<win32::ShownDialog> dialogs;
  return dialogs;
}

int UnattendedAnswer(UINT style) {
  switch (style & 0xF) {
    case MB_OK:
      return IDOK;
    case MB_YESNO:
      return IDNO;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return IDCANCEL;
  }
}

// The next queued answer, or nothing when none is queued (for a box, none but a dialog's). A
// dialog takes the first answer queued for a dialog before one queued for a box, so that a box
// the dialog's OK brings up still finds its answer. The caller holds the lock.
std::optional<win32::ModalDialogAnswer> NextAnswer(bool forBox) {
  auto& queue = QueuedAnswers();
  auto next = queue.begin();
  if (!forBox) {
    next = std::find_if(queue.begin(), queue.end(),
                        [](const QueuedAnswer& queued) { return queued.taker == Taker::kDialogOnly; });
    if (next == queue.end()) {
      next = std::find_if(queue.begin(), queue.end(),
                          [](const QueuedAnswer& queued) { return queued.taker == Taker::kEither; });
    }
  }
  if (next == queue.end() || (forBox && next->taker == Taker::kDialogOnly)) return std::nullopt;
  win32::ModalDialogAnswer answer = std::move(next->answer);
  queue.erase(next);
  return answer;
}

}  // namespace

int MessageBoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style, WORD) {
  std::lock_guard lock(BoxMutex());
  const std::optional<win32::ModalDialogAnswer> queued = NextAnswer(true);
  const int answer = queued ? queued->answer : UnattendedAnswer(style);
  Shown().push_back(
      {text ? text : u"", caption ? caption : u"", style, answer, owner, queued.has_value()});
  return answer;
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style) {
  return MessageBoxExW(owner, text, caption, style, 0);
}

namespace win32 {

void QueueMessageBoxAnswer(int answer) {
  std::lock_guard lock(BoxMutex());
  QueuedAnswers().push_back({{answer, {}}, Taker::kEither});
}

void QueueBoxOnlyAnswer(int answer) {
  std::lock_guard lock(BoxMutex());
  QueuedAnswers().push_back({{answer, {}}, Taker::kBoxOnly});
}

std::size_t QueuedBoxOnlyAnswerCount() {
  std::lock_guard lock(BoxMutex());
  return std::size_t(std::count_if(QueuedAnswers().begin(), QueuedAnswers().end(),
                                   [](const QueuedAnswer& queued) {
                                     return queued.taker == Taker::kBoxOnly;
                                   }));
}

void QueueModalDialogAnswer(int answer, std::vector<std::u16string> lines) {
  std::lock_guard lock(BoxMutex());
  QueuedAnswers().push_back({{answer, std::move(lines)}, Taker::kDialogOnly});
}

std::vector<ShownMessageBox> ShownMessageBoxes() {
  std::lock_guard lock(BoxMutex());
  return Shown();
}

void ClearShownMessageBoxes() {
  std::lock_guard lock(BoxMutex());
  Shown().clear();
  Dialogs().clear();
}

int AnswerModalDialog(const std::u16string& name) {
  return AnswerModalDialogWithLines(name).answer;
}

ModalDialogAnswer AnswerModalDialogWithLines(const std::u16string& name) {
  std::lock_guard lock(BoxMutex());
  ModalDialogAnswer answer = NextAnswer(false).value_or(ModalDialogAnswer{IDCANCEL, {}});
  Dialogs().push_back({name, answer.answer, {}});
  return answer;
}

void RefuseModalDialogAnswer(const std::u16string& reason) {
  std::size_t last = 0;
  {
    std::lock_guard lock(BoxMutex());
    if (Dialogs().empty()) return;
    last = Dialogs().size() - 1;
  }
  RefuseModalDialogRun(last, reason);
}

void RefuseModalDialogRun(std::size_t index, const std::u16string& reason) {
  std::lock_guard lock(BoxMutex());
  if (index >= Dialogs().size()) return;
  Dialogs()[index].answer = IDCANCEL;
  Dialogs()[index].refusal = reason;
}

std::vector<ShownDialog> ShownDialogs() {
  std::lock_guard lock(BoxMutex());
  return Dialogs();
}

void ClearQueuedMessageBoxAnswers() {
  std::lock_guard lock(BoxMutex());
  QueuedAnswers().clear();
}

void ClearQueuedDialogAnswers() {
  std::lock_guard lock(BoxMutex());
  std::erase_if(QueuedAnswers(),
                [](const QueuedAnswer& queued) { return queued.taker == Taker::kDialogOnly; });
}

}  // namespace win32
