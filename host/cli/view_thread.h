// A user interface thread of the host's own, on which views can live beside those of the main
// thread: a view's window, its plot window and the notifier through which its page's calls
// reach it belong to the thread that made them, so the work those calls bring (drawing a plot's
// image from its SVG) runs there, side by side with the work of views on other threads. Like the
// main thread while the command line waits, it dispatches only the messages other threads send
// it, so that a view behaves on it as on the main thread. Owned by its maker; it must outlive the
// views made on it, and ends when it goes.
#pragma once

#include <functional>
#include <memory>

#include "platform/win32/types.h"

namespace PendrelHost {

class ViewThread {
 public:
  ViewThread();
  // Waits for a task in progress to end, then ends the thread.
  ~ViewThread();
  ViewThread(const ViewThread&) = delete;
  ViewThread& operator=(const ViewThread&) = delete;

  // Runs `task` on the thread and returns once it has ended, rethrowing what it threw. The
  // caller keeps dispatching the messages sent to it meanwhile, so the task may send to the
  // caller's windows.
  void Run(const std::function<void()>& task);

 private:
  struct State;
  std::shared_ptr<State> m_state;
};

}  // namespace PendrelHost
