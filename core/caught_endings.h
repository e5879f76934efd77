// What a process undoes when a signal ends it: a temporary folder it made, a child process that
// writes into one. The signals that end a process and that it can catch (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) are caught once the first action is registered; one the process was started to
// ignore stays ignored. The first such signal runs every action registered at that moment,
// newest first, on a thread kept for it (a signal handler may do almost nothing), and then ends
// the process by that signal, as it would have ended without them. A kill that cannot be caught
// leaves the work to whoever finds it later (temporary_folders.h). An action is registered by
// the owner of what it undoes, for as long as it owns it; it must not wait for the thread that
// lets it go.
#pragma once

#include <cstdint>
#include <functional>

namespace Quor {

class CaughtEndingAction {
 public:
  explicit CaughtEndingAction(std::function<void()> action);
  // Once the actions have begun to run the process is ending: this waits for it.
  ~CaughtEndingAction();
  CaughtEndingAction(const CaughtEndingAction&) = delete;
  CaughtEndingAction& operator=(const CaughtEndingAction&) = delete;

 private:
  uint64_t m_id;
};

}  // namespace Quor
