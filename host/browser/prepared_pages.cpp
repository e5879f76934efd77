#include "host/browser/prepared_pages.h"

#include <string>

#include "host/browser/browser_page.h"
#include "platform/win32/message_queue.h"

namespace PendrelBrowser {

struct PreparedPages::Slot {
  std::mutex mutex;
  bool done = false;
  DWORD waiter = 0;  // the thread waiting for it, woken when it is made
  std::shared_ptr<BrowserPage> page;
};

namespace {

std::mutex preparedPagesOwnerMutex;
PreparedPages* preparedPagesOwner = nullptr;

}  // namespace

PreparedPages::PreparedPages(const std::vector<int>& groups) {
  {
    std::lock_guard lock(preparedPagesOwnerMutex);
    if (!preparedPagesOwner) preparedPagesOwner = this;
  }
  for (const int group : groups) {
    auto slot = std::make_shared<Slot>();
    m_slots.push_back(slot);
    m_makers.emplace_back([slot, group] {
      // The size is set again by whoever takes it.
      std::shared_ptr<BrowserPage> page = BrowserPage::Make(0, 0, nullptr, group);
      DWORD waiter;
      {
        std::lock_guard lock(slot->mutex);
        slot->page = std::move(page);
        slot->done = true;
        waiter = slot->waiter;
      }
      if (waiter) win32::WakeThread(waiter);
    });
  }
}

PreparedPages::~PreparedPages() {
  {
    std::lock_guard lock(preparedPagesOwnerMutex);
    if (preparedPagesOwner == this) preparedPagesOwner = nullptr;
  }
  for (std::thread& maker : m_makers) maker.join();
}

std::shared_ptr<BrowserPage> PreparedPages::Take() {
  std::lock_guard lock(preparedPagesOwnerMutex);
  return preparedPagesOwner ? preparedPagesOwner->TakeOne() : nullptr;
}

std::shared_ptr<BrowserPage> PreparedPages::TakeOne() {
  std::shared_ptr<Slot> slot;
  {
    std::lock_guard lock(m_mutex);
    if (m_slots.empty()) return nullptr;
    slot = m_slots.front();
    m_slots.erase(m_slots.begin());
  }
  {
    std::lock_guard lock(slot->mutex);
    slot->waiter = GetCurrentThreadId();
  }
  // Like every wait of the browser component, it answers what other threads send meanwhile.
  // The page's making ends on its own, its browser calls being bounded.
  win32::WaitDispatchingSentMessages(
      [&] {
        std::lock_guard lock(slot->mutex);
        return slot->done;
      },
      INFINITE);
  std::lock_guard lock(slot->mutex);
  return std::move(slot->page);
}

}  // namespace PendrelBrowser
