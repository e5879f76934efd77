#include "host/recording/edf_recording.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/recording/edf_header.h"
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

std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", seconds);
  return text;
}

// One digital sample, two's complement and low byte first.
int32_t Digital(const unsigned char* bytes, int size) {
  if (size == 2) return int16_t(uint16_t(bytes[0] | bytes[1] << 8));
  const uint32_t raw = bytes[0] | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16;
  return int32_t(raw << 8) >> 8;
}

class EdfReader {
 public:
  explicit EdfReader(ByteSource& file) : m_file(file) {}

  Recording Read() {
    m_header = ReadEdfHeader(m_file);
    ChooseSignals();
    Recording recording = MakeRecording();
    AddNotes(recording);
    ReadDataRecords(recording);
    return recording;
  }

 private:
  [[noreturn]] void Fail(const std::string& reason) const {
    throw RecordingError(m_file.Name() + ": " + reason);
  }

  std::string NameOf(std::size_t signal) const {
    const std::string& label = m_header.signals[signal].label;
    return label.empty() ? "signal " + std::to_string(signal + 1) : label;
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
  // slow signals would otherwise be read until the system ends the process.
  void CheckMemoryFor(uint64_t ticks, double rate) const {
    const double needed = double(ticks) * double(m_kept.size()) * sizeof(float);
    const double memory = double(sysconf(_SC_PHYS_PAGES)) * double(sysconf(_SC_PAGE_SIZE));
    if (memory > 0 && needed > memory) {
      char text[160];
      std::snprintf(text, sizeof text, "its %zu signals at %g Hz would take %.1f GB, more than the %.1f GB of memory here",
                    m_kept.size(), rate, needed / 1e9, memory / 1e9);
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
    for (std::string& note : RateChangeNotes(m_file.Name(), KeptRates(), recording.SampleRate())) {
      recording.AddReadingNote(std::move(note));
    }
    for (const std::size_t signal : m_leftOut) {
      recording.AddReadingNote(m_file.Name() + ": left out: \"" + NameOf(signal) +
                               "\", the BDF trigger and status bits, which are not a measurement");
    }
  }

  std::vector<int64_t> KeptSamplesPerRecord() const {
    std::vector<int64_t> samples;
    for (const std::size_t signal : m_kept) samples.push_back(m_header.signals[signal].samplesPerRecord);
    return samples;
  }

  void ReadDataRecords(Recording& recording) {
    const std::size_t recordBytes = std::size_t(m_header.recordBytes);
    const uint64_t perChunk = std::max<uint64_t>(1, kChunkBytes / recordBytes);
    std::vector<unsigned char> chunk;
    std::optional<RecordRun> run;
    m_file.SeekTo(m_header.headerBytes);
    for (uint64_t first = 0; first < m_header.records; first += perChunk) {
      const uint64_t count = std::min(perChunk, m_header.records - first);
      chunk.resize(std::size_t(count) * recordBytes);
      if (m_file.Read(std::span(reinterpret_cast<char*>(chunk.data()), chunk.size())) != chunk.size()) {
        Fail("the file ended while it was read");
      }
      for (uint64_t i = 0; i < count; ++i) {
        const unsigned char* dataRecord = chunk.data() + i * recordBytes;
        // Only the first data record's time counts in a file that has no pauses.
        if (!run || m_header.discontinuous) {
          const double onset = Onset(dataRecord, first + i);
          if (!run || StartsNewRun(*run, onset, first + i, recording.SampleRate())) {
            if (run) EndRun(*run, recording);
            run.emplace(onset, KeptSamplesPerRecord(), m_fastestPerTick, m_expectedTicks);
          }
        }
        AddDataRecord(dataRecord, *run);
      }
    }
    EndRun(*run, recording);
  }

  // When a data record starts, in seconds from the header's start time: in an EDF+ file the
  // first annotation of its annotation signal says it; otherwise it follows the one before.
  double Onset(const unsigned char* dataRecord, uint64_t index) const {
    const double following = double(index) * m_header.recordDuration;
    if (!m_header.plus || !m_timekeeping) return following;
    const EdfSignalHeader& annotations = m_header.signals[*m_timekeeping];
    const auto* text = reinterpret_cast<const char*>(dataRecord + annotations.offsetInRecord);
    const std::string_view list(text, std::size_t(annotations.samplesPerRecord) * std::size_t(m_header.bytesPerSample));
    constexpr char kMarks[] = {kDurationMark, kTextMark};
    const std::size_t end = list.find_first_of(std::string_view(kMarks, 2));
    const std::string_view number = list.substr(0, end);
    double onset = 0.0;
    const char* start = number.data() + (!number.empty() && number[0] == '+' ? 1 : 0);
    const auto [after, error] = std::from_chars(start, number.data() + number.size(), onset);
    const bool read = end != std::string_view::npos && !number.empty() && (number[0] == '+' || number[0] == '-') &&
                      error == std::errc() && after == number.data() + number.size() && std::isfinite(onset);
    if (!read) {
      Fail("data record " + std::to_string(index + 1) + " does not begin its annotations with its start time");
    }
    return onset;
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
    for (std::size_t channel = 0; channel < m_kept.size(); ++channel) {
      const EdfSignalHeader& signal = m_header.signals[m_kept[channel]];
      const unsigned char* bytes = dataRecord + signal.offsetInRecord;
      const int size = m_header.bytesPerSample;
      const double gain = signal.Gain(), offset = signal.Offset();
      m_samples.resize(std::size_t(signal.samplesPerRecord));
      for (std::size_t i = 0; i < m_samples.size(); ++i) {
        m_samples[i] = float(double(Digital(bytes + i * std::size_t(size), size)) * gain + offset);
      }
      run.Add(channel, m_samples);
    }
    run.EndDataRecords(1);
  }

  void EndRun(RecordRun& run, Recording& recording) {
    CheckRecordLength(run.Ticks());
    const std::size_t record = recording.AddRecord(run.StartTime());
    NamingTheFile([&] { recording.AppendSamples(record, run.Finish()); });
    recording.CloseRecord(record);
  }

  ByteSource& m_file;
  EdfHeader m_header;
  std::vector<std::size_t> m_kept;     // signals that become channels
  std::vector<std::size_t> m_leftOut;  // signals named in a note
  std::optional<std::size_t> m_timekeeping;
  int64_t m_fastestSamples = 0;  // per data record, of the kept signals
  int64_t m_fastestPerTick = 1;
  std::size_t m_expectedTicks = 0;  // of the one record, when the file says
  std::vector<float> m_samples;  // of one signal in one data record
};

}  // namespace

Recording ReadEdfRecording(ByteSource& file) { return EdfReader(file).Read(); }

Recording LoadEdfRecording(const std::filesystem::path& path) { return ReadEdfRecording(*OpenFileBytes(path)); }

}  // namespace PendrelHost
