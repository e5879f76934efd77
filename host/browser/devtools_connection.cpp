#include "host/browser/devtools_connection.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <future>
#include <system_error>
#include <vector>
#include <nlohmann/json.hpp>

#include "core/temporary_folders.h"
#include "host/browser/browser_launch.h"
#include "host/browser/devtools_text.h"
#include "platform/win32/message_queue.h"

namespace PendrelBrowser {

using nlohmann::json;

struct DevtoolsConnection::Pending {
  std::atomic<bool> done{false};
  DWORD waiter = 0;
  DevtoolsAnswer answer;
  AnswerHandler then;  // when set, it takes the answer and nobody waits
};

namespace {

struct SharedSlot {
  std::mutex mutex;
  std::shared_ptr<DevtoolsConnection> connection;
};

SharedSlot& TheSlot() {
  // Lives to the end of the process, so the browser is killed when the process ends.
  static SharedSlot slot;
  return slot;
}

// Set on the reader thread when a listener it called let go of the last reference to the
// connection: from there on the thread may touch nothing of it, only end.
thread_local bool readerConnectionGone = false;

constexpr int kPipeBytes = 1 << 20;
// How long a started browser may take to answer its first command.
constexpr DWORD kStartTimeoutMs = 90'000;

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= size_t(written);
  }
  return true;
}

// Runs in the child between fork and exec: only calls that are safe there.
[[noreturn]] void ExecBrowser(const std::vector<char*>& argv, int commandFd, int answerFd) {
  // Dies with the thread that started it (the pipe reader, which lives as long as the browser).
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // Its own process group, so that killing the group ends every process it started.
  setpgid(0, 0);
  // Moved out of the way first, so that neither lands on the other's number or keeps its
  // close-on-exec flag by being duplicated onto itself.
  const int commands = fcntl(commandFd, F_DUPFD, 10);
  const int answers = fcntl(answerFd, F_DUPFD, 10);
  dup2(commands, 3);
  dup2(answers, 4);
  const int devNull = open("/dev/null", O_RDWR);
  if (devNull >= 0) {
    dup2(devNull, 0);
    dup2(devNull, 1);
    dup2(devNull, 2);
  }
  for (int fd = 5; fd < 1024; ++fd) close(fd);
  execv(argv[0], argv.data());
  _exit(127);
}

}  // namespace

std::shared_ptr<DevtoolsConnection> DevtoolsConnection::Shared(std::string* error) {
  SharedSlot& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  if (slot.connection && slot.connection->Alive()) return slot.connection;
  std::shared_ptr<DevtoolsConnection> connection(new DevtoolsConnection);
  if (!connection->Start(error)) return nullptr;
  slot.connection = connection;
  return connection;
}

int DevtoolsConnection::SharedProcessId() {
  SharedSlot& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  return slot.connection && slot.connection->Alive() ? slot.connection->ProcessId() : 0;
}

bool DevtoolsConnection::Start(std::string* error) {
  const std::string binary = BrowserBinary();
  if (binary.empty()) {
    if (error) *error = "no browser found: install chromium-headless-shell or set PENDREL_BROWSER";
    return false;
  }
  // A browser that dies while a command is written must not end the host.
  signal(SIGPIPE, SIG_IGN);
  m_proxy = AnswerProxy::Open();
  if (!m_proxy) {
    if (error) *error = "cannot open a loopback port for the browser's proxy";
    return false;
  }
  // The browser writes into its profile until it is killed: a caught ending kills it first.
  try {
    m_profile = std::make_unique<Quor::TemporaryFolder>("pendrel-browser", [this] { KillProcess(); });
  } catch (const std::system_error& e) {
    if (error) *error = "cannot make the browser's profile folder: " + e.code().message();
    return false;
  }
  int commands[2], answers[2];
  if (pipe2(commands, O_CLOEXEC) != 0) {
    if (error) *error = "cannot make the browser's pipe";
    return false;
  }
  if (pipe2(answers, O_CLOEXEC) != 0) {
    close(commands[0]);
    close(commands[1]);
    if (error) *error = "cannot make the browser's pipe";
    return false;
  }
  // Room for a large message in one write, so that the two processes do not take turns
  // through it a page at a time (the kernel may give less; that only costs speed).
  for (const int fd : {commands[1], answers[0]}) fcntl(fd, F_SETPIPE_SZ, kPipeBytes);
  const std::vector<std::string> line = BrowserCommandLine(binary, m_profile->Path(), m_proxy->Port());
  std::promise<int> started;
  std::future<int> pid = started.get_future();
  // The reader thread starts the process, so that the process dies with the thread that reads it.
  m_reader = std::thread([this, line, commands, answers, &started] {
    std::vector<char*> argv;
    for (const std::string& word : line) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) ExecBrowser(argv, commands[0], answers[1]);
    close(commands[0]);
    close(answers[1]);
    m_pid = child;
    started.set_value(child);
    if (child < 0) {
      close(answers[0]);
      return;
    }
    ReadLoop(answers[0]);
  });
  const int child = pid.get();
  m_writeFd = commands[1];
  if (child <= 0) {
    m_reader.join();
    close(m_writeFd);
    if (error) *error = "cannot start " + binary;
    return false;
  }
  m_alive = true;
  // A loaded machine can take many seconds to start the browser. That wait is paid here, once,
  // so that every later wait for a page, a script or an answer measures the browser's work
  // rather than its start.
  const DevtoolsAnswer ready = Call("Browser.getVersion", json::object(), "", kStartTimeoutMs);
  if (!ready.ok) {
    if (error) *error = binary + " did not answer after its start: " + ready.error;
    KillProcess();
    return false;
  }
  return true;
}

DevtoolsConnection::~DevtoolsConnection() {
  KillProcess();
  // The last page may let go of a dead connection on its reader thread, which then just ends.
  if (m_reader.joinable()) {
    if (m_reader.get_id() == std::this_thread::get_id()) {
      readerConnectionGone = true;
      m_reader.detach();
    } else {
      m_reader.join();
    }
  }
  if (m_writeFd >= 0) close(m_writeFd);
  m_profile.reset();
}

void DevtoolsConnection::KillProcess() {
  const int pid = m_pid.exchange(0);
  if (pid <= 0) return;
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

bool DevtoolsConnection::ProcessEnded() {
  const int pid = m_pid;
  if (pid <= 0) return true;
  if (waitpid(pid, nullptr, WNOHANG) != pid) return false;
  // The processes it started may keep the pipe open: they go with it.
  kill(-pid, SIGKILL);
  m_pid = 0;
  return true;
}

void DevtoolsConnection::ReadLoop(int readFd) {
  std::string buffer;
  std::vector<char> chunk(kPipeBytes);
  for (;;) {
    pollfd readable{readFd, POLLIN, 0};
    if (poll(&readable, 1, 100) == 0) {
      if (ProcessEnded()) break;
      continue;
    }
    const ssize_t got = read(readFd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // Only the new bytes can end a message.
    size_t searchFrom = buffer.size();
    buffer.append(chunk.data(), size_t(got));
    size_t start = 0;
    for (size_t end; (end = buffer.find('\0', searchFrom)) != std::string::npos; start = end + 1) {
      Route(std::string_view(buffer).substr(start, end - start));
      if (readerConnectionGone) {
        close(readFd);
        return;
      }
      searchFrom = end + 1;
    }
    buffer.erase(0, start);
    // A large message (a plot's SVG) leaves the buffer as large; its memory is given back
    // rather than kept for the rest of the run.
    if (buffer.capacity() > kPipeBytes && buffer.size() <= kPipeBytes) buffer.shrink_to_fit();
  }
  close(readFd);
  Fail();
}

void DevtoolsConnection::Route(std::string_view text) {
  // A large message (a plot's SVG) is parsed where it was read and its parts moved on, never
  // copied whole.
  json message = json::parse(text.begin(), text.end(), nullptr, false);
  if (message.is_discarded()) message = json::parse(WellFormedProtocolText(text), nullptr, false);
  if (!message.is_object()) return;
  if (auto id = message.find("id"); id != message.end() && id->is_number_integer()) {
    std::shared_ptr<Pending> pending;
    {
      std::lock_guard lock(m_mutex);
      auto it = m_pending.find(id->get<int>());
      if (it == m_pending.end()) return;
      pending = it->second;
      if (pending->then) m_pending.erase(it);
    }
    if (auto error = message.find("error"); error != message.end()) {
      pending->answer.error = error->value("message", std::string("protocol error"));
    } else {
      pending->answer.ok = true;
      auto result = message.find("result");
      pending->answer.result =
          std::make_shared<json>(result != message.end() ? std::move(*result) : json::object());
    }
    if (pending->then) {
      pending->then(std::move(pending->answer));
      return;
    }
    pending->done = true;
    win32::WakeThread(pending->waiter);
    return;
  }
  const std::string session = message.value("sessionId", std::string());
  std::shared_ptr<EventListener> listener;
  {
    std::lock_guard lock(m_mutex);
    auto it = m_listeners.find(session);
    if (it != m_listeners.end()) listener = it->second;
  }
  if (listener) (*listener)(message);
}

void DevtoolsConnection::Fail() {
  m_alive = false;
  std::map<int, std::shared_ptr<Pending>> pending;
  std::map<std::string, std::shared_ptr<EventListener>> listeners;
  {
    std::lock_guard lock(m_mutex);
    pending = m_pending;
    listeners = m_listeners;
    std::erase_if(m_pending, [](const auto& entry) { return bool(entry.second->then); });
  }
  for (auto& [id, waiting] : pending) {
    if (waiting->then) {
      waiting->then({false, "the browser process is gone", nullptr});
      continue;
    }
    waiting->answer.error = "the browser process is gone";
    waiting->done = true;
    win32::WakeThread(waiting->waiter);
  }
  // Listeners learn of the end through a message of our own.
  for (auto& [session, listener] : listeners) {
    json gone = {{"method", "Pendrel.browserGone"}};
    (*listener)(gone);
  }
}

int DevtoolsConnection::Send(const std::string& method, const json& params,
                             const std::string& session, bool awaited) {
  std::shared_ptr<Pending> pending;
  if (awaited) {
    pending = std::make_shared<Pending>();
    pending->waiter = GetCurrentThreadId();
  }
  return SendCommand(method, params, session, std::move(pending));
}

void DevtoolsConnection::SendThen(const std::string& method, const json& params,
                                  const std::string& session, AnswerHandler then) {
  auto pending = std::make_shared<Pending>();
  pending->then = std::move(then);
  SendCommand(method, params, session, std::move(pending));
}

int DevtoolsConnection::SendCommand(const std::string& method, const json& params,
                                    const std::string& session, std::shared_ptr<Pending> pending) {
  if (!m_alive) {
    if (pending && pending->then) pending->then({false, "the browser process is gone", nullptr});
    return 0;
  }
  json message = {{"method", method}, {"params", params}};
  if (!session.empty()) message["sessionId"] = session;
  int id;
  {
    std::lock_guard lock(m_mutex);
    id = m_nextId++;
    if (pending) m_pending[id] = std::move(pending);
  }
  message["id"] = id;
  const std::string text = message.dump(-1, ' ', false, json::error_handler_t::replace);
  bool written;
  {
    std::lock_guard lock(m_writeMutex);
    written = WriteAll(m_writeFd, text.c_str(), text.size() + 1);
  }
  if (!written) {
    std::shared_ptr<Pending> unsent;
    {
      std::lock_guard pendingLock(m_mutex);
      // Unless the end of the process was told to it already.
      if (auto it = m_pending.find(id); it != m_pending.end()) {
        unsent = std::move(it->second);
        m_pending.erase(it);
      }
    }
    if (unsent && unsent->then) unsent->then({false, "the browser process is gone", nullptr});
    return 0;
  }
  return id;
}

DevtoolsAnswer DevtoolsConnection::Await(int id, DWORD timeoutMs) {
  std::shared_ptr<Pending> pending;
  {
    std::lock_guard lock(m_mutex);
    auto it = m_pending.find(id);
    if (it == m_pending.end()) return {false, "the browser process is gone", nullptr};
    pending = it->second;
    pending->waiter = GetCurrentThreadId();
  }
  const bool answered = win32::WaitDispatchingSentMessages(
      [&] { return pending->done.load() || !m_alive; }, timeoutMs);
  {
    std::lock_guard lock(m_mutex);
    m_pending.erase(id);
  }
  if (pending->done) return pending->answer;
  return {false, answered ? "the browser process is gone" : "no answer in time", nullptr};
}

int DevtoolsConnection::AwaitFirst(const std::vector<int>& ids, DWORD timeoutMs) {
  if (ids.empty()) return 0;
  std::vector<std::pair<int, std::shared_ptr<Pending>>> pendings;
  {
    std::lock_guard lock(m_mutex);
    for (const int id : ids) {
      auto it = m_pending.find(id);
      if (it == m_pending.end()) return id;
      it->second->waiter = GetCurrentThreadId();
      pendings.emplace_back(id, it->second);
    }
  }
  int first = ids.front();
  const bool ended = win32::WaitDispatchingSentMessages(
      [&] {
        for (const auto& [id, pending] : pendings) {
          if (pending->done) {
            first = id;
            return true;
          }
        }
        return !m_alive;
      },
      timeoutMs);
  return ended ? first : 0;
}

void DevtoolsConnection::Forget(int id) {
  std::lock_guard lock(m_mutex);
  m_pending.erase(id);
}

DevtoolsAnswer DevtoolsConnection::Call(const std::string& method, const json& params,
                                        const std::string& session, DWORD timeoutMs) {
  const int id = Send(method, params, session);
  if (id == 0) return {false, "the browser process is gone", nullptr};
  return Await(id, timeoutMs);
}

std::string DevtoolsConnection::GroupContext(int group, DWORD timeoutMs) {
  if (group <= 0) return "";
  std::lock_guard lock(m_groupMutex);
  std::string& context = m_groupContexts[group];
  if (context.empty()) {
    const DevtoolsAnswer made = Call("Target.createBrowserContext", json::object(), "", timeoutMs);
    if (made.ok && made.result) context = made.result->value("browserContextId", std::string());
  }
  return context;
}

void DevtoolsConnection::Listen(const std::string& session, EventListener listener) {
  std::lock_guard lock(m_mutex);
  m_listeners[session] = std::make_shared<EventListener>(std::move(listener));
}

void DevtoolsConnection::StopListening(const std::string& session) {
  std::lock_guard lock(m_mutex);
  m_listeners.erase(session);
}

}  // namespace PendrelBrowser
