/*
 * Keeps the attachments of observers to subjects, each with the mask given on attach and the event
 * ids the observer registered, in a list guarded by m_mutex. AttachObserver asks the observer for
 * its ids through an EventRegistrar and then stores or renews the attachment. The detach, forget
 * and remove calls all go through Drop, which erases the matching entries. Notify collects the
 * subject's observers under the lock and calls them without it, checking each one again with
 * StillWants just before it is called.
 */
#include "host/framework/host_event_manager.h"

#include <algorithm>

#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/event_registrar.h"
#include "host/framework/guarded_call.h"
#include "host/framework/held_reference.h"

namespace Tarn {

namespace {
constexpr const char* kHostEventManagerService = "EventManager";
}

bool HostEventManager::Attachment::Wants(DWORD eventId) const {
  // A mask of 0 or an empty id list means every event is wanted. Example: with mask 0x4 and ids
  // {7}, event 7 is delivered and event 8 is not.
  if (mask == 0 || eventIds.empty()) return true;
  return std::find(eventIds.begin(), eventIds.end(), eventId) != eventIds.end();
}

HRESULT HostEventManager::AttachObserver(ISubject* subject, IObserver* observer, DWORD mask) {
  return Guarded([&] {
    RecordCall(kHostEventManagerService, "AttachObserver", "mask=" + HexWord(mask));
    if (!subject || !observer) return E_POINTER;
    // Asked before the lock: the observer may call back into the manager.
    HeldReference<EventRegistrar> registrar(new EventRegistrar);
    observer->RegisterEvents(registrar.get());
    // The registered ids are copied into the attachment, and the registrar is released when the
    // call returns.
    Attachment attachment{subject, observer, mask, registrar->EventIds()};
    std::lock_guard lock(m_mutex);
    auto same = std::find_if(m_attachments.begin(), m_attachments.end(), [&](const Attachment& a) {
      return a.subject == subject && a.observer == observer;
    });
    // Attaching again renews the mask and the subscriptions without a second notice.
    if (same != m_attachments.end()) {
      *same = std::move(attachment);
    } else {
      m_attachments.push_back(std::move(attachment));
    }
    return S_OK;
  });
}

HRESULT HostEventManager::DetachObserver(ISubject* subject, IObserver* observer) {
  return Guarded([&] {
    RecordCall(kHostEventManagerService, "DetachObserver");
    // Drop gives S_FALSE when the pair was not attached.
    return Drop([&](const Attachment& a) { return a.subject == subject && a.observer == observer; });
  });
}

HRESULT HostEventManager::DetachAllObservers(ISubject* subject, DWORD argument) {
  return Guarded([&] {
    RecordCall(kHostEventManagerService, "DetachAllObservers", "argument=" + HexWord(argument));
    // `argument` is only logged: every attachment of the subject is removed.
    return Drop([&](const Attachment& a) { return a.subject == subject; });
  });
}

HRESULT HostEventManager::Notify(ISubject* subject, DWORD eventId, LONG_PTR a,
                                 const void* parameters) {
  return Guarded([&] {
    RecordCall(kHostEventManagerService, "Notify",
               "event=" + HexWord(eventId) + ", a=" + std::to_string(a) +
                   ", parameters=" + Presence(parameters));
    if (!subject) return E_POINTER;
    // The filter by event happens later, in StillWants, and not while collecting.
    std::vector<IObserver*> observers;
    {
      std::lock_guard lock(m_mutex);
      for (const Attachment& attachment : m_attachments) {
        if (attachment.subject == subject) observers.push_back(attachment.observer);
      }
    }
    // An observer may detach others (and so end their lives) while it takes the notice.
    for (IObserver* observer : observers) {
      // StillWants takes the lock again for each observer, so an observer detached by an earlier
      // one, or one that does not want this event, is skipped.
      if (StillWants(subject, observer, eventId))
        observer->OnNotify(subject, eventId, a, parameters);
    }
    return S_OK;
  });
}

HRESULT HostEventManager::ForgetSubject(ISubject* subject) {
  return Guarded([&] {
    RecordCall(kHostEventManagerService, "ForgetSubject");
    return Drop([&](const Attachment& a) { return a.subject == subject; });
  });
}

HRESULT HostEventManager::RemoveObserver(IObserver* observer) {
  return Guarded([&] {
    RecordCall(kHostEventManagerService, "RemoveObserver");
    return Drop([&](const Attachment& a) { return a.observer == observer; });
  });
}

void HostEventManager::Reset() {
  std::lock_guard lock(m_mutex);
  m_attachments.clear();
}

template <class Match>
HRESULT HostEventManager::Drop(Match&& match) {
  std::lock_guard lock(m_mutex);
  // erase_if returns the count of removed entries, which decides between S_OK and S_FALSE.
  const auto dropped = std::erase_if(m_attachments, match);
  return dropped > 0 ? S_OK : S_FALSE;
}

bool HostEventManager::StillWants(ISubject* subject, IObserver* observer, DWORD eventId) {
  std::lock_guard lock(m_mutex);
  // The pair must still be attached and must want the event.
  return std::any_of(m_attachments.begin(), m_attachments.end(), [&](const Attachment& a) {
    return a.subject == subject && a.observer == observer && a.Wants(eventId);
  });
}

}  // namespace Tarn
