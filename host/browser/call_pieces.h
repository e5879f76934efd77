// The long texts of a call of a script object (its arguments, or the call itself), which the
// page sends ahead of the call's prompt in pieces, each as the payload of a binding: "ID:TEXT". The
// browser hands a text of megabytes over several times faster in pieces of tens of kilobytes than
// whole in one prompt, whose cost grows faster than its length. The pieces come on the pipe thread, possibly after the
// prompt itself; the script thread that answers the prompt waits for them.
//
// A page makes one call at a time, so only the pieces of the last call begun are kept: a piece
// of another call drops those of the one before (which a page sent and then, unable to open
// its prompt, sent whole as a request instead).
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/types.h"

namespace PendrelBrowser {

class CallPieces {
 public:
  // On the pipe thread: one piece as the page sent it, in the order sent.
  void Add(std::string payload);
  // The texts of the `count` pieces of call `id`, in order, once they have come; nothing when
  // they did not come within `timeoutMs` or `gone` says they never will. Let go of either way.
  std::optional<std::vector<std::string>> Take(std::string_view id, std::size_t count,
                                               const std::function<bool()>& gone, DWORD timeoutMs);

 private:
  std::mutex m_mutex;
  std::string m_id;                  // of the call whose pieces are kept
  std::vector<std::string> m_texts;  // its pieces' texts so far, in order
  DWORD m_waiter = 0;                // the thread waiting in Take, woken by each piece
};

}  // namespace PendrelBrowser
