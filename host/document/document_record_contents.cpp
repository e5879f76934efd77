/*
 * Implements the record-contents face of the data document. It lists the event channels each
 * record shows, makes a new channel or comment-list object per request, and finds the comment or
 * text attached to one event. The channel list is rebuilt from DocumentContents on every call, so
 * GetChannelCount and GetChannelItem agree only while the document's channels stay the same
 * between them. RecordEventChannel reads events through the document's IPendrelDataSource.
 * RecordCommentList walks a copy of one record's comments, using NextComment followed by
 * GetComment. Every public call runs inside Tarn::Guarded.
 */
#include "host/document/document_record_contents.h"

#include "core/com_ptr.h"
#include "core/quor_string.h"
#include "host/document/host_comment.h"
#include "host/framework/guarded_call.h"
#include "platform/win32/com_object.h"

namespace PendrelHost {

namespace {

// An event channel of one record, read through the document's own event enumerators.
class RecordEventChannel final : public SimpleUnknownImp2<IPendrelRecordChannel, IPendrelChannelRate, 1> {
 public:
  // If the document is null or lacks IPendrelDataSource, m_source stays empty and OpenEvents
  // answers E_FAIL.
  RecordEventChannel(IUnknown* document, PendrelChannelRef channel, LONG record)
      : m_channel(channel), m_record(record) {
    if (document) {
      document->QueryInterface(IPendrelDataSource::iid,
                               Quor::ComPtrOut<IPendrelDataSource>::Bind(m_source));
    }
  }

  HRESULT OpenEvents(LONG position, IEnumEventEx** events) override {
    if (!events) return E_POINTER;
    *events = nullptr;
    if (!m_source) return E_FAIL;
    // The whole record, so that seeking reaches every event; reading goes on from the position.
    Quor::ComPtr<IUnknown> opened;
    const HRESULT hr = m_source->OpenEventEnumerator(m_channel, m_record, 0, kRecordEndOffset,
                                                     kEventKindExtended | kEventKindMarks,
                                                     Quor::ComPtrOut<IUnknown>::Bind(opened));
    // A success that gives no enumerator is turned into E_FAIL, so the caller gets either an error
    // or an object.
    if (FAILED(hr) || !opened) return FAILED(hr) ? hr : E_FAIL;
    Quor::ComPtr<IEnumEventEx> walk;
    opened->QueryInterface(IEnumEventEx::iid, Quor::ComPtrOut<IEnumEventEx>::Bind(walk));
    if (!walk) return E_NOINTERFACE;
    // A position of zero or below starts at the record's first tick with no seek; a later one
    // seeks from there to the record's end.
    if (position > 0) walk->Seek(FALSE, position, position, kRecordEndOffset);
    *events = walk.Detach();
    return S_OK;
  }
  // Event channels run at the record's tick rate: a 1:1 ratio with factor 1.0 and a zero sample
  // offset.
  HRESULT GetRateRatio(PendrelRateRatio* ratio) override {
    if (!ratio) return E_POINTER;
    *ratio = {1, 1, 1.0};
    return S_OK;
  }
  HRESULT GetSampleOffset(double* offset) override {
    if (!offset) return E_POINTER;
    *offset = 0.0;
    return S_OK;
  }

 private:
  Quor::ComPtr<IPendrelDataSource> m_source;  // the document, held
  PendrelChannelRef m_channel;
  LONG m_record;
};

// The comments of one record as they were when the list was made, walked forwards or backwards
// from the bound the first call gives.
class RecordCommentList final : public SimpleUnknownImp1<IPendrelCommentList, 0> {
 public:
  RecordCommentList(LONG record, std::vector<RecordComment> comments)
      : m_record(record), m_comments(std::move(comments)) {}

  // The first call fixes the start: forwards, the first comment whose tick is at or after the
  // bound; backwards, the last one at or before it. Later calls ignore the bound and step one
  // comment each. Example with ticks 10, 20, 30: forwards with bound 15 gives 20, then 30, then
  // S_FALSE; backwards with bound 25 gives 20, then 10, then S_FALSE.
  HRESULT NextComment(BOOL backward, LONG bound, LONG* position) override {
    if (!position) return E_POINTER;
    const LONG count = LONG(m_comments.size());
    if (!m_started) {
      m_started = true;
      m_next = backward ? count - 1 : 0;
      while (backward ? (m_next >= 0 && TickOf(m_next) > bound)
                      : (m_next < count && TickOf(m_next) < bound)) {
        m_next += backward ? -1 : 1;
      }
    }
    // Cleared before the range check, so GetComment after an S_FALSE answers S_FALSE instead of
    // giving the last comment again.
    m_current = -1;
    if (m_next < 0 || m_next >= count) return S_FALSE;
    m_current = m_next;
    *position = TickOf(m_current);
    m_next += backward ? -1 : 1;
    return S_OK;
  }

  HRESULT GetComment(IPendrelComment** comment) override {
    if (!comment) return E_POINTER;
    *comment = nullptr;
    if (m_current < 0) return S_FALSE;
    const RecordComment& found = m_comments[std::size_t(m_current)];
    *comment = HostComment::Create(m_record, TickOf(m_current), found.text,
                                   found.eventChannel.has_value());
    return S_OK;
  }

 private:
  // Ticks are narrowed to LONG, the type of positions on this interface.
  LONG TickOf(LONG index) const { return LONG(m_comments[std::size_t(index)].tick); }

  LONG m_record;
  std::vector<RecordComment> m_comments;
  // m_next is the index the next NextComment returns; m_current is the index GetComment reads, and
  // -1 when there is none.
  bool m_started = false;
  LONG m_next = 0;
  LONG m_current = -1;
};

}  // namespace

// The recording's event channels come first, all of them. Computed channels follow only when the
// channel exists and its value is events. The numbers come from the index space, which GetChannel
// and GetEventComment use to resolve them back.
std::vector<DWORD> DocumentRecordContents::EventChannels() {
  std::vector<DWORD> numbers;
  const ChannelIndexSpace& space = m_contents.Space();
  for (std::size_t i = 0; i < m_contents.Source().EventChannelCount(); ++i) {
    numbers.push_back(space.IndexOf({DocumentChannel::Kind::Events, i}));
  }
  for (std::size_t i = 0; i < m_contents.Channels().Count(); ++i) {
    const DocumentChannel computed{DocumentChannel::Kind::Computed, i};
    if (!m_contents.Channels().Exists(i)) continue;
    const std::optional<ChannelValue> value = m_contents.ValueOf(computed);
    if (value && value->IsEvents()) numbers.push_back(space.IndexOf(computed));
  }
  return numbers;
}

// The two list words are ignored, and every valid record gives the same count. An unknown record
// zeroes the count and answers E_INVALIDARG.
HRESULT DocumentRecordContents::GetChannelCount(LONG record, DWORD, DWORD, LONG* count) {
  return Tarn::Guarded([&] {
    if (!count) return E_POINTER;
    *count = 0;
    if (!m_contents.HasRecord(record)) return E_INVALIDARG;
    *count = LONG(EventChannels().size());
    return S_OK;
  });
}

HRESULT DocumentRecordContents::GetChannelItem(LONG record, DWORD, DWORD, LONG index,
                                               DWORD* number, DWORD* itemType) {
  return Tarn::Guarded([&] {
    if (!number || !itemType) return E_POINTER;
    if (!m_contents.HasRecord(record)) return E_INVALIDARG;
    // The list is rebuilt on this call, so the index is a position in the current list.
    const std::vector<DWORD> channels = EventChannels();
    if (index < 0 || std::size_t(index) >= channels.size()) return E_INVALIDARG;
    *number = channels[std::size_t(index)];
    *itemType = kEventChannelItemType;
    return S_OK;
  });
}

HRESULT DocumentRecordContents::GetChannel(LONG record, DWORD number, IPendrelRecordChannel** channel) {
  return Tarn::Guarded([&] {
    if (!channel) return E_POINTER;
    *channel = nullptr;
    // Any number the index space resolves is accepted, computed channels included, and the channel
    // is always given kind kChannelKind.
    if (!m_contents.HasRecord(record) || !m_contents.Space().Resolve(number)) return E_INVALIDARG;
    *channel = new RecordEventChannel(Identity(), {number, kChannelKind}, record);
    return S_OK;
  });
}

HRESULT DocumentRecordContents::GetComments(LONG record, IPendrelCommentList** comments) {
  return Tarn::Guarded([&] {
    if (!comments) return E_POINTER;
    *comments = nullptr;
    if (!m_contents.HasRecord(record)) return E_INVALIDARG;
    const std::vector<RecordComment>& all = m_contents.Source().Comments(std::size_t(record)).All();
    // A record with no comments answers S_FALSE with no list, so callers must check for a null
    // list.
    if (all.empty()) return S_FALSE;
    *comments = new RecordCommentList(record, all);
    (*comments)->AddRef();
    return S_OK;
  });
}

HRESULT DocumentRecordContents::GetEventComment(LONG record, DWORD number, LONG tick,
                                                IPendrelComment** comment, IQuorString** text) {
  return Tarn::Guarded([&] {
    if (!comment || !text) return E_POINTER;
    *comment = nullptr;
    *text = nullptr;
    if (!m_contents.HasRecord(record)) return E_INVALIDARG;
    const std::optional<DocumentChannel> channel = m_contents.Space().Resolve(number);
    // Only the recording's event channels carry comments; computed or unknown numbers answer
    // S_FALSE with both outputs null.
    if (!channel || channel->kind != DocumentChannel::Kind::Events) return S_FALSE;
    const RecordComments& comments = m_contents.Source().Comments(std::size_t(record));
    // An attached comment takes precedence over stored text, and at most one of the two outputs is
    // set.
    if (const RecordComment* attached = comments.OfEvent(channel->index, tick)) {
      *comment = HostComment::Create(record, tick, attached->text, true);
      return S_OK;
    }
    if (const std::u16string* stored = comments.EventText(channel->index, tick)) {
      *text = Quor::String(*stored).GetInterface();
      return S_OK;
    }
    return S_FALSE;
  });
}

}  // namespace PendrelHost
