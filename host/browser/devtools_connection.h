// The one browser process of the host process and the debugging pipe to it. The process starts
// on first use, which waits (up to 90 s) until it answers; when it has died, the next use starts
// a new one. A pipe I/O thread reads the
// process's messages and only routes them: answers to the waiting caller, events to the listener
// of their session (which must not block). The process is killed, with every process it started,
// when the connection goes or the host process ends, and its profile folder removed, also when
// a signal that the process can catch ends it (core/temporary_folders.h).
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/temporary_folders.h"
#include "host/browser/answer_proxy.h"
#include "platform/win32/types.h"

namespace PendrelBrowser {

// The answer to one command: the result, or the protocol's error text, or why none came.
struct DevtoolsAnswer {
  bool ok = false;
  std::string error;
  // The caller's own: it may take the parts it keeps out of it.
  std::shared_ptr<nlohmann::json> result;
};

class DevtoolsConnection {
 public:
  // Called with a message of its own, which it may take parts out of.
  using EventListener = std::function<void(nlohmann::json& message)>;

  // The connection of this process, started when there is none or the last one has died; null
  // with `error` set when no browser can be started.
  static std::shared_ptr<DevtoolsConnection> Shared(std::string* error);
  // The process id of the shared connection's browser, 0 when none runs.
  static int SharedProcessId();

  ~DevtoolsConnection();
  DevtoolsConnection(const DevtoolsConnection&) = delete;
  DevtoolsConnection& operator=(const DevtoolsConnection&) = delete;

  bool Alive() const { return m_alive; }
  // Keeps a call's answer for the page to fetch through the browser's proxy: its ticket.
  std::string HoldAnswer(std::string answer) { return m_proxy->Hold(std::move(answer)); }
  int ProcessId() const { return m_pid; }

  // Sends a command and returns its id without waiting; 0 when the connection is gone. Its
  // answer is kept for Await unless `awaited` is false.
  int Send(const std::string& method, const nlohmann::json& params, const std::string& session,
           bool awaited = true);
  // Sends a command whose answer goes to `then`, called once: on the pipe thread (where it must
  // not block) when the answer comes, or with why none will, on whichever thread learns it first.
  using AnswerHandler = std::function<void(DevtoolsAnswer answer)>;
  void SendThen(const std::string& method, const nlohmann::json& params, const std::string& session,
                AnswerHandler then);
  // Sends a command and waits for its answer, dispatching sent messages meanwhile.
  DevtoolsAnswer Call(const std::string& method, const nlohmann::json& params,
                      const std::string& session, DWORD timeoutMs);
  // Waits for the answer of a command sent before; forgets it either way.
  DevtoolsAnswer Await(int id, DWORD timeoutMs);
  // Waits until the answer of one of the commands has come, dispatching sent messages meanwhile,
  // and gives its id, still to be taken with Await; one of them (Await then tells why) when the
  // browser process ends first, 0 when the timeout passes.
  int AwaitFirst(const std::vector<int>& ids, DWORD timeoutMs);
  // Drops the answer of a command sent before, come or not, without waiting.
  void Forget(int id);

  // The browser context of the pages of renderer group `group`: "" (the browser's own) for group
  // 0, and for any other one made on first use and kept while the browser runs. The browser never
  // puts pages of two contexts in one renderer. "" too when it cannot make one: the pages are then
  // in group 0, which only costs speed.
  std::string GroupContext(int group, DWORD timeoutMs);

  void Listen(const std::string& session, EventListener listener);
  void StopListening(const std::string& session);

 private:
  struct Pending;
  DevtoolsConnection() = default;
  bool Start(std::string* error);
  void ReadLoop(int readFd);
  // Sends a command with `pending` (or none) kept for its answer: its id, 0 when it could not.
  int SendCommand(const std::string& method, const nlohmann::json& params,
                  const std::string& session, std::shared_ptr<Pending> pending);
  void Route(std::string_view text);
  void Fail();
  void KillProcess();
  // Whether the browser process has ended (reaped here, with the rest of its group killed).
  bool ProcessEnded();

  std::atomic<bool> m_alive{false};
  std::atomic<int> m_pid{0};
  int m_writeFd = -1;
  std::unique_ptr<Quor::TemporaryFolder> m_profile;  // the browser's, as long as it may run
  std::unique_ptr<AnswerProxy> m_proxy;
  std::thread m_reader;
  std::mutex m_writeMutex;
  std::mutex m_mutex;
  int m_nextId = 1;
  std::map<int, std::shared_ptr<Pending>> m_pending;
  std::map<std::string, std::shared_ptr<EventListener>> m_listeners;
  std::mutex m_groupMutex;  // held while a group's context is made: its other pages wait for it
  std::map<int, std::string> m_groupContexts;
};

}  // namespace PendrelBrowser
