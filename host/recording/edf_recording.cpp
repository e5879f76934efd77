#include "host/recording/edf_recording.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/seconds_text.h"
#include "host/recording/edf_header.h"
#include "host/recording/edf_stored_signal.h"
#include "host/recording/message_bytes.h"
#include "host/recording/record_run.h"
#include "host/recording/recording_error.h"
#include "host/recording/signal_rates.h"

namespace PendrelHost {

namespace {

// Data records read from the file at a time, at most this many bytes of them (at least one).
constexpr std::size_t kChunkBytes = std::size_t(4) << 20;

// In the EDF+ annotation signal, a time-stamped annotation list starts with its onset, which
// 0x15 (then a duration) or 0x14 (then the texts) ends.
constexpr char kDurationMark = 0x15;
constexpr char kTextMark = 0x14;

// As many digits as an onset's annotation holds, not the tail of rounding that a sum of record
// durations carries.
std::string SecondsText(double seconds) { return Quor::SecondsText(seconds, 10); }

class EdfReader {
 public:
  EdfReader(std::unique_ptr<ByteSource> file, SampleHolding holding)
      : m_file(std::move(file)), m_name(m_file->Name()), m_holding(holding) {}

  Recording Read() {
    m_header = ReadEdfHeader(*m_file);
    ChooseSignals();
    Recording recording = MakeRecording();
    AddNotes(recording);
    AddRecordsBeyondNote(recording);
    ReadDataRecords(recording);
    AddReadWhereTheyStandNote(recording, m_misplaced, "start elsewhere than where they stand", m_firstMisplaced);
    AddReadWhereTheyStandNote(recording, m_unreadable, "begin their annotations with no start time that can be read",
                              m_firstUnreadable);
    return recording;
  }

 private:
  [[noreturn]] void Fail(const std::string& reason) const {
    throw RecordingError(m_name + ": " + reason);
  }

  // A signal as messages name it: its label may hold any bytes.
  std::string NameOf(std::size_t signal) const {
    const std::string& label = m_header.signals[signal].label;
    return label.empty() ? "signal " + std::to_string(signal + 1) : BytesInMessage(label);
  }

  void ChooseSignals() {
    for (std::size_t i = 0; i < m_header.signals.size(); ++i) {
      const EdfSignalHeader& signal = m_header.signals[i];
      if (signal.IsAnnotations()) {
        if (!m_timekeeping) m_timekeeping = i;
      } else if (m_header.bytesPerSample == 3 && signal.label == "Status") {
        m_leftOut.push_back(i);
      } else {
        m_kept.push_back(i);
        m_fastestSamples = std::max(m_fastestSamples, signal.samplesPerRecord);
      }
    }
    if (m_kept.empty()) Fail("cannot be read as a recording: it holds no signals besides its Status signal");
  }

  // A signal at the recording's rate is read from the file as it is asked for, unless the
  // file's pauses start new records; the others are read whole now, put on the recording's rate.
  void ChooseSignalsLeftInFile() {
    for (const std::size_t signal : m_kept) {
      const bool inFile = m_holding == SampleHolding::kInFiles && !m_header.discontinuous &&
                          AtRecordingRate(m_header.signals[signal].samplesPerRecord,
                                          m_fastestSamples, m_fastestPerTick);
      m_inFile.push_back(inFile);
      if (!inFile) m_held.push_back(signal);
    }
  }

  // The recording's errors (a rate out of range, a record too long) name the file here.
  template <typename Action>
  auto NamingTheFile(Action action) const {
    try {
      return action();
    } catch (const RecordingError& error) {
      Fail(error.what());
    }
  }

  Recording MakeRecording() {
    const RecordingRate rate = NamingTheFile([&] { return RecordingRateFor(KeptRates()); });
    m_fastestPerTick = rate.fastestPerTick;
    ChooseSignalsLeftInFile();
    Recording recording = NamingTheFile([&] { return Recording(rate.rate); });
    for (const std::size_t signal : m_kept) {
      const EdfSignalHeader& header = m_header.signals[signal];
      recording.AddChannel({header.label, header.physicalDimension});
    }
    recording.SetStartDateTime(m_header.startDateTime);
    // A file that is one record long can say now whether the host can hold it.
    const uint64_t ticks = TicksReached(m_header.records, m_fastestSamples, m_fastestPerTick);
    if (!m_header.discontinuous) CheckRecordLength(ticks);
    CheckMemoryFor(ticks, recording.SampleRate());
    if (!m_header.discontinuous) m_expectedTicks = std::size_t(ticks);
    return recording;
  }

  // Slow signals put on a fast signal's rate take far more room than the file: a file of many
  // slow signals would otherwise be read until the system ends the process. Signals left in the
  // file take room only when something asks for one whole.
  void CheckMemoryFor(uint64_t ticks, double rate) const {
    const double needed = double(ticks) * double(m_held.size()) * sizeof(float);
    const double memory = double(sysconf(_SC_PHYS_PAGES)) * double(sysconf(_SC_PAGE_SIZE));
    if (memory > 0 && needed > memory) {
      char text[160];
      std::snprintf(
          text, sizeof text,
          "its %zu signals at %g Hz would take %.1f GB, more than the %.1f GB of memory here",
          m_held.size(), rate, needed / 1e9, memory / 1e9);
      Fail(text);
    }
  }

  void CheckRecordLength(uint64_t ticks) const {
    if (ticks > INT32_MAX) {
      Fail("a record of " + std::to_string(ticks) + " samples per signal exceeds the host's 2^31 - 1");
    }
  }

  std::vector<SignalRate> KeptRates() const {
    std::vector<SignalRate> rates;
    for (const std::size_t signal : m_kept) {
      rates.push_back({NameOf(signal), double(m_header.signals[signal].samplesPerRecord) / m_header.recordDuration});
    }
    return rates;
  }

  void AddNotes(Recording& recording) const {
    for (std::string& note : RateChangeNotes(m_name, KeptRates(), recording.SampleRate())) {
      recording.AddReadingNote(std::move(note));
    }
    for (const std::size_t signal : m_leftOut) {
      recording.AddReadingNote(m_name + ": left out: \"" + NameOf(signal) +
                               "\", the BDF trigger and status bits, which are not a measurement");
    }
  }

  // Bytes past the data records the header names are no part of the recording: a writer that
  // stopped before it counted them left them, whole data records and one it cut short. What they
  // hold is told, so that no one takes the recording for all the file holds.
  void AddRecordsBeyondNote(Recording& recording) const {
    const uint64_t data = m_file->Size() - m_header.headerBytes;
    const uint64_t held = data / m_header.recordBytes;
    const uint64_t cut = data % m_header.recordBytes;
    if (held <= m_header.records && cut == 0) return;
    const uint64_t beyond = held - m_header.records;
    std::string note = m_name + ": the header names " + std::to_string(m_header.records) +
                       " data records, but the file holds " + std::to_string(held);
    if (cut > 0) {
      note += " and " + std::to_string(cut) + " of the " + std::to_string(m_header.recordBytes) +
              " bytes of one more, cut short";
    }
    const std::string duration = " (" + SecondsText(double(beyond) * m_header.recordDuration) + ")";
    if (cut == 0) {
      note += ": the " + (beyond == 1 ? "last one is" : std::to_string(beyond) + " after them are") + " left out" +
              duration;
    } else if (beyond == 0) {
      note += ": the cut one is left out";
    } else {
      note += ": the " + (beyond == 1 ? std::string("one") : std::to_string(beyond)) + " after them" + duration +
              " and the cut one are left out";
    }
    recording.AddReadingNote(std::move(note));
  }

  // In an EDF+C file every data record follows the one before without a pause; one whose
  // annotations give it another start, or a start that cannot be read, is still read where it
  // stands, and that is told, with the first such record and how many there are.
  bool ChecksPlacement() const { return m_header.plus && !m_header.discontinuous && m_timekeeping; }

  void CheckPlacement(std::string_view annotations, uint64_t index, double start, double rate) {
    const std::optional<double> onset = ReadOnset(annotations);
    if (!onset) {
      if (m_unreadable++ == 0) {
        m_firstUnreadable =
            "data record " + std::to_string(index + 1) + ", with " + QuotedBytes(OnsetText(annotations));
      }
      return;
    }
    const double placed = start + double(index) * m_header.recordDuration;
    if (std::fabs(*onset - placed) <= 0.5 / rate) return;
    if (m_misplaced++ == 0) {
      m_firstMisplaced = "data record " + std::to_string(index + 1) + " starts at " + SecondsText(*onset) +
                         " by its annotations, where it stands at " + SecondsText(placed);
    }
  }

  // The annotations of the data records after the first, read alone, when the signals stay in
  // the file.
  void CheckPlacementInFile(double start, double rate) {
    const EdfSignalHeader& annotations = m_header.signals[*m_timekeeping];
    std::string bytes(std::size_t(annotations.samplesPerRecord) * std::size_t(m_header.bytesPerSample), '\0');
    for (uint64_t index = 1; index < m_header.records; ++index) {
      const uint64_t at = m_header.headerBytes + index * m_header.recordBytes + annotations.offsetInRecord;
      if (m_file->ReadAt(at, bytes) != bytes.size()) Fail("the file ended while it was read");
      CheckPlacement(bytes, index, start, rate);
    }
  }

  // Data records of an EDF+C file read where they stand though their annotations say otherwise,
  // or nothing that can be read: how many, and the first.
  void AddReadWhereTheyStandNote(Recording& recording, uint64_t count, const char* what,
                                 const std::string& first) const {
    if (count == 0) return;
    recording.AddReadingNote(m_name + ": " + std::to_string(count) + " of its " + std::to_string(m_header.records) +
                             " data records " + what + " in this continuous (EDF+C) file, the first: " + first +
                             "; each is read where it stands, following the one before");
  }

  std::vector<int64_t> HeldSamplesPerRecord() const {
    std::vector<int64_t> samples;
    for (const std::size_t signal : m_held)
      samples.push_back(m_header.signals[signal].samplesPerRecord);
    return samples;
  }

  // Only the first data record is read, for its time, when every signal stays in the file.
  void ReadDataRecords(Recording& recording) {
    const std::size_t recordBytes = std::size_t(m_header.recordBytes);
    const uint64_t perChunk = std::max<uint64_t>(1, kChunkBytes / recordBytes);
    const uint64_t records = m_held.empty() ? 1 : m_header.records;
    std::vector<unsigned char> chunk;
    std::optional<RecordRun> run;
    m_file->SeekTo(m_header.headerBytes);
    for (uint64_t first = 0; first < records; first += perChunk) {
      const uint64_t count = std::min(perChunk, records - first);
      chunk.resize(std::size_t(count) * recordBytes);
      if (m_file->Read(std::span(reinterpret_cast<char*>(chunk.data()), chunk.size())) !=
          chunk.size()) {
        Fail("the file ended while it was read");
      }
      for (uint64_t i = 0; i < count; ++i) {
        const unsigned char* dataRecord = chunk.data() + i * recordBytes;
        // Only the first data record's time counts in a file that has no pauses.
        if (!run || m_header.discontinuous) {
          const double onset = Onset(dataRecord, first + i);
          if (!run || StartsNewRun(*run, onset, first + i, recording.SampleRate())) {
            if (run) EndRun(*run, recording);
            run.emplace(onset, HeldSamplesPerRecord(), m_fastestSamples, m_fastestPerTick,
                        m_expectedTicks);
          }
        } else if (ChecksPlacement()) {
          CheckPlacement(AnnotationsOf(dataRecord), first + i, run->StartTime(), recording.SampleRate());
        }
        AddDataRecord(dataRecord, *run);
      }
    }
    if (records < m_header.records && ChecksPlacement()) {
      CheckPlacementInFile(run->StartTime(), recording.SampleRate());
    }
    run->EndDataRecords(m_header.records - records);
    EndRun(*run, recording);
  }

  // The annotation list of a data record's annotation signal.
  std::string_view AnnotationsOf(const unsigned char* dataRecord) const {
    const EdfSignalHeader& annotations = m_header.signals[*m_timekeeping];
    const auto* text = reinterpret_cast<const char*>(dataRecord + annotations.offsetInRecord);
    return std::string_view(text, std::size_t(annotations.samplesPerRecord) * std::size_t(m_header.bytesPerSample));
  }

  // The start time that begins an annotation list, when it begins with one.
  static std::optional<double> ReadOnset(std::string_view list) {
    constexpr char kMarks[] = {kDurationMark, kTextMark};
    const std::size_t end = list.find_first_of(std::string_view(kMarks, 2));
    const std::string_view number = list.substr(0, end);
    double onset = 0.0;
    const char* start = number.data() + (!number.empty() && number[0] == '+' ? 1 : 0);
    const auto [after, error] = std::from_chars(start, number.data() + number.size(), onset);
    const bool read = end != std::string_view::npos && !number.empty() && (number[0] == '+' || number[0] == '-') &&
                      error == std::errc() && after == number.data() + number.size() && std::isfinite(onset);
    return read ? std::optional<double>(onset) : std::nullopt;
  }

  // What stands where a data record's start time should, to quote: the bytes before the first
  // mark, up to the first NUL (the list's padding), no more than a start time's length could be.
  static std::string_view OnsetText(std::string_view list) {
    constexpr char kEnds[] = {kDurationMark, kTextMark, '\0'};
    constexpr std::size_t kLongest = 32;
    return list.substr(0, std::min({list.find_first_of(std::string_view(kEnds, 3)), list.size(), kLongest}));
  }

  // When a data record starts, in seconds from the header's start time: in an EDF+ file the
  // first annotation of its annotation signal says it; otherwise it follows the one before.
  double Onset(const unsigned char* dataRecord, uint64_t index) const {
    const double following = double(index) * m_header.recordDuration;
    if (!m_header.plus || !m_timekeeping) return following;
    const std::optional<double> onset = ReadOnset(AnnotationsOf(dataRecord));
    if (!onset) {
      Fail("data record " + std::to_string(index + 1) + " does not begin its annotations with its start time");
    }
    NamingTheFile([&] { Recording::CheckRecordStart(*onset); });
    return *onset;
  }

  // In an EDF+D file, a data record that does not follow the one before starts a new record.
  bool StartsNewRun(const RecordRun& run, double onset, uint64_t index, double rate) const {
    const double expected = run.StartTime() + double(run.DataRecords()) * m_header.recordDuration;
    const double halfTick = 0.5 / rate;
    if (onset < expected - halfTick) {
      Fail("data record " + std::to_string(index + 1) + " starts at " + SecondsText(onset) +
           ", before the one before it ends (" + SecondsText(expected) + ")");
    }
    return onset > expected + halfTick;
  }

  void AddDataRecord(const unsigned char* dataRecord, RecordRun& run) {
    for (std::size_t held = 0; held < m_held.size(); ++held) {
      const EdfSignalHeader& signal = m_header.signals[m_held[held]];
      const unsigned char* bytes = dataRecord + signal.offsetInRecord;
      const int size = m_header.bytesPerSample;
      const double gain = signal.Gain(), offset = signal.Offset();
      m_samples.resize(std::size_t(signal.samplesPerRecord));
      for (std::size_t i = 0; i < m_samples.size(); ++i) {
        m_samples[i] = EdfPhysical(EdfDigital(bytes + i * std::size_t(size), size), gain, offset);
      }
      run.Add(held, m_samples);
    }
    run.EndDataRecords(1);
  }

  // The run's signals read whole, and those left in the file, in the order of the channels.
  void EndRun(RecordRun& run, Recording& recording) {
    CheckRecordLength(run.Ticks());
    const std::size_t record = NamingTheFile([&] { return recording.AddRecord(run.StartTime()); });
    std::vector<std::vector<float>> held = run.Finish();
    std::vector<Recording::WholeSignal> channels(m_kept.size());
    for (std::size_t channel = 0, next = 0; channel < m_kept.size(); ++channel) {
      if (m_inFile[channel]) {
        channels[channel] =
            std::make_shared<const EdfStoredSignal>(File(), m_header, m_kept[channel]);
      } else {
        channels[channel] = std::move(held[next++]);
      }
    }
    NamingTheFile([&] { recording.AppendStoredSamples(record, std::move(channels)); });
    recording.CloseRecord(record);
  }

  // The file, handed to the signals left in it once it has been read through: only a file
  // without pauses leaves signals in it, and it is one record, read through when it ends.
  std::shared_ptr<const SharedBytes> File() {
    if (!m_shared) m_shared = std::make_shared<const SharedBytes>(std::move(m_file));
    return m_shared;
  }

  std::unique_ptr<ByteSource> m_file;
  std::string m_name;  // of the file, in messages
  SampleHolding m_holding;
  std::shared_ptr<const SharedBytes> m_shared;  // m_file, once signals are left in it
  EdfHeader m_header;
  std::vector<std::size_t> m_kept;     // signals that become channels
  std::vector<bool> m_inFile;          // of each channel: read from the file when asked for
  std::vector<std::size_t> m_held;     // signals read whole, in the order of their channels
  std::vector<std::size_t> m_leftOut;  // signals named in a note
  std::optional<std::size_t> m_timekeeping;
  int64_t m_fastestSamples = 0;  // per data record, of the kept signals
  int64_t m_fastestPerTick = 1;
  std::size_t m_expectedTicks = 0;  // of the one record, when the file says
  std::vector<float> m_samples;  // of one signal in one data record
  uint64_t m_misplaced = 0;      // data records of an EDF+C file whose start is not their place
  std::string m_firstMisplaced;  // the first of them, in words
  uint64_t m_unreadable = 0;      // data records of an EDF+C file whose start cannot be read
  std::string m_firstUnreadable;  // the first of them, in words
};

}  // namespace

Recording ReadEdfRecording(std::unique_ptr<ByteSource> file, SampleHolding holding) {
  return EdfReader(std::move(file), holding).Read();
}

Recording LoadEdfRecording(const std::filesystem::path& path) {
  return ReadEdfRecording(OpenFileBytes(path), SampleHolding::kInFiles);
}

}  // namespace PendrelHost
