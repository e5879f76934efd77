/*
 * Keeps the host's commands, each pairing a command id with its handler, and one command scope per
 * GUID, both in lists guarded by m_mutex. AddCommand and RemoveCommand edit the command list under
 * the lock and call DropHandler on a replaced or removed command only after the lock is released.
 * ExecuteCommand, QueryCommandState and NotifyCommand all go through Route, which finds the
 * handler with HandlerOf and then calls it with no lock held. Every public method runs inside
 * Guarded and records the call before checking its arguments. Reset empties both lists and then
 * drops the handlers of the emptied commands.
 */
#include "host/framework/command_service.h"

#include <algorithm>

#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/framework_object.h"
#include "host/framework/guarded_call.h"
#include "host/framework/host_command_state.h"

namespace Tarn {

namespace {
constexpr const char* kCommandService = "CommandService";
// Route writes this to *result before it looks for the handler, so a call for an id with no
// command gets S_FALSE with a result of 1.
constexpr LONG kNotHandled = 1;
}  // namespace

CommandService& CommandService::Instance() {
  // The service is allocated once and not destroyed during static destruction.
  static auto* service = new CommandService;
  return *service;
}

HRESULT CommandService::AddCommand(DWORD id, ITarnCommandHandler* handler, ITarnCommand** command) {
  return Guarded([&] {
    RecordCall(kCommandService, "AddCommand",
               "id=" + HexWord(id) + ", handler=" + Presence(handler));
    // The out pointer is cleared first, so a call that fails on a null handler still leaves the
    // caller with null.
    if (command) *command = nullptr;
    if (!handler || !command) return E_POINTER;
    // `added` owns the creation reference and the list takes one more through Hold, so on success
    // the caller and the list each hold one.
    HeldReference<HostCommand> added(new HostCommand(id, handler));
    HeldReference<HostCommand> replaced;
    {
      std::lock_guard lock(m_mutex);
      auto same = std::find_if(m_commands.begin(), m_commands.end(),
                               [&](const auto& c) { return c->Id() == id; });
      // A command id routes to one handler: registering it again replaces the earlier one.
      if (same != m_commands.end()) {
        // The earlier command is moved out so that its DropHandler runs at the later step, after
        // the lock is released.
        replaced = std::move(*same);
        *same = Hold(added.get());
      } else {
        m_commands.push_back(Hold(added.get()));
      }
    }
    // The replaced command's DropHandler runs outside the lock, because the last reference to it
    // is released here.
    if (replaced) replaced->DropHandler();
    *command = added.release();
    return S_OK;
  });
}

HRESULT CommandService::RemoveCommand(ITarnCommand* command) {
  return Guarded([&] {
    RecordCall(kCommandService, "RemoveCommand", "command=" + Presence(command));
    if (!command) return E_POINTER;
    HeldReference<HostCommand> removed;
    {
      std::lock_guard lock(m_mutex);
      auto it = std::find_if(m_commands.begin(), m_commands.end(), [&](const auto& c) {
        // Commands are matched by object identity, so only the pointer that AddCommand returned
        // matches. A command that was already removed or replaced gives S_FALSE.
        return static_cast<ITarnCommand*>(c.get()) == command;
      });
      if (it == m_commands.end()) return S_FALSE;
      removed = std::move(*it);
      m_commands.erase(it);
    }
    // `removed` keeps the command alive until its handler is dropped, outside the lock.
    removed->DropHandler();
    return S_OK;
  });
}

HRESULT CommandService::QueryCommandService(REFGUID guid, DWORD argument, IUnknown* classObject,
                                            IUnknown** service) {
  return Guarded([&] {
    RecordCall(kCommandService, "QueryCommandService",
               "guid=" + GuidText(guid) + ", argument=" + HexWord(argument) +
                   ", classObject=" + Presence(classObject));
    if (!service) return E_POINTER;
    *service = nullptr;
    // A GUID no module has named to the host belongs to no class it could serve.
    if (!FrameworkObject::Instance().HasId(guid)) return E_INVALIDARG;
    *service = static_cast<ITarnCommandService*>(ScopeOf(guid).release());
    return S_OK;
  });
}

HRESULT CommandService::ExecuteCommand(DWORD id, LONG* result) {
  return Guarded([&] {
    RecordCall(kCommandService, "ExecuteCommand", "id=" + HexWord(id));
    // OnCommand's return value becomes the caller's result.
    return Route(id, result, [&](ITarnCommandHandler* handler) { return handler->OnCommand(id); });
  });
}

HRESULT CommandService::QueryCommandState(DWORD id, ITarnCommandState* state, LONG* result) {
  return Guarded([&] {
    RecordCall(kCommandService, "QueryCommandState",
               "id=" + HexWord(id) + ", state=" + Presence(state));
    // Without a state of the caller's, the host's own one records what the handler sets.
    HeldReference<ITarnCommandState> own(state ? nullptr : new HostCommandState);
    ITarnCommandState* used = state ? state : own.get();
    return Route(id, result, [&](ITarnCommandHandler* handler) {
      return handler->OnCommandEnable(id, used);
    });
  });
}

HRESULT CommandService::NotifyCommand(DWORD id, DWORD kind, DWORD a, DWORD b, LONG* result) {
  return Guarded([&] {
    RecordCall(kCommandService, "NotifyCommand",
               "id=" + HexWord(id) + ", kind=" + HexWord(kind) + ", a=" + HexWord(a) +
                   ", b=" + HexWord(b));
    return Route(id, result, [&](ITarnCommandHandler* handler) {
      return handler->OnCommandNotify(id, kind, a, b);
    });
  });
}

void CommandService::Reset() {
  std::vector<HeldReference<HostCommand>> dropped;
  std::vector<HeldReference<CommandScope>> scopes;
  {
    std::lock_guard lock(m_mutex);
    dropped.swap(m_commands);
    // The scopes are swapped out as well, so their references are released as the function
    // returns, outside the lock.
    scopes.swap(m_scopes);
  }
  // The handlers are dropped after the lock is released, just as RemoveCommand does it.
  for (auto& command : dropped) command->DropHandler();
}

HeldReference<CommandScope> CommandService::ScopeOf(REFGUID guid) {
  std::lock_guard lock(m_mutex);
  for (const auto& scope : m_scopes) {
    // The caller gets a reference of its own, and m_scopes keeps its reference.
    if (scope->Guid() == guid) return Hold(scope.get());
  }
  // m_scopes owns the creation reference, and Hold adds the caller's.
  m_scopes.emplace_back(new CommandScope(guid));
  return Hold(m_scopes.back().get());
}

HeldReference<ITarnCommandHandler> CommandService::HandlerOf(DWORD id) {
  std::lock_guard lock(m_mutex);
  for (const auto& command : m_commands) {
    // AddCommand replaces the entry for a repeated id, so at most one command matches.
    if (command->Id() == id) return command->Handler();
  }
  return nullptr;
}

template <class Call>
HRESULT CommandService::Route(DWORD id, LONG* result, Call&& call) {
  // A missing result pointer is rejected before any lookup, so no handler is called.
  if (!result) return E_POINTER;
  *result = kNotHandled;
  // Called without the lock and with a reference: a handler may remove its own command.
  HeldReference<ITarnCommandHandler> handler = HandlerOf(id);
  // No command for the id leaves *result at kNotHandled.
  if (!handler) return S_FALSE;
  *result = call(handler.get());
  return S_OK;
}

}  // namespace Tarn
