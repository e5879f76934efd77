/*
 * Emulates per-thread Win32 message queues, all guarded by one table mutex. Posting appends to the
 * target thread's ThreadQueue and notifies its condition variable. GetMessageW and PeekMessageW
 * first run the cross-thread sends waiting in the inbox, then take a posted message, the quit
 * request, paint or a timer, in that order. A send to another thread's window queues a shared
 * SentCall on the receiver's inbox and waits on the sender's own wake, running sends addressed to
 * the sender meanwhile. The `handling` stack holds the calls being run, so ReplyMessage and
 * SenderThreadOfCurrentMessage act on the innermost one.
 */
#include "platform/win32/message_queue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/win32/clock.h"
#include "platform/win32/hresult.h"
#include "platform/win32/last_error.h"
#include "platform/win32/window_table.h"

using win32::detail::CallProcedure;
using win32::detail::ClockMilliseconds;
using win32::detail::CurrentQueueLocked;
using win32::detail::FindWindowLocked;
using win32::detail::QueueOfThreadLocked;
using win32::detail::SentCall;
using win32::detail::TableMutex;
using win32::detail::ThreadQueue;
using win32::detail::Window;
using Lock = std::unique_lock<std::mutex>;

namespace {

// Filter value that matches only messages with no window, that is thread messages.
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(-1);
// Each send reads this when it sets its deadline; it is atomic because SetSendTimeout swaps it
// without taking the table lock.
std::atomic<DWORD> sendTimeoutMs{30'000};
constexpr int kSpinMicroseconds = 50;
// One process-wide counter, so windowless timers on different threads get distinct ids.
std::atomic<UINT_PTR> nextThreadTimerId{0x7FFF0000};

// A 0..0 range means no filter; otherwise both ends are inclusive, so (WM_TIMER, WM_TIMER) matches
// WM_TIMER alone.
bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

// A null filter matches every candidate, including thread messages with a null window; (HWND)-1
// matches null windows only.
bool WindowMatches(HWND candidate, HWND filter) {
  if (filter == kThreadMessagesOnly) return candidate == nullptr;
  return !filter || candidate == filter;
}

// Runs one message that another thread sent to the calling thread; the lock is released while the
// window procedure runs.
void DispatchOneSent(Lock& lock, ThreadQueue& queue) {
  // The shared_ptr is copied before the pop, so the call stays alive while the procedure runs; the
  // sender holds it too.
  std::shared_ptr<SentCall> call = queue.inbox.front();
  queue.inbox.pop_front();
  Window* window = FindWindowLocked(call->window);
  // The window went away after the send was queued: the call is marked failed and done, so the
  // sender returns 0 with ERROR_INVALID_WINDOW_HANDLE.
  if (!window) {
    call->failed = call->done = true;
    call->senderWake->notify_all();
    return;
  }
  // Once started is set, the sender no longer abandons the call at its deadline, because the
  // procedure may be reading the call's arguments.
  call->started = true;
  // Pushed so that ReplyMessage and SenderThreadOfCurrentMessage, called from inside the
  // procedure, find this call; sends dispatched inside the procedure push above it.
  queue.handling.push_back(call);
  // The lock is dropped so the procedure can post, send or take the lock itself; the queue may
  // change meanwhile.
  lock.unlock();
  const LRESULT result = CallProcedure(call->window, call->message, call->wParam, call->lParam);
  lock.lock();
  queue.handling.pop_back();
  // done is already set when the procedure called ReplyMessage: that earlier result stands and the
  // return value is dropped.
  if (!call->done) {
    call->result = result;
    call->done = true;
    // A sender that abandoned the call has already returned, so it is not notified.
    if (!call->abandoned) call->senderWake->notify_all();
  }
}

// Loops until the inbox is empty, because new sends can arrive while a procedure runs with the
// lock released.
void DispatchAllSent(Lock& lock, ThreadQueue& queue) {
  while (!queue.inbox.empty()) DispatchOneSent(lock, queue);
}

// The next due timer matching the filters, or timers.end().
std::vector<win32::detail::Timer>::iterator DueTimer(ThreadQueue& queue, HWND filter, UINT first,
                                                      UINT last, ULONGLONG now) {
  // A range that leaves out WM_TIMER yields no timer at all.
  if (!InRange(WM_TIMER, first, last)) return queue.timers.end();
  // This is the first match in insertion order, not the earliest due. A timer with a null window
  // matches only a null filter or the thread-only filter.
  return std::find_if(queue.timers.begin(), queue.timers.end(), [&](const auto& timer) {
    return timer.dueMs <= now && WindowMatches(timer.window, filter);
  });
}

// Takes the next message by the retrieval order (posted, quit, paint, timers); sent messages
// have been dispatched before.
bool TakeMessageLocked(ThreadQueue& queue, MSG* message, HWND filter, UINT first, UINT last,
                       bool remove) {
  // Posted messages are searched in arrival order, so a filter can take a later message and leave
  // earlier ones in place.
  auto posted = std::find_if(queue.posted.begin(), queue.posted.end(), [&](const MSG& m) {
    return WindowMatches(m.hwnd, filter) && InRange(m.message, first, last);
  });
  if (posted != queue.posted.end()) {
    *message = *posted;
    if (remove) queue.posted.erase(posted);
    return true;
  }
  // Quit is a flag rather than a queued message. It comes with a null window, after every matching
  // posted message, and several PostQuitMessage calls give one WM_QUIT carrying the last code.
  if (queue.quitRequested && InRange(WM_QUIT, first, last)) {
    *message = {nullptr, WM_QUIT, WPARAM(queue.quitCode), 0, DWORD(ClockMilliseconds()), {}};
    if (remove) queue.quitRequested = false;
    return true;
  }
  // Paint is made up for any window of this thread that has needsPaint set. Nothing here clears
  // the flag, so it stays available while the flag is set.
  if (InRange(WM_PAINT, first, last) && filter != kThreadMessagesOnly) {
    for (Window* window : win32::detail::AllWindowsLocked()) {
      if (window->threadId != queue.threadId || !window->needsPaint) continue;
      if (filter && window->handle != filter) continue;
      *message = {window->handle, WM_PAINT, 0, 0, DWORD(ClockMilliseconds()), {}};
      return true;
    }
  }
  const ULONGLONG now = ClockMilliseconds();
  auto timer = DueTimer(queue, filter, first, last, now);
  // wParam carries the timer id and lParam the callback, which DispatchMessageW calls in place of
  // the window procedure.
  if (timer != queue.timers.end()) {
    *message = {timer->window, WM_TIMER, timer->id, reinterpret_cast<LPARAM>(timer->procedure),
                DWORD(now), {}};
    // Periods that passed unread are not made up: the next one counts from now.
    if (remove) timer->dueMs = now + timer->elapseMs;
    return true;
  }
  return false;
}

// Milliseconds until the next timer is due on the process clock, or -1 without timers.
long long UntilNextTimer(const ThreadQueue& queue) {
  if (queue.timers.empty()) return -1;
  // The smallest due time over all timers, whatever their window. For example, due times 1500 and
  // 1200 at now 1000 give 200, and an overdue timer gives 0.
  ULONGLONG due = queue.timers.front().dueMs;
  for (const auto& timer : queue.timers) due = std::min(due, timer.dueMs);
  const ULONGLONG now = ClockMilliseconds();
  return due > now ? (long long)(due - now) : 0;
}

}  // namespace

// Each turn runs inbound sends first, then tries to take a message. It returns FALSE only for
// WM_QUIT, and that message is still stored and removed.
BOOL GetMessageW(MSG* message, HWND window, UINT first, UINT last) {
  Lock lock(TableMutex());
  ThreadQueue& queue = CurrentQueueLocked();
  for (;;) {
    DispatchAllSent(lock, queue);
    if (TakeMessageLocked(queue, message, window, first, last, true)) {
      // Recorded for GetMessageTime.
      queue.lastMessageTime = message->time;
      return message->message != WM_QUIT;
    }
    const long long untilTimer = UntilNextTimer(queue);
    if (untilTimer < 0) {
      // With no timer nothing here ends the wait: only a post, a quit request, a send, a new timer
      // or WakeThread notifies this queue.
      queue.wake.wait(lock);
    } else if (untilTimer > 0) {
      // Waiting for a timer is a pause: a manual clock moves to it at once.
      if (!win32::CurrentClock()->AdvanceForPause(ULONGLONG(untilTimer) * 1'000'000))
        queue.wake.wait_for(lock, std::chrono::milliseconds(untilTimer));
    }
  }
}

// Inbound sends are dispatched even with PM_NOREMOVE; only the PM_REMOVE bit decides whether the
// taken message leaves the queue.
BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT removal) {
  Lock lock(TableMutex());
  ThreadQueue& queue = CurrentQueueLocked();
  DispatchAllSent(lock, queue);
  if (!TakeMessageLocked(queue, message, window, first, last, removal & PM_REMOVE)) return FALSE;
  queue.lastMessageTime = message->time;
  return TRUE;
}

// A timer message with a callback in lParam goes to that callback with the message time and skips
// the window procedure. Any other message with a null window (a thread message) is not dispatched.
LRESULT DispatchMessageW(const MSG* message) {
  if (!message) return 0;
  if (message->message == WM_TIMER && message->lParam) {
    reinterpret_cast<TIMERPROC>(message->lParam)(message->hwnd, WM_TIMER, message->wParam,
                                                  message->time);
    return 0;
  }
  if (!message->hwnd) return 0;
  return CallProcedure(message->hwnd, message->message, message->wParam, message->lParam);
}

// Produces no character messages; it only reports whether the message was a key-down.
BOOL TranslateMessage(const MSG* message) {
  return message && (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN);
}

namespace {

// Callers hold the table lock. The notify wakes a GetMessageW or a wait on the receiving thread.
BOOL PostToQueueLocked(ThreadQueue& queue, const MSG& message) {
  queue.posted.push_back(message);
  queue.wake.notify_all();
  return TRUE;
}

}  // namespace

BOOL PostMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard lock(TableMutex());
  // A null window posts to the calling thread as a thread message.
  if (!handle) return PostToQueueLocked(CurrentQueueLocked(), {nullptr, message, wParam, lParam, 0, {}});
  Window* window = FindWindowLocked(handle);
  // A window whose thread has no queue makes the post fail as a missing window would.
  ThreadQueue* queue = window ? QueueOfThreadLocked(window->threadId) : nullptr;
  if (!queue) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return PostToQueueLocked(*queue, {handle, message, wParam, lParam,
                                    DWORD(ClockMilliseconds()), {}});
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard lock(TableMutex());
  ThreadQueue* queue = QueueOfThreadLocked(threadId);
  if (!queue) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return PostToQueueLocked(*queue, {nullptr, message, wParam, lParam,
                                    DWORD(ClockMilliseconds()), {}});
}

// Sets a flag rather than queueing WM_QUIT, so retrieval returns the quit only after the posted
// messages that match.
void PostQuitMessage(int exitCode) {
  std::lock_guard lock(TableMutex());
  ThreadQueue& queue = CurrentQueueLocked();
  queue.quitRequested = true;
  queue.quitCode = exitCode;
  queue.wake.notify_all();
}

// A send to a window of the caller's own thread calls the procedure directly, with nothing queued;
// a send to another thread queues a SentCall and waits in the loop below.
LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Lock lock(TableMutex());
  Window* window = FindWindowLocked(handle);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const DWORD self = GetCurrentThreadId();
  if (window->threadId == self) {
    // Unlocked because the procedure may itself post or send.
    lock.unlock();
    return CallProcedure(handle, message, wParam, lParam);
  }
  ThreadQueue* target = QueueOfThreadLocked(window->threadId);
  // A queue that is not alive belongs to a thread that has ended, so the call would never run.
  if (!target || !target->alive) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const DWORD targetThread = window->threadId;
  ThreadQueue& mine = CurrentQueueLocked();
  auto call = std::make_shared<SentCall>();
  call->window = handle;
  call->message = message;
  call->wParam = wParam;
  call->lParam = lParam;
  call->senderThread = self;
  // The receiver notifies the sender's own queue wake, so the same wait also wakes for sends
  // addressed to the sender.
  call->senderWake = &mine.wake;
  target->inbox.push_back(call);
  target->wake.notify_all();
  // The deadline is on steady real time, not the process clock, so a manual clock does not end the
  // wait.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(sendTimeoutMs.load());
  while (!call->done) {
    // Running sends addressed to this thread while waiting is what lets two threads that send to
    // each other both finish.
    if (!mine.inbox.empty()) {
      DispatchOneSent(lock, mine);
      continue;
    }
    // Most answers come within microseconds: a short spin saves the sender a sleep and a wake.
    lock.unlock();
    const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(kSpinMicroseconds);
    while (!call->done && std::chrono::steady_clock::now() < spinUntil) std::this_thread::yield();
    lock.lock();
    if (call->done) break;
    if (!mine.inbox.empty()) {
      DispatchOneSent(lock, mine);
      continue;
    }
    if (call->started && std::chrono::steady_clock::now() >= deadline) {
      // Past the deadline, but the receiver is already running the call: abandoning it now
      // would let the receiver write into the sender's freed memory.
      mine.wake.wait(lock);
      continue;
    }
    // The sender gives up only while the receiver has not taken the call. The call is then flagged
    // and removed from the receiver's inbox, when that thread still has a queue, so it never runs.
    if (mine.wake.wait_until(lock, deadline) == std::cv_status::timeout && !call->done &&
        !call->started) {
      call->abandoned = true;
      if (ThreadQueue* stillThere = QueueOfThreadLocked(targetThread))
        std::erase(stillThere->inbox, call);
      SetLastError(ERROR_TIMEOUT);
      return 0;
    }
  }
  // The receiver sets failed when the window was gone by the time it took the call.
  if (call->failed) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return call->result;
}

BOOL InSendMessage() { return win32::SenderThreadOfCurrentMessage() != 0; }

// Answers the innermost call being handled, so the sender can go on while the procedure keeps
// running. Returns FALSE when no cross-thread call is in progress or it was already answered.
BOOL ReplyMessage(LRESULT result) {
  std::lock_guard lock(TableMutex());
  ThreadQueue& queue = CurrentQueueLocked();
  if (queue.handling.empty()) return FALSE;
  auto& call = queue.handling.back();
  if (call->done) return FALSE;
  call->result = result;
  call->done = true;
  if (!call->abandoned) call->senderWake->notify_all();
  return TRUE;
}

DWORD GetMessageTime() {
  std::lock_guard lock(TableMutex());
  return CurrentQueueLocked().lastMessageTime;
}

// Only posted messages are checked: key messages WM_KEYDOWN..WM_SYSKEYUP and mouse messages
// WM_MOUSEMOVE..WM_MOUSEWHEEL.
BOOL GetInputState() {
  std::lock_guard lock(TableMutex());
  ThreadQueue& queue = CurrentQueueLocked();
  return std::any_of(queue.posted.begin(), queue.posted.end(), [](const MSG& m) {
    return (m.message >= WM_KEYDOWN && m.message <= WM_SYSKEYUP) ||
           (m.message >= WM_MOUSEMOVE && m.message <= WM_MOUSEWHEEL);
  });
}

// A window timer must belong to the calling thread, because the timer is kept on the caller's
// queue. A windowless timer ignores the id it is given.
UINT_PTR SetTimer(HWND handle, UINT_PTR id, UINT elapseMs, TIMERPROC procedure) {
  std::lock_guard lock(TableMutex());
  if (handle) {
    Window* window = FindWindowLocked(handle);
    if (!window || window->threadId != GetCurrentThreadId()) {
      SetLastError(window ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
  } else {
    id = nextThreadTimerId++;
  }
  ThreadQueue& queue = CurrentQueueLocked();
  // The shortest period is 10 ms, as a zero period would make a timer that is always due.
  elapseMs = std::max<UINT>(elapseMs, 10);
  const ULONGLONG due = ClockMilliseconds() + elapseMs;
  // Setting an existing (window, id) pair restarts that timer with the new period and procedure
  // instead of adding a second one.
  for (auto& timer : queue.timers)
    if (timer.window == handle && timer.id == id) {
      timer = {handle, id, elapseMs, due, procedure};
      // A window timer returns 1, not its id; a windowless timer returns its new id, which
      // KillTimer needs together with a null window.
      return handle ? 1 : id;
    }
  queue.timers.push_back({handle, id, elapseMs, due, procedure});
  queue.wake.notify_all();
  return handle ? 1 : id;
}

// Only the caller's queue is searched, so a timer set on another thread is not found.
BOOL KillTimer(HWND handle, UINT_PTR id) {
  std::lock_guard lock(TableMutex());
  ThreadQueue& queue = CurrentQueueLocked();
  const auto removed = std::erase_if(queue.timers, [&](const auto& timer) {
    return timer.window == handle && timer.id == id;
  });
  // A WM_TIMER already posted by value is not kept in the queue, so nothing else to drop.
  return removed ? TRUE : FALSE;
}

void Sleep(DWORD milliseconds) { win32::Pause(milliseconds); }

namespace win32 {

// Reads the innermost call, so a send dispatched inside a procedure reports its own sender.
DWORD SenderThreadOfCurrentMessage() {
  std::lock_guard lock(TableMutex());
  ThreadQueue& queue = CurrentQueueLocked();
  return queue.handling.empty() ? 0 : queue.handling.back()->senderThread;
}

// Only sends that start afterwards use the new value; a send already waiting keeps its deadline.
DWORD SetSendTimeout(DWORD milliseconds) { return sendTimeoutMs.exchange(milliseconds); }

// ready is called with no lock held at the start of each turn, so it may use the table itself.
bool WaitDispatchingSentMessages(const std::function<bool()>& ready, DWORD timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (ready()) return true;
    Lock lock(TableMutex());
    ThreadQueue& queue = CurrentQueueLocked();
    if (!queue.inbox.empty()) {
      DispatchAllSent(lock, queue);
      continue;
    }
    const auto now = std::chrono::steady_clock::now();
    if (timeoutMs != INFINITE && now >= deadline) {
      lock.unlock();
      // ready gets one last check after the deadline, so a state reached during the final slice
      // still counts.
      return ready();
    }
    // Woken by a send, by WakeThread, or after a short slice in case the waited-for state
    // changed without a wake.
    auto until = now + std::chrono::milliseconds(1);
    if (timeoutMs != INFINITE) until = std::min(until, deadline);
    queue.wake.wait_until(lock, until);
  }
}

void WakeThread(DWORD threadId) {
  std::lock_guard lock(TableMutex());
  if (ThreadQueue* queue = QueueOfThreadLocked(threadId)) queue->wake.notify_all();
}

// On a manual clock the pause advances the clock and returns at once; otherwise it sleeps on real
// time. Milliseconds are scaled by a million, so 250 becomes 250,000,000.
void Pause(DWORD milliseconds) {
  if (CurrentClock()->AdvanceForPause(ULONGLONG(milliseconds) * 1'000'000)) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace win32
