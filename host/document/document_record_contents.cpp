#include "host/document/document_record_contents.h"

#include "core/com_ptr.h"
#include "host/framework/guarded_call.h"
#include "platform/win32/com_object.h"

namespace PendrelHost {

namespace {

// An event channel of one record, read through the document's own event enumerators.
class RecordEventChannel final : public SimpleUnknownImp2<IPendrelRecordChannel, IPendrelChannelRate, 1> {
 public:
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
    if (FAILED(hr) || !opened) return FAILED(hr) ? hr : E_FAIL;
    Quor::ComPtr<IEnumEventEx> walk;
    opened->QueryInterface(IEnumEventEx::iid, Quor::ComPtrOut<IEnumEventEx>::Bind(walk));
    if (!walk) return E_NOINTERFACE;
    if (position > 0) walk->Seek(FALSE, position, position, kRecordEndOffset);
    *events = walk.Detach();
    return S_OK;
  }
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

}  // namespace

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
    if (!m_contents.HasRecord(record) || !m_contents.Space().Resolve(number)) return E_INVALIDARG;
    *channel = new RecordEventChannel(Identity(), {number, kChannelKind}, record);
    return S_OK;
  });
}

HRESULT DocumentRecordContents::GetComments(LONG, IPendrelCommentList** comments) {
  if (!comments) return E_POINTER;
  *comments = nullptr;
  return S_FALSE;
}

}  // namespace PendrelHost
