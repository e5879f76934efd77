/*
 * Holds one menu entry that a module edits through this item and the host reads through Entry.
 * Every read and write of the entry happens under m_mutex. SetOrderWord and SetOrder write the
 * same order field and differ only in how they log the call.
 */
#include "host/framework/host_menu_item.h"

#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"
#include "host/framework/host_text.h"

namespace Tarn {

namespace {
constexpr const char* kHostMenuItemService = "MenuItem";
}

HostMenuItem::HostMenuItem(MenuEntry entry) : m_entry(std::move(entry)) {}

HRESULT HostMenuItem::GetOrder(DWORD* order) {
  RecordCall(kHostMenuItemService, "GetOrder");
  if (!order) return E_POINTER;
  std::lock_guard lock(m_mutex);
  *order = m_entry.order;
  return S_OK;
}

HRESULT HostMenuItem::SetOrderWord(DWORD order) {
  return Guarded([&] {
    RecordCall(kHostMenuItemService, "SetOrderWord", "order=" + HexWord(order));
    std::lock_guard lock(m_mutex);
    m_entry.order = order;
    return S_OK;
  });
}

HRESULT HostMenuItem::SetOrder(DWORD order) {
  return Guarded([&] {
    RecordCall("MenuItemOrder", "SetOrder", "order=" + HexWord(order));
    std::lock_guard lock(m_mutex);
    m_entry.order = order;
    return S_OK;
  });
}

HRESULT HostMenuItem::SetHelpText(IQuorString* text) {
  return Guarded([&] {
    RecordCall("MenuItemHelp", "SetHelpText", "text=" + QuotedText(text));
    // The text is converted before the lock is taken, so the lock is not held while the text
    // object is read.
    std::u16string help = TextOf(text);
    std::lock_guard lock(m_mutex);
    m_entry.help = std::move(help);
    return S_OK;
  });
}

MenuEntry HostMenuItem::Entry() {
  std::lock_guard lock(m_mutex);
  // The entry is returned as a copy, so later edits do not change what the caller holds.
  return m_entry;
}

}  // namespace Tarn
