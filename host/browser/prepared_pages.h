// Blank pages made ahead of need, in the background: a caller that knows it will soon show
// several pages (the command line writing a report and plots) has the browser started and that
// many pages made while it does other work, side by side. The browser component's next pages
// are then taken from them instead of being made one after another, each waiting for its
// renderer to start.
//
// Each page is made in the renderer group its caller names (BrowserPage::Make): a caller that
// knows which of its pages will have the most to do keeps those apart, so that they run side by
// side rather than one after the other in one renderer.
//
// The owner (one at a time in a process) holds the object for as long as pages may be taken;
// when it goes, it waits for the pages still in the making and closes those not taken.
#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace PendrelBrowser {

class BrowserPage;

class PreparedPages {
 public:
  // Starts making one page for each entry of `groups`, in the renderer group it names; the pages
  // are taken in that order.
  explicit PreparedPages(const std::vector<int>& groups);
  ~PreparedPages();
  PreparedPages(const PreparedPages&) = delete;
  PreparedPages& operator=(const PreparedPages&) = delete;

  // A page of the current owner, waited for when it is still in the making; null when there is
  // no owner, none is left or it could not be made.
  static std::shared_ptr<BrowserPage> Take();

 private:
  struct Slot;
  std::shared_ptr<BrowserPage> TakeOne();

  std::mutex m_mutex;
  std::vector<std::shared_ptr<Slot>> m_slots;  // in the order they are taken
  std::vector<std::thread> m_makers;
};

}  // namespace PendrelBrowser
