/*
 * Creates, finds, names and deletes computed channels, stores event links on channels, and keeps a
 * held flag and owner text for each computed channel. Every method first logs its call under the
 * service name, then works on the shared m_contents. Its Space() maps names and flat indices to
 * DocumentChannel entries of every kind. Channels() holds the computed channels, Links() holds the
 * event links for each target index, and StateOf() holds the state of each computed channel.
 * Computed() and FreeName() are the two name lookups the public methods rely on. Deleting a
 * channel checks the held flag first, and only then removes the channel and raises a
 * channel-deleted data event.
 */
#include "host/document/document_arithmetic_channels.h"

#include "core/quor_string.h"
#include "host/document/document_subject.h"
#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"
#include "host/framework/host_text.h"

namespace PendrelHost {

namespace {

constexpr const char* kDocumentArithmeticChannelsService = "ArithmeticChannels";

// Formats a target as its flat index plus its kind in hex, for the call log only; none of the
// event-link methods here use the kind for the lookup itself.
std::string TargetText(DWORD index, DWORD kind) {
  return "target=" + std::to_string(index) + ":" + Tarn::HexWord(kind);
}

// A null link is logged as "null", because callers write the log line before they check the
// pointer.
std::string LinkText(const PendrelEventLink* link) {
  return ", link=" + (link ? Tarn::WordList(link, sizeof *link) : std::string("null"));
}

// Builds a new string from UTF-8 text and returns its interface, which callers put straight into
// an out parameter.
IQuorString* NewText(const std::string& utf8) {
  return Quor::String::FromUtf8(utf8).GetInterface();
}

}  // namespace

// Looks the name up across the whole index space and returns its position among computed channels
// only when the hit is computed. An unknown name, or a name that belongs to another kind of
// channel, gives nullopt, and the held-flag, owner and delete methods reject that case with
// E_INVALIDARG.
std::optional<std::size_t> DocumentArithmeticChannels::Computed(IQuorString* name) const {
  const auto found = m_contents.Space().Find(Tarn::Utf8(Tarn::TextOf(name)));
  if (!found || found->kind != DocumentChannel::Kind::Computed) return std::nullopt;
  return found->index;
}

// Appends _2, _3 and so on until the index space no longer finds the name, so the result clashes
// with no channel of any kind. For example, with "sum" and "sum_2" taken the result is "sum_3",
// and a free name comes back unchanged.
std::string DocumentArithmeticChannels::FreeName(const std::string& name) const {
  std::string free = name;
  for (int number = 2; m_contents.Space().Find(free); ++number)
    free = name + "_" + std::to_string(number);
  return free;
}

HRESULT DocumentArithmeticChannels::AddChannel(DWORD reserved, VARIANT_BOOL replace,
                                               IQuorString* requestedName, IQuorString** actualName,
                                               PendrelChannelRef* channel) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kDocumentArithmeticChannelsService, "AddChannel",
                     "reserved=" + Tarn::HexWord(reserved) + ", replace=" +
                         std::to_string(replace) + ", name=" + Tarn::QuotedText(requestedName));
    // Both out parameters are reset before any other check, so every later failure leaves them
    // null and kNoChannel.
    if (!actualName || !channel) return E_POINTER;
    *actualName = nullptr;
    *channel = kNoChannel;
    const std::string requested = Tarn::Utf8(Tarn::TextOf(requestedName));
    // An empty name can't be looked up or made unique, so it is rejected before any lookup.
    if (requested.empty()) return E_INVALIDARG;
    const ChannelIndexSpace& space = m_contents.Space();
    // A computed channel with this exact name is handed back as it is with S_FALSE, and nothing
    // new is created.
    if (const auto computed = m_contents.Channels().Find(requested)) {
      const DocumentChannel existing{DocumentChannel::Kind::Computed, *computed};
      *actualName = NewText(space.Name(existing));
      *channel = space.Reference(existing);
      return S_FALSE;
    }
    // Only a name that is free, or held by a channel of another kind, reaches this point. FreeName
    // then numbers it if needed, so the caller must read the final name from actualName.
    const std::string name = FreeName(requested);
    // Channels().Add returns the new channel's position among computed channels, and Reference
    // turns that position into the flat reference callers use.
    const DocumentChannel added{DocumentChannel::Kind::Computed, m_contents.Channels().Add(name)};
    *actualName = NewText(name);
    *channel = space.Reference(added);
    return S_OK;
  });
}

HRESULT DocumentArithmeticChannels::DeleteChannel(DWORD reserved, IQuorString* name) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kDocumentArithmeticChannelsService, "DeleteChannel",
                     "reserved=" + Tarn::HexWord(reserved) + ", name=" + Tarn::QuotedText(name));
    const auto computed = Computed(name);
    if (!computed) return E_INVALIDARG;
    // A held channel refuses deletion with E_ACCESSDENIED; SetHeldFlag must clear the flag first.
    if (m_contents.StateOf(*computed).held) return E_ACCESSDENIED;
    // The flat index is read before Remove, so the event reports the index the channel had while
    // it existed.
    const DWORD index = m_contents.Space().IndexOf({DocumentChannel::Kind::Computed, *computed});
    m_contents.Remove(*computed);
    // Without an event subject the channel is still removed; only the notification is skipped.
    if (DocumentSubject* events = m_contents.Events()) {
      events->RaiseDataEvent(kDataEventChannelDeleted, {index});
    }
    return S_OK;
  });
}

HRESULT DocumentArithmeticChannels::FindChannel(DWORD reserved, IQuorString* name,
                                                PendrelChannelRef* channel) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kDocumentArithmeticChannelsService, "FindChannel",
                     "reserved=" + Tarn::HexWord(reserved) + ", name=" + Tarn::QuotedText(name));
    if (!channel) return E_POINTER;
    *channel = kNoChannel;
    const auto found = m_contents.Space().Find(Tarn::Utf8(Tarn::TextOf(name)));
    // An unknown name is not an error here: the reference stays kNoChannel and S_FALSE tells the
    // caller.
    if (!found) return S_FALSE;
    *channel = m_contents.Space().Reference(*found);
    return S_OK;
  });
}

HRESULT DocumentArithmeticChannels::GetChannelName(DWORD reserved, DWORD index, DWORD kind,
                                                   IQuorString** name) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kDocumentArithmeticChannelsService, "GetChannelName",
                     "reserved=" + Tarn::HexWord(reserved) + ", channel=" + std::to_string(index) +
                         ":" + Tarn::HexWord(kind));
    if (!name) return E_POINTER;
    *name = nullptr;
    // Only the flat index is resolved; the kind argument is logged but plays no part in the
    // lookup.
    const auto found = m_contents.Space().Resolve(index);
    if (!found) return E_INVALIDARG;
    *name = NewText(m_contents.Space().Name(*found));
    return S_OK;
  });
}

HRESULT DocumentArithmeticChannels::AddEventLink(DWORD reserved, DWORD targetIndex,
                                                 DWORD targetKind, const PendrelEventLink* link) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kDocumentArithmeticChannelsService, "AddEventLink",
                     "reserved=" + Tarn::HexWord(reserved) + ", " +
                         TargetText(targetIndex, targetKind) + LinkText(link));
    if (!link) return E_POINTER;
    const ChannelIndexSpace& space = m_contents.Space();
    // Both the target and the link's marker channel must resolve in the index space before the
    // link is stored.
    if (!space.Resolve(targetIndex) || !space.Resolve(link->markerChannel)) return E_INVALIDARG;
    // When Links().Add returns false the result is S_FALSE, not an error code.
    return m_contents.Links().Add(targetIndex, *link) ? S_OK : S_FALSE;
  });
}

HRESULT DocumentArithmeticChannels::EnumerateEventLinks(DWORD reserved, DWORD targetIndex,
                                                        DWORD targetKind, DWORD i,
                                                        PendrelEventLink* link, DWORD* count) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kDocumentArithmeticChannelsService, "EnumerateEventLinks",
                     "reserved=" + Tarn::HexWord(reserved) + ", " +
                         TargetText(targetIndex, targetKind) + ", i=" + std::to_string(i));
    // count is zeroed before the target check, so an unknown target reports zero links.
    if (!link || !count) return E_POINTER;
    *count = 0;
    if (!m_contents.Space().Resolve(targetIndex)) return E_INVALIDARG;
    const std::vector<PendrelEventLink>& links = m_contents.Links().Of(targetIndex);
    *count = static_cast<DWORD>(links.size());
    // The total is reported even when i is past the end, so asking with any i tells the caller the
    // count. For example, with 3 links, i = 3 gives count 3 and S_FALSE.
    if (i >= links.size()) return S_FALSE;
    *link = links[i];
    return S_OK;
  });
}

HRESULT DocumentArithmeticChannels::RemoveEventLink(DWORD reserved, DWORD targetIndex,
                                                    DWORD targetKind,
                                                    const PendrelEventLink* link) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kDocumentArithmeticChannelsService, "RemoveEventLink",
                     "reserved=" + Tarn::HexWord(reserved) + ", " +
                         TargetText(targetIndex, targetKind) + LinkText(link));
    if (!link) return E_POINTER;
    if (!m_contents.Space().Resolve(targetIndex)) return E_INVALIDARG;
    // S_FALSE means Remove found no matching link on that target.
    return m_contents.Links().Remove(targetIndex, *link) ? S_OK : S_FALSE;
  });
}

HRESULT DocumentArithmeticChannels::SetHeldFlag(DWORD reserved, IQuorString* name,
                                                VARIANT_BOOL held) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kDocumentArithmeticChannelsService, "SetHeldFlag",
                     "reserved=" + Tarn::HexWord(reserved) + ", name=" + Tarn::QuotedText(name) +
                         ", held=" + std::to_string(held));
    const auto computed = Computed(name);
    if (!computed) return E_INVALIDARG;
    // Any nonzero VARIANT_BOOL counts as held, not only VARIANT_TRUE.
    m_contents.StateOf(*computed).held = held != VARIANT_FALSE;
    return S_OK;
  });
}

HRESULT DocumentArithmeticChannels::GetHeldFlag(DWORD reserved, IQuorString* name,
                                                VARIANT_BOOL* held) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kDocumentArithmeticChannelsService, "GetHeldFlag",
                     "reserved=" + Tarn::HexWord(reserved) + ", name=" + Tarn::QuotedText(name));
    if (!held) return E_POINTER;
    *held = VARIANT_FALSE;
    // held already defaults to false, so a failure from here on still leaves a defined value.
    const auto computed = Computed(name);
    if (!computed) return E_INVALIDARG;
    if (m_contents.StateOf(*computed).held) *held = VARIANT_TRUE;
    return S_OK;
  });
}

HRESULT DocumentArithmeticChannels::GetChannelCount(DWORD reserved, DWORD* count) {
  Tarn::RecordCall(kDocumentArithmeticChannelsService, "GetChannelCount",
                   "reserved=" + Tarn::HexWord(reserved));
  if (!count) return E_POINTER;
  // Count() may include slots for which Exists is false, so only live slots are counted. For
  // example, 4 slots with one deleted report 3.
  const ComputedChannels& channels = m_contents.Channels();
  DWORD existing = 0;
  for (std::size_t i = 0; i < channels.Count(); ++i) existing += channels.Exists(i) ? 1 : 0;
  *count = existing;
  return S_OK;
}

HRESULT DocumentArithmeticChannels::SetOwnerText(DWORD reserved, IQuorString* name,
                                                 IQuorString* owner) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kDocumentArithmeticChannelsService, "SetOwnerText",
                     "reserved=" + Tarn::HexWord(reserved) + ", name=" + Tarn::QuotedText(name) +
                         ", owner=" + Tarn::QuotedText(owner));
    const auto computed = Computed(name);
    if (!computed) return E_INVALIDARG;
    // The owner text is stored only on an existing computed channel; a name of any other kind was
    // already refused above.
    m_contents.StateOf(*computed).owner = Tarn::TextOf(owner);
    return S_OK;
  });
}

}  // namespace PendrelHost
