/*
 * Gathers the pieces of one call under a mutex. Add, on the pipe thread, files each piece under
 * the id before its first colon and wakes the thread registered as the waiter. Take registers the
 * calling thread and waits until the call's pieces have all come or gone() holds, then swaps them
 * out.
 */
#include "host/browser/call_pieces.h"

#include <utility>

#include "platform/win32/message_queue.h"

namespace PendrelBrowser {

void CallPieces::Add(std::string payload) {
  const std::size_t colon = payload.find(':');
  // A payload without a colon has no id, so it is dropped.
  if (colon == std::string::npos) return;
  DWORD waiter;
  {
    std::lock_guard lock(m_mutex);
    if (std::string_view(payload).substr(0, colon) != m_id) {
      m_id.assign(payload, 0, colon);
      // Swapping with an empty vector frees the old pieces' memory, where clear() would keep it.
      std::vector<std::string>().swap(m_texts);
    }
    payload.erase(0, colon + 1);
    m_texts.push_back(std::move(payload));
    waiter = m_waiter;
  }
  if (waiter) win32::WakeThread(waiter);
}

std::optional<std::vector<std::string>> CallPieces::Take(std::string_view id, std::size_t count,
                                                         const std::function<bool()>& gone,
                                                         DWORD timeoutMs) {
  {
    std::lock_guard lock(m_mutex);
    m_waiter = GetCurrentThreadId();
  }
  const auto whole = [&] {
    std::lock_guard lock(m_mutex);
    return m_id == id && m_texts.size() >= count;
  };
  win32::WaitDispatchingSentMessages([&] { return whole() || gone(); }, timeoutMs);
  std::vector<std::string> texts;
  {
    std::lock_guard lock(m_mutex);
    m_waiter = 0;
    if (m_id == id) texts.swap(m_texts);
  }
  // Any count other than `count`, such as after a timeout, gives nothing.
  if (texts.size() != count) return std::nullopt;
  return texts;
}

}  // namespace PendrelBrowser
