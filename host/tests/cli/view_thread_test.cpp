#include "host/cli/view_thread.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/inter_thread_notifier.h"
#include "platform/win32/message_queue.h"

namespace {

using PendrelHost::ViewThread;

// A window of the thread that makes it, answering first + 1 on that thread.
class Answerer : public Quor::InterThreadNotifier {
 public:
  LRESULT OnNotify(WPARAM first, LPARAM) override {
    answeredOn = GetCurrentThreadId();
    return LRESULT(first + 1);
  }
  DWORD answeredOn = 0;
};

TEST(ViewThread, RunsEachTaskOnItsOwnThreadAndReturnsOnceItEnded) {
  ViewThread thread;
  DWORD first = 0, second = 0;
  thread.Run([&] { first = GetCurrentThreadId(); });
  thread.Run([&] { second = GetCurrentThreadId(); });
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, GetCurrentThreadId());
  EXPECT_EQ(second, first);
}

// A view made on the thread gets the calls sent to its windows there between tasks, and a task
// may send to the caller's windows while the caller waits for it.
TEST(ViewThread, DispatchesWhatIsSentToItsWindowsAndTheCallers) {
  ViewThread thread;
  Answerer caller;
  std::unique_ptr<Answerer> made;
  LRESULT fromTask = 0;
  thread.Run([&] {
    made = std::make_unique<Answerer>();
    fromTask = caller.Notify(41, 0);
  });
  EXPECT_EQ(fromTask, 42);
  EXPECT_EQ(caller.answeredOn, GetCurrentThreadId());
  EXPECT_EQ(made->Notify(7, 0), 8);
  DWORD threadId = 0;
  thread.Run([&] { threadId = GetCurrentThreadId(); });
  EXPECT_EQ(made->answeredOn, threadId);
  thread.Run([&] { made.reset(); });
}

TEST(ViewThread, WhatATaskThrowsReachesTheCaller) {
  ViewThread thread;
  try {
    thread.Run([] { throw std::runtime_error("the view did not open"); });
    ADD_FAILURE() << "nothing was thrown";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "the view did not open");
  }
  bool ran = false;
  thread.Run([&] { ran = true; });
  EXPECT_TRUE(ran);
}

}  // namespace
