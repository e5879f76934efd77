/*
 * Turns the menu service's placed entries into command states by asking the command service for
 * each item's state, writes them as lines, and runs a command found by its text, its path or its
 * id. Each public call takes a fresh copy of the entries and asks every handler again, so no state
 * is kept between calls. Running always goes through Run, which refuses an unanswered or disabled
 * state before it asks the command service to execute. A popup is opened by getting or making its
 * handle, telling its command to fill it, and then reading its items back.
 */
#include "host/framework/menu_commands.h"

#include <algorithm>

#include "host/framework/call_log.h"
#include "host/framework/command_service.h"
#include "host/framework/held_reference.h"
#include "host/framework/host_command_state.h"
#include "host/framework/host_text.h"
#include "host/framework/menu_service.h"

namespace Tarn {

namespace {

// The low order word of a popup item has this bit.
constexpr DWORD kPopupOrderBit = 0x200;

// Every '&' is removed, so "&File" becomes "File"; this is the text that FireMenuCommand compares
// against.
std::u16string WithoutMarks(std::u16string text) {
  std::erase(text, u'&');
  return text;
}

// A module's top menu is an item whose path names the host menu it goes in after a "^"
// ("Rhyth^EXTENSION|"): it is shown as the menu its own items stand under ("Rhyth|").
std::u16string ShownPath(const std::u16string& path) {
  // Only a path that has a "^" and ends in "|" is shortened: "Rhyth^EXTENSION|" has its mark at 5
  // and becomes "Rhyth|". A path with a "^" but no closing "|" is returned as it stands.
  const std::size_t mark = path.find(u'^');
  if (mark == std::u16string::npos || !path.ends_with(u'|')) return path;
  return path.substr(0, mark) + u"|";
}

bool IsTopMenu(const MenuEntry& entry) {
  return entry.path.find(u'^') != std::u16string::npos && entry.path.ends_with(u'|');
}

MenuCommandState StateOf(const MenuEntry& entry) {
  MenuCommandState state;
  state.path = entry.path;
  state.text = WithoutMarks(entry.text);
  state.commandId = entry.commandId;
  // An item counts as a popup when bit 0x200 of its order word is set, or when it is a module's
  // top menu.
  state.popup = (entry.order & kPopupOrderBit) != 0 || IsTopMenu(entry);
  HeldReference<HostCommandState> asked(new HostCommandState);
  // The result starts at 1, so a call that never writes it leaves the item unanswered. Only 0
  // counts as an answer.
  LONG result = 1;
  CommandService::Instance().QueryCommandState(entry.commandId, asked.get(), &result);
  state.answered = result == 0;
  // A handler that answers without saying whether the item is enabled leaves it enabled. An
  // unanswered item is always disabled.
  state.enabled = state.answered && asked->Enabled().value_or(true);
  state.check = asked->Check().value_or(0);
  // Text set by the handler replaces the inserted text, and its accelerator marks are removed in
  // the same way.
  if (asked->Text()) state.text = WithoutMarks(*asked->Text());
  return state;
}

std::string LineOf(const MenuCommandState& state) {
  // The path shown is the one from ShownPath, so a top menu prints as its host menu path.
  std::string line = Utf8(ShownPath(state.path)) + " \"" + Utf8(state.text) + "\" ";
  // Popups are tested first, so a popup prints "popup" whether or not its handler answered.
  if (state.popup) return line + "popup";
  if (!state.answered) return line + "unanswered";
  line += state.enabled ? "enabled" : "disabled";
  if (state.check) line += " checked";
  return line;
}

// A name as a person types it: letters in either case, and a shown text's closing "..." left
// out if they like ("Settings" for "Settings...").
std::u16string Folded(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) {
    // Only ASCII capitals are lowered; other letters are compared exactly as they are.
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  }
  // One closing "..." is dropped: "Settings..." folds to "settings", just as the typed "Settings"
  // does.
  if (folded.ends_with(u"...")) folded.resize(folded.size() - 3);
  return folded;
}

HRESULT Run(const MenuCommandState& state) {
  // Disabled and unanswered commands are never sent to the command service.
  if (!state.answered || !state.enabled) return E_ACCESSDENIED;
  LONG result = 1;
  CommandService::Instance().ExecuteCommand(state.commandId, &result);
  // Any nonzero result from the handler, including the untouched 1, gives S_FALSE.
  return result == 0 ? S_OK : S_FALSE;
}

}  // namespace

std::vector<MenuCommandState> MenuCommandStates() {
  std::vector<MenuCommandState> states;
  for (const MenuEntry& entry : MenuService::Instance().Entries()) {
    // Only items with a nonzero command id are listed; menus, separators and id-0 items are
    // skipped.
    if (entry.kind == MenuEntryKind::Item && entry.commandId != 0) states.push_back(StateOf(entry));
  }
  return states;
}

std::vector<std::string> MenuStateLines() {
  std::vector<std::string> lines;
  for (const MenuCommandState& state : MenuCommandStates()) lines.push_back(LineOf(state));
  return lines;
}

HRESULT FireMenuCommand(std::u16string_view name) {
  RecordCall("Menus", "FireMenuCommand", Utf8(name));
  const std::vector<MenuCommandState> states = MenuCommandStates();
  const std::u16string wanted = Folded(name);
  // The first state in placement order whose folded text or folded full path matches wins. A path
  // is compared as stored, "|" included, and not as ShownPath shortens it.
  const auto found = std::find_if(states.begin(), states.end(), [&](const MenuCommandState& s) {
    return Folded(s.text) == wanted || Folded(s.path) == wanted;
  });
  return found == states.end() ? E_INVALIDARG : Run(*found);
}

HRESULT FireMenuCommandId(DWORD id) {
  RecordCall("Menus", "FireMenuCommandId", std::to_string(id));
  // The entry has only an id: its path is empty and its order is 0, so it is never a popup, and it
  // is queried and run like any listed item.
  MenuEntry entry;
  entry.commandId = id;
  return Run(StateOf(entry));
}

std::vector<PopupItem> OpenPopup(DWORD popupCommand) {
  const DWORD handle = MenuService::Instance().PopupHandle(popupCommand);
  LONG result = 1;
  // The notify result is not read. The module fills the popup through the handle, and its items
  // are then read back from the service.
  CommandService::Instance().NotifyCommand(popupCommand, kCommandNotifyPopupContents, handle, 0,
                                           &result);
  return MenuService::Instance().PopupItems(handle);
}

HRESULT FirePopupItem(DWORD popupCommand, DWORD itemId) {
  LONG result = 1;
  CommandService::Instance().NotifyCommand(popupCommand, kCommandNotifyPopupItem, itemId, 0,
                                           &result);
  // The handler's result is returned as an HRESULT. A handler that never writes it leaves 1, which
  // is S_FALSE.
  return HRESULT(result);
}

}  // namespace Tarn
