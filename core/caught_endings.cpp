#include "core/caught_endings.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <thread>

namespace Quor {

namespace {

constexpr int kCaughtSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

struct Endings {
  std::mutex mutex;  // held by the ending from its start to the process's end
  std::map<uint64_t, std::function<void()>> actions;
  uint64_t next = 0;
  bool caught = false;
};

// Never destroyed: a signal may come while the process's statics are being destroyed.
Endings& TheEndings() {
  static auto* endings = new Endings;
  return *endings;
}

// The signal handler hands the signal to the ending's thread through this pipe.
int endingPipe[2] = {-1, -1};
pid_t catchingProcess = 0;

void HandOver(int signal) {
  // A child between fork and exec keeps the handler, but has nothing of its parent's to undo.
  if (::getpid() != catchingProcess) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    return;
  }
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t written = ::write(endingPipe[1], &byte, 1);
  errno = saved;
}

[[noreturn]] void EndBySignal(int signal) {
  ::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  // A signal whose default is to go on (none of those caught) would come back here.
  ::_exit(128 + signal);
}

void RunEnding() {
  unsigned char signal = 0;
  while (::read(endingPipe[0], &signal, 1) != 1) {
    if (errno != EINTR) return;
  }
  Endings& endings = TheEndings();
  endings.mutex.lock();
  for (auto action = endings.actions.rbegin(); action != endings.actions.rend(); ++action) {
    try {
      action->second();
    } catch (...) {
      // What one action could not undo keeps none of the others from theirs.
    }
  }
  EndBySignal(signal);
}

// Under the endings' lock.
void CatchEndings(Endings& endings) {
  if (endings.caught) return;
  endings.caught = true;
  if (::pipe2(endingPipe, O_CLOEXEC) != 0) return;
  catchingProcess = ::getpid();
  std::thread(RunEnding).detach();
  for (const int signal : kCaughtSignals) {
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    struct sigaction handler {};
    handler.sa_handler = HandOver;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    ::sigaction(signal, &handler, nullptr);
  }
}

}  // namespace

CaughtEndingAction::CaughtEndingAction(std::function<void()> action) {
  Endings& endings = TheEndings();
  std::lock_guard lock(endings.mutex);
  CatchEndings(endings);
  m_id = endings.next++;
  endings.actions.emplace(m_id, std::move(action));
}

CaughtEndingAction::~CaughtEndingAction() {
  Endings& endings = TheEndings();
  std::lock_guard lock(endings.mutex);
  endings.actions.erase(m_id);
}

}  // namespace Quor
