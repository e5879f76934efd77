/*
 * Collects a channel's data from a host data source into a list of byte items, either as float
 * values or as fixed-size event records. It also builds computed channels and calculation
 * enumerators from formulas and parameter text. Run opens one enumerator, drains it block by block
 * and keeps it in m_pass until Stop clears both. CreateEnum adds an arithmetic channel once per
 * formula, and SetSources opens an event enumerator over that channel. When made with channel word
 * 0, the getter also listens to the source's online sampling and stops when sampling stops.
 */
#include "hostframework/extlib/event_enum_data_getter.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "hostframework/extlib/host_calls.h"
#include "hostframework/extlib/host_queries.h"
#include "platform/pendrel/arithmetic_channels.h"

namespace ExtLib {

namespace {

// An event record larger than this is no record the host makes.
constexpr DWORD kLargestRecord = 4096;
// Records asked for per Next call; the event buffer holds this many records of the host's size.
constexpr int kRecordsPerBlock = 256;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// Finds "ch" or "channel" followed by digits. For example, "rch12+vchannel3+ch12" gives 12 with
// the 'r' flag, 3 with the 'v' flag and 12 with neither. Only a repeat equal in all three fields
// is dropped.
std::vector<ChannelReference> ReadChannelReferences(const std::u16string& text) {
  std::vector<ChannelReference> references;
  // Each "c" followed by "h", not in the last two places.
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] != u'c' || text[i + 1] != u'h') continue;
    const char16_t before = i > 0 ? text[i - 1] : u'\0';
    std::size_t at = i + 2;
    if (text.compare(at, 5, u"annel") == 0) at += 5;
    if (at >= text.size() || !IsDigit(text[at])) continue;
    long long number = 0;
    // The loop stops once the number passes 0x7FFFFFFF, so one more digit at most: the largest
    // value, 2147483647 * 10 + 9, still fits in long long.
    while (at < text.size() && IsDigit(text[at]) && number <= 0x7FFFFFFF) {
      number = number * 10 + (text[at++] - u'0');
    }
    if (number > 0x7FFFFFFF) continue;  // not a channel any recording has
    const ChannelReference reference{LONG(number), before == u'r', before == u'v'};
    if (std::find(references.begin(), references.end(), reference) == references.end()) {
      references.push_back(reference);
    }
  }
  return references;
}

// Only a getter with channel word 0 listens to online sampling; m_advised records whether the sink
// was taken, so the destructor removes only a sink it added.
EventEnumDataGetter::EventEnumDataGetter(IPendrelDataSource* source, Callback stopped,
                                         DWORD channelWord)
    : m_source(source), m_stopped(std::move(stopped)), m_channelWord(channelWord) {
  if (m_channelWord != 0) return;
  if (const auto online = OnlineSource()) {
    m_advised = SUCCEEDED(online->AddSink(this));
  }
}

EventEnumDataGetter::EventEnumDataGetter(IPendrelDataSource* source, DWORD channelWord)
    : EventEnumDataGetter(source, nullptr, channelWord) {}

EventEnumDataGetter::~EventEnumDataGetter() {
  // The source is still held here: unadvising asks it for its online data once more.
  if (m_advised) {
    if (const auto online = OnlineSource()) online->RemoveSink(this);
  }
  // The sink is removed before Stop drops what the last pass collected.
  Stop();
}

Quor::ComPtr<IPendrelOnlineDataSource> EventEnumDataGetter::OnlineSource() const {
  Quor::ComPtr<IPendrelOnlineDataSource> online;
  if (m_source) {
    m_source->QueryInterface(IPendrelOnlineDataSource::iid,
                             Quor::ComPtrOut<IPendrelOnlineDataSource>::Bind(online));
  }
  return online;
}

bool EventEnumDataGetter::Run(PendrelChannelRef channel, LONG record, LONG from, double time,
                              Form form) {
  // Each run starts from nothing: the previous pass's enumerator and items go first.
  Stop();
  if (!m_source) return false;
  // -1.0 asks for the record's start time; if the record info cannot be read, m_time stays -1.0.
  if (time == -1.0) {
    PendrelRecordInfo info{};
    if (SUCCEEDED(m_source->GetRecordInfo(record, &info))) time = info.startTime;
  }
  m_time = time;
  if (form == Form::kValues) {
    Quor::ComPtr<IEnumFloatEx> values;
    const HRESULT opened =
        m_source->OpenFloatEnumerator(channel, record, from, Quor::ComPtrOut<IEnumFloatEx>::Bind(values));
    if (FAILED(opened) || !values) return false;
    // m_pass keeps the enumerator alive and m_running lets Stop clear it, even when nothing is
    // read.
    m_pass = Quor::ComPtr<IUnknown>(values.Get());
    m_running = true;
    // A value enumerator counts as a success even when it yields no values.
    CollectValues(*values.Get());
    return true;
  }
  Quor::ComPtr<IUnknown> object;
  const HRESULT opened =
      m_source->OpenEventEnumerator(channel, record, from, kRecordEndOffset,
                                    kEventKindExtended | kEventKindMarks,
                                    Quor::ComPtrOut<IUnknown>::Bind(object));
  if (FAILED(opened) || !object) return false;
  Quor::ComPtr<IEnumEventEx> events = Query<IEnumEventEx>(object.Get());
  if (!events) return false;
  m_pass = object;
  m_running = true;
  if (CollectEvents(*events.Get())) return true;
  // A record size the code rejects clears the pass again, so a failed run leaves nothing running.
  Stop();
  return false;
}

bool EventEnumDataGetter::CollectEvents(IEnumEventEx& events) {
  DWORD size = 0;
  // A size of 0 or above 4096 bytes is rejected before allocating up to 4096 * 256 bytes.
  if (FAILED(events.GetEventSize(&size)) || size == 0 || size > kLargestRecord) return false;
  const auto buffer = std::make_unique<BYTE[]>(std::size_t(size) * kRecordsPerBlock);
  for (;;) {
    int fetched = 0;
    LONG next = 0;
    const HRESULT hr = events.Next(int(size) * kRecordsPerBlock, kRecordEndOffset, buffer.get(),
                                   &fetched, &next);
    if (FAILED(hr) || fetched <= 0) break;
    // A host that reports more than a block is cut to the block, so reading never passes the
    // buffer's end.
    const int count = std::min(fetched, kRecordsPerBlock);
    for (int i = 0; i < count; ++i) {
      const BYTE* item = buffer.get() + std::size_t(i) * size;
      m_items.emplace_back(item, item + size);
    }
    // S_FALSE marks the last block, which has been stored by now.
    if (hr == S_FALSE) break;
  }
  return true;
}

void EventEnumDataGetter::CollectValues(IEnumFloatEx& values) {
  float block[kRecordsPerBlock];
  for (;;) {
    int fetched = 0;
    const HRESULT hr = values.Next(kRecordsPerBlock, block, &fetched);
    if (FAILED(hr) || fetched <= 0) break;
    for (int i = 0; i < std::min(fetched, kRecordsPerBlock); ++i) {
      const auto* bytes = reinterpret_cast<const BYTE*>(&block[i]);
      // Each float is stored as its four bytes, the same item shape as an event record.
      m_items.emplace_back(bytes, bytes + sizeof(float));
    }
    if (hr == S_FALSE) break;
  }
}

bool EventEnumDataGetter::OpenEnumeration(DWORD classType, bool withoutData,
                                          const Quor::String& params) {
  // Only ASCII capitals are lowered; the host still receives the original text through SetParams.
  std::u16string lowered(params.c_str(), params.Length());
  for (char16_t& c : lowered) {
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  }
  m_references = ReadChannelReferences(lowered);
  ITarnClassRegistry* registry = GetTarnClassRegistry();
  if (!registry) return false;
  Quor::ComPtr<ITarnClassObject> found;
  registry->FindClassObject(classType, Quor::ComPtrOut<ITarnClassObject>::Bind(found));
  const auto enumClass = Query<ICalcEnumClass2>(found.Get());
  if (!enumClass) return false;
  // The previous enumerator goes first, so a failure here leaves none open.
  m_opened.Clear();
  // Without data the enumerator is made with 0 in place of the source pointer.
  const LONG_PTR data = withoutData ? 0 : reinterpret_cast<LONG_PTR>(m_source.Get());
  enumClass->CreateEnum(nullptr, data, Quor::ComPtrOut<ICalcEnum>::Bind(m_opened));
  if (!m_opened) return false;
  return SUCCEEDED(m_opened->SetParams(TextArgument(params)));
}

bool EventEnumDataGetter::CreateEnum(DWORD enumId, const Quor::String& formula) {
  // The previous enumerator is dropped even when the channel is reused; SetSources opens a new
  // one.
  m_enumerator.Clear();
  m_enumId = enumId;
  // A getter asked again for the same enumerator opens a new one over its channel, whose
  // events the host keeps.
  if (m_channel && formula == m_formula) return true;
  auto channels = Query<IPendrelArithmeticChannels>(m_source.Get());
  if (!channels) return false;
  // Every getter computes its own channel, so that no other getter's enumerator shares it.
  static std::atomic<unsigned> count{0};
  const Quor::String name(std::string("EnumUnderTest") + std::to_string(++count));
  IQuorString* actual = nullptr;
  PendrelChannelRef channel = kNoChannel;
  const HRESULT added = channels->AddChannel(0, VARIANT_FALSE, TextArgument(name), &actual, &channel);
  // The name the host actually used is not needed, only its reference released.
  if (actual) actual->Release();
  if (FAILED(added) || channel.IsNone()) return false;
  if (!SetArithmeticFormula(m_source.Get(), channel, formula, Quor::String())) return false;
  // Stored only after the formula is set, so the reuse test above matches only a working channel.
  m_channel = channel;
  m_formula = formula;
  return true;
}

bool EventEnumDataGetter::SetSources(LONG record, LONG tick, double time) {
  m_enumerator.Clear();
  if (!m_source || !m_channel) return false;
  if (time == -1.0) {
    PendrelRecordInfo info{};
    if (SUCCEEDED(m_source->GetRecordInfo(record, &info))) time = info.startTime;
  }
  m_time = time;
  Quor::ComPtr<IUnknown> object;
  // Over the whole record, so that the enumerator can seek back before the tick it starts at;
  // reading goes on from the first event at or after the tick.
  const HRESULT opened = m_source->OpenEventEnumerator(
      *m_channel, record, 0, kRecordEndOffset, kEventKindExtended | kEventKindMarks,
      Quor::ComPtrOut<IUnknown>::Bind(object));
  if (FAILED(opened) || !object) return false;
  m_enumerator = Query<IEnumEventEx>(object.Get());
  // A tick of 0 or below keeps the enumerator at the record's start.
  if (m_enumerator && tick > 0) m_enumerator->Seek(FALSE, tick, tick, kRecordEndOffset);
  return bool(m_enumerator);
}

void EventEnumDataGetter::Stop() {
  // Nothing to clear unless Run started a pass.
  if (!m_running) return;
  m_pass.Clear();
  m_items.clear();
  m_running = false;
}

HRESULT EventEnumDataGetter::OnSamplingStarting(DWORD, VARIANT_BOOL* proceed) {
  // The getter never holds sampling back.
  if (proceed) *proceed = VARIANT_TRUE;
  return S_OK;
}

HRESULT EventEnumDataGetter::OnSamplingStopped(DWORD, DWORD) {
  // The callback runs before Stop, while the collected items are still there.
  if (m_stopped) m_stopped();
  Stop();
  return S_OK;
}

HRESULT EventEnumDataGetter::GetUpdateInterval(DWORD* interval) {
  if (!interval) return E_POINTER;
  *interval = 0;
  return S_OK;
}

HRESULT EventEnumDataGetter::GetDataInterest(DWORD* interest) {
  if (!interest) return E_POINTER;
  *interest = 0;
  return S_OK;
}

}  // namespace ExtLib
