/*
 * Runs tasks on one dedicated thread. The constructor starts the thread and waits for its id. Run
 * hands the thread a pointer to a wrapped task under the shared mutex, wakes it, and dispatches
 * sent messages until the task marks itself done. The destructor sets the ending flag, wakes the
 * thread and joins it.
 */
#include "host/cli/view_thread.h"

#include <exception>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/win32/message_queue.h"

namespace PendrelHost {

struct ViewThread::State {
  std::mutex mutex;
  const std::function<void()>* task = nullptr;  // the caller's, until it has run
  bool ending = false;
  DWORD threadId = 0;
  std::thread thread;

  // Waits for tasks, dispatching the messages sent to the thread meanwhile, until told to end.
  void Serve() {
    for (;;) {
      win32::WaitDispatchingSentMessages(
          [this] {
            std::lock_guard lock(mutex);
            return ending || task != nullptr;
          },
          INFINITE);
      const std::function<void()>* next = nullptr;
      {
        std::lock_guard lock(mutex);
        // A task handed in before the end was asked for still runs; the thread returns only once
        // no task is pending.
        if (!task && ending) return;
        next = std::exchange(task, nullptr);
      }
      (*next)();
    }
  }
};

ViewThread::ViewThread() : m_state(std::make_shared<State>()) {
  std::promise<DWORD> started;
  std::future<DWORD> id = started.get_future();
  // The thread shares the state through its own shared pointer; `started` is borrowed only until
  // id.get() below returns.
  m_state->thread = std::thread([state = m_state, &started] {
    // The thread's message queue exists before anyone can send to it.
    MSG ignored;
    PeekMessageW(&ignored, nullptr, 0, 0, PM_NOREMOVE);
    started.set_value(GetCurrentThreadId());
    state->Serve();
  });
  m_state->threadId = id.get();
}

ViewThread::~ViewThread() {
  {
    std::lock_guard lock(m_state->mutex);
    m_state->ending = true;
  }
  win32::WakeThread(m_state->threadId);
  m_state->thread.join();
}

void ViewThread::Run(const std::function<void()>& task) {
  const DWORD caller = GetCurrentThreadId();
  std::exception_ptr failure;
  bool done = false;
  const std::function<void()> wrapped = [&] {
    try {
      task();
    } catch (...) {
      // Caught here so the failure reaches the caller through Run's rethrow instead of escaping
      // the thread, which would end the program.
      failure = std::current_exception();
    }
    {
      std::lock_guard lock(m_state->mutex);
      done = true;
    }
    win32::WakeThread(caller);
  };
  {
    std::lock_guard lock(m_state->mutex);
    // The task lives on the caller's stack, which stays valid because Run waits for done before
    // returning.
    m_state->task = &wrapped;
  }
  win32::WakeThread(m_state->threadId);
  win32::WaitDispatchingSentMessages(
      [&] {
        std::lock_guard lock(m_state->mutex);
        return done;
      },
      INFINITE);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace PendrelHost
