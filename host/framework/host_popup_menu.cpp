/*
 * Holds a popup menu's items, each an id with its text, in the order they were appended. A module
 * appends and removes items, and the host reads a copy through Items. m_items is accessed only
 * under m_mutex.
 */
#include "host/framework/host_popup_menu.h"

#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"
#include "host/framework/host_text.h"

namespace Tarn {

namespace {
constexpr const char* kHostPopupMenuService = "PopupMenu";
}

HRESULT HostPopupMenu::GetItemCount(DWORD* count) {
  RecordCall(kHostPopupMenuService, "GetItemCount");
  if (!count) return E_POINTER;
  std::lock_guard lock(m_mutex);
  *count = DWORD(m_items.size());
  return S_OK;
}

HRESULT HostPopupMenu::RemoveItem(DWORD position) {
  RecordCall(kHostPopupMenuService, "RemoveItem", "position=" + std::to_string(position));
  std::lock_guard lock(m_mutex);
  // Positions start at zero. Example: with 3 items, position 3 is rejected and position 2 removes
  // the last item.
  if (position >= m_items.size()) return E_INVALIDARG;
  m_items.erase(m_items.begin() + position);
  return S_OK;
}

HRESULT HostPopupMenu::AppendItem(DWORD id, IQuorString* text) {
  return Guarded([&] {
    RecordCall(kHostPopupMenuService, "AppendItem",
               "id=" + std::to_string(id) + ", text=" + QuotedText(text));
    std::lock_guard lock(m_mutex);
    // A null text object gives an item with empty text.
    m_items.push_back({id, TextOf(text)});
    return S_OK;
  });
}

std::vector<PopupItem> HostPopupMenu::Items() {
  std::lock_guard lock(m_mutex);
  return m_items;
}

}  // namespace Tarn
