#include "host/recording/wfdb_recording.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/seconds_text.h"
#include "host/recording/message_bytes.h"
#include "host/recording/rate_converter.h"
#include "host/recording/recording_error.h"
#include "host/recording/sample_pages.h"
#include "host/recording/signal_rates.h"
#include "host/recording/wfdb_formats.h"
#include "host/recording/wfdb_stored_signal.h"

namespace PendrelHost {

namespace {

// Headers are a few lines; anything larger is some other file named like one.
constexpr uint64_t kLargestHeader = 1 << 20;
// Groups of bytes decoded at a time: few enough that the bytes and the decoded samples stay in
// the processor's cache and touch few fresh pages.
constexpr std::size_t kGroupsPerBlock = 1 << 12;
// Blocks of bytes read at a time where the bytes are only summed: a few hundred kilobytes, so
// that a long file costs few reads.
constexpr std::size_t kPartsPerRead = 64;

// A sample its format marks invalid: where it stands (frame from 0, signal of the header) and
// the value that marks it.
struct InvalidSample {
  uint64_t frame = 0;
  std::size_t signal = 0;
  int64_t value = 0;
  int format = 0;
};

// Consecutive signals kept in one signal file.
struct SignalGroup {
  std::size_t first = 0;
  std::size_t count = 0;
  const WfdbFormat* format = nullptr;
  std::unique_ptr<ByteSource> file;
};

// A signal file's name in a header stands beside the header unless it is absolute.
std::filesystem::path SignalFilePath(const std::filesystem::path& header, const std::string& name) {
  const std::filesystem::path file(name);
  return file.is_absolute() ? file : header.parent_path() / file;
}

std::string ReadHeaderText(const std::filesystem::path& path) {
  const std::unique_ptr<ByteSource> file = OpenFileBytes(path);
  if (file->Size() > kLargestHeader) {
    throw RecordingError(path.string() + ": is too large for a WFDB header (" +
                         std::to_string(file->Size()) + " bytes)");
  }
  std::string text(file->Size(), '\0');
  text.resize(file->Read(text));
  return text;
}

class WfdbLoader {
 public:
  WfdbLoader(const WfdbHeader& header, std::string_view name, const WfdbFileOpener& open,
             SampleHolding holding)
      : m_header(header), m_name(name), m_open(open), m_holding(holding) {}

  Recording Load() {
    CheckRecord();
    for (const WfdbSignal& signal : m_header.signals) CheckSignal(signal);
    FormGroups();
    LeaveOutUnreadableGroups();
    Recording recording = MakeRecording();
    const int64_t frames = CountFrames();
    if (ReadsOnDemand()) {
      LeaveInFiles(recording, frames);
      AddInvalidSamplesNote(recording);
      return recording;
    }
    std::vector<std::vector<float>> channels(m_channelCount);
    for (std::vector<float>& samples : channels) ResizeForFilling(samples, std::size_t(frames));
    m_sums.assign(m_header.signals.size(), 0);
    for (SignalGroup& group : m_groups) ReadGroup(group, frames, channels);
    CheckSums();
    AddInvalidSamplesNote(recording);
    // A record faster than the host's limit is filtered and decimated by a whole number.
    if (m_samplesPerTick > 1) {
      for (std::vector<float>& samples : channels) samples = Decimated(samples, m_samplesPerTick);
    }
    const std::size_t record = recording.AddRecord(0.0);
    recording.AppendSamples(record, std::move(channels));
    recording.CloseRecord(record);
    return recording;
  }

 private:
  // Samples stay in the files unless a file's format must be decoded from its start, or the
  // record must be decimated.
  bool ReadsOnDemand() const {
    if (m_holding != SampleHolding::kInFiles || m_samplesPerTick > 1) return false;
    return std::ranges::all_of(
        m_groups, [](const SignalGroup& group) { return WfdbReadsAnywhere(*group.format); });
  }

  // The files are read through once, for their checksums, which keep a damaged file from being
  // taken for a record, and for the samples they mark invalid, which are told: their samples are
  // summed and counted, not converted or kept.
  void LeaveInFiles(Recording& recording, int64_t frames) {
    m_sums.assign(m_header.signals.size(), 0);
    const bool marksInvalid = std::ranges::any_of(
        m_groups, [](const SignalGroup& group) { return group.format->invalidSample.has_value(); });
    if (HasChecksums() || marksInvalid) {
      for (SignalGroup& group : m_groups) ScanGroup(group, frames);
      CheckSums();
    }
    std::vector<Recording::WholeSignal> channels;
    for (SignalGroup& group : m_groups) {
      const WfdbSignal* signals = m_header.signals.data() + group.first;
      const auto file = std::make_shared<const WfdbSignalFile>(
          std::move(group.file), *group.format, uint64_t(signals[0].byteOffset), group.count);
      for (std::size_t i = 0; i < group.count; ++i) {
        channels.push_back(std::make_shared<const WfdbStoredSignal>(file, i, signals[i], frames));
      }
    }
    const std::size_t record = recording.AddRecord(0.0);
    recording.AppendStoredSamples(record, std::move(channels));
    recording.CloseRecord(record);
  }

  bool HasChecksums() const {
    return m_header.samplesPerSignal &&
           std::ranges::any_of(m_header.signals, [](const WfdbSignal& signal) {
             return signal.checksum.has_value();
           });
  }

  // The reasons quote the header's file names and descriptions, which may hold any bytes.
  [[noreturn]] void Fail(const std::string& reason, std::size_t line = 0) const {
    throw RecordingError(std::string(m_name) + (line ? ":" + std::to_string(line) : "") + ": " +
                         BytesInMessage(reason));
  }

  std::string Describe(const WfdbSignal& signal) const {
    const std::size_t index = std::size_t(&signal - m_header.signals.data());
    std::string text = "signal " + std::to_string(index + 1);
    return signal.description.empty() ? text : text + " (" + signal.description + ")";
  }

  void CheckRecord() const {
    if (m_header.segments) {
      Fail("is a multi-segment record (" + std::to_string(*m_header.segments) +
           " segments); the host reads single-segment records: open one segment's header instead");
    }
    if (m_header.signals.empty()) Fail("the record has no signals");
  }

  void CheckSignal(const WfdbSignal& signal) const {
    if (signal.samplesPerFrame != 1) {
      Fail("is a multi-frequency record: " + Describe(signal) + " has " +
               std::to_string(signal.samplesPerFrame) +
               " samples per frame; the host reads records whose signals share one frequency",
           signal.line);
    }
    if (signal.skew != 0) {
      Fail(Describe(signal) + " is skewed by " + std::to_string(signal.skew) +
               " samples, which the host does not correct",
           signal.line);
    }
    if (signal.gain == 0.0) {
      Fail(Describe(signal) + " has an ADC gain of 0: its amplitude is uncalibrated", signal.line);
    }
    if (signal.fileName == "-")
      Fail(Describe(signal) + " is read from the standard input", signal.line);
    // The system would open the file the name names up to the NUL: another file.
    if (signal.fileName.find('\0') != std::string::npos) {
      Fail(Describe(signal) + "'s file name '" + signal.fileName + "' holds a NUL byte, which no file name holds",
           signal.line);
    }
  }

  // Signals that share a file are consecutive and stored alike.
  void FormGroups() {
    const std::vector<WfdbSignal>& signals = m_header.signals;
    for (std::size_t i = 0; i < signals.size(); ++i) {
      if (i > 0 && signals[i].fileName == signals[i - 1].fileName) {
        const WfdbSignal& first = signals[m_groups.back().first];
        if (signals[i].format != first.format || signals[i].byteOffset != first.byteOffset) {
          Fail(Describe(signals[i]) + " shares " + first.fileName + " with " + Describe(first) +
                   " but not its format and byte offset",
               signals[i].line);
        }
        ++m_groups.back().count;
        continue;
      }
      for (const SignalGroup& group : m_groups) {
        if (signals[group.first].fileName == signals[i].fileName) {
          Fail(Describe(signals[i]) + " names " + signals[i].fileName + " again after other files",
               signals[i].line);
        }
      }
      m_groups.push_back({i, 1, FindWfdbFormat(signals[i].format), nullptr});
    }
  }

  // The signals of a file in a format the host does not read are left out, named in a note,
  // and the record is read without them. Format 0 stands for signals that were not recorded.
  void LeaveOutUnreadableGroups() {
    std::string leftOut;
    std::vector<SignalGroup> readable;
    for (SignalGroup& group : m_groups) {
      if (group.format) {
        readable.push_back(std::move(group));
        continue;
      }
      for (std::size_t i = group.first; i < group.first + group.count; ++i) {
        const WfdbSignal& signal = m_header.signals[i];
        leftOut += (leftOut.empty() ? "" : "; ") + Describe(signal) + ", in format " + std::to_string(signal.format) +
                   (signal.format == 0 ? ", which holds no samples" : "");
      }
    }
    m_groups = std::move(readable);
    if (!leftOut.empty()) {
      const std::string reads = " (the host reads formats 8, 16, 24, 32, 61, 80, 160, 212, 310 and 311)";
      if (m_groups.empty()) Fail("no signal is in a format the host reads: " + leftOut + reads);
      m_notes.push_back(std::string(m_name) + ": left out: " + leftOut + reads);
    }
    for (const SignalGroup& group : m_groups) {
      for (std::size_t i = 0; i < group.count; ++i) m_channelOf[group.first + i] = m_channelCount++;
    }
  }

  std::unique_ptr<ByteSource> Open(const std::string& fileName) const {
    try {
      return m_open(fileName);
    } catch (const RecordingError& error) {
      Fail(error.what());
    }
  }

  // Opens every signal file and finds the frames they hold, checked against the header's length.
  int64_t CountFrames() {
    std::optional<uint64_t> frames;
    for (SignalGroup& group : m_groups) {
      const WfdbSignal& first = m_header.signals[group.first];
      group.file = Open(first.fileName);
      const uint64_t offset = uint64_t(first.byteOffset);
      const uint64_t bytes = group.file->Size() > offset ? group.file->Size() - offset : 0;
      const uint64_t held = WfdbSamplesIn(*group.format, bytes) / group.count;
      if (m_header.samplesPerSignal) {
        CheckLength(group, bytes, held);
        frames = uint64_t(*m_header.samplesPerSignal);
      } else if (frames && *frames != held) {
        Fail("its signal files hold different numbers of samples (" + std::to_string(*frames) +
             " and " + std::to_string(held) +
             " per signal), and the header does not say which is right");
      } else {
        frames = held;
      }
    }
    if (*frames == 0) Fail("the record holds no samples");
    if (*frames > uint64_t(INT32_MAX)) {
      Fail("the record's " + std::to_string(*frames) +
           " samples per signal exceed the host's 2^31 - 1");
    }
    return int64_t(*frames);
  }

  void CheckLength(const SignalGroup& group, uint64_t bytes, uint64_t held) const {
    const WfdbSignal& first = m_header.signals[group.first];
    const uint64_t said = uint64_t(*m_header.samplesPerSignal);
    const unsigned __int128 wanted = static_cast<unsigned __int128>(said) * group.count;
    if (wanted > UINT64_MAX / 4 || bytes < WfdbFewestBytesFor(*group.format, uint64_t(wanted))) {
      Fail("the signal file " + first.fileName + " holds " + std::to_string(held) +
               " samples of each signal; the header says " + std::to_string(said),
           first.line);
    }
    const uint64_t most = WfdbMostBytesFor(*group.format, uint64_t(wanted));
    if (bytes > most) {
      Fail("the signal file " + first.fileName + " is " + std::to_string(bytes - most) +
               " bytes longer than the header's " + std::to_string(said) +
               " samples of each signal",
           first.line);
    }
  }

  std::string TitleOf(std::size_t signal) const {
    const std::string& description = m_header.signals[signal].description;
    return description.empty() ? "record " + m_header.recordName + ", signal " + std::to_string(signal) : description;
  }

  Recording MakeRecording() {
    try {
      const double rate = m_header.samplingFrequency;
      m_samplesPerTick = SamplesPerTickFor(rate);
      Recording recording(rate / double(m_samplesPerTick));
      std::vector<SignalRate> rates;
      for (std::size_t i = 0; i < m_header.signals.size(); ++i) {
        if (!m_channelOf.contains(i)) continue;
        recording.AddChannel({TitleOf(i), m_header.signals[i].units});
        rates.push_back({TitleOf(i), rate});
      }
      recording.SetStartDateTime(StartDateTime());
      for (std::string& note : m_notes) recording.AddReadingNote(std::move(note));
      for (std::string& note : RateChangeNotes(std::string(m_name), rates, recording.SampleRate())) {
        recording.AddReadingNote(std::move(note));
      }
      return recording;
    } catch (const RecordingError& error) {
      Fail(error.what());
    }
  }

  // The formats keep local clock times without a zone; they are kept as written.
  std::optional<double> StartDateTime() const {
    if (!m_header.baseDate || !m_header.baseTime) return std::nullopt;
    const WfdbDate& date = *m_header.baseDate;
    const std::chrono::sys_days day{std::chrono::year(date.year) /
                                    std::chrono::month(unsigned(date.month)) /
                                    std::chrono::day(unsigned(date.day))};
    return double(
               std::chrono::duration_cast<std::chrono::seconds>(day.time_since_epoch()).count()) +
           *m_header.baseTime;
  }

  void ReadGroup(SignalGroup& group, int64_t frames, std::vector<std::vector<float>>& channels) {
    const WfdbFormat& format = *group.format;
    const WfdbSignal* signals = m_header.signals.data() + group.first;
    WfdbSampleDecoder decoder(format, InitialValues(group));
    std::vector<char> bytes(kGroupsPerBlock * std::size_t(format.bytesPerGroup));
    std::vector<int64_t> decoded(kGroupsPerBlock * std::size_t(format.samplesPerGroup));
    group.file->SeekTo(uint64_t(signals[0].byteOffset));
    const uint64_t wanted = uint64_t(frames) * group.count;
    uint64_t done = 0;
    std::size_t signal = 0;
    std::size_t frame = 0;
    const std::size_t firstChannel = m_channelOf.at(group.first);
    while (done < wanted) {
      const std::size_t read = group.file->Read(bytes);
      if (read == 0) Fail("the signal file " + signals[0].fileName + " ended while it was read");
      const std::span<const unsigned char> block(
          reinterpret_cast<const unsigned char*>(bytes.data()), read);
      const std::size_t count = decoder.Decode(block, decoded);
      if (group.count == 1) {
        // One signal in the file: its samples follow one another.
        const std::size_t taken = std::size_t(std::min<uint64_t>(count, wanted - done));
        CountInvalid(std::span(decoded).first(taken), group, done);
        Convert(signals[0], format, std::span(decoded).first(taken),
                channels[firstChannel].data() + frame, m_sums[group.first]);
        frame += taken;
        done += taken;
        continue;
      }
      CountInvalid(std::span(decoded).first(std::size_t(std::min<uint64_t>(count, wanted - done))), group,
                   done);
      for (std::size_t i = 0; i < count && done < wanted; ++i, ++done) {
        channels[firstChannel + signal][frame] = WfdbPhysical(signals[signal], format, decoded[i]);
        m_sums[group.first + signal] += uint64_t(decoded[i]);  // wraps: only 16 bits count
        if (++signal == group.count) {
          signal = 0;
          ++frame;
        }
      }
    }
  }

  std::vector<int64_t> InitialValues(const SignalGroup& group) const {
    std::vector<int64_t> values;
    for (std::size_t i = 0; i < group.count; ++i) values.push_back(m_header.signals[group.first + i].initialValue);
    return values;
  }

  // Counts the samples of a group that its format marks invalid, `at` the place of the first of
  // `samples` among the group's interleaved samples, and keeps the earliest of them all.
  void CountInvalid(std::span<const int64_t> samples, const SignalGroup& group, uint64_t at) {
    if (!group.format->invalidSample) return;
    const int64_t invalid = *group.format->invalidSample;
    // The samples of a format that marks invalid ones are 32 bits at most: their low halves
    // compare as they do, four at a time where 64-bit values would compare one at a time.
    uint64_t found = 0;
    for (const int64_t sample : samples) found += int32_t(sample) == int32_t(invalid);
    if (found == 0) return;
    NoteInvalid(found, at + uint64_t(std::ranges::find(samples, invalid) - samples.begin()), group);
  }

  // Counts `found` invalid samples of a group, the first of them the `first`-th of its
  // interleaved samples, and keeps the earliest of them all.
  void NoteInvalid(uint64_t found, uint64_t first, const SignalGroup& group) {
    m_invalidSamples += found;
    const InvalidSample sample{first / group.count, group.first + std::size_t(first % group.count),
                               *group.format->invalidSample, group.format->number};
    if (!m_firstInvalid || sample.frame < m_firstInvalid->frame) m_firstInvalid = sample;
  }

  // Samples marked invalid are gaps; standard error tells once how many, and where the first was.
  void AddInvalidSamplesNote(Recording& recording) const {
    if (m_invalidSamples == 0) return;
    const InvalidSample& first = *m_firstInvalid;
    const std::string time =
        Quor::SampleSecondsText(double(first.frame) / m_header.samplingFrequency, m_header.samplingFrequency);
    const std::string where = std::to_string(first.value) + " in " + Describe(m_header.signals[first.signal]) +
                              " at sample " + std::to_string(first.frame) + " (" + time +
                              "), the value format " + std::to_string(first.format) +
                              " keeps for an invalid sample";
    recording.AddReadingNote(
        std::string(m_name) + ": " +
        (m_invalidSamples == 1 ? "1 value marked invalid was read as a missing sample (a gap): "
                               : std::to_string(m_invalidSamples) +
                                     " values marked invalid were read as missing samples (gaps); the first: ") +
        where);
  }

  // Adds the samples of each signal of the group to its sum, and counts those marked invalid. The
  // bytes are read in large blocks, since nothing is kept of them, and decoded a cache-sized part
  // at a time.
  void ScanGroup(SignalGroup& group, int64_t frames) {
    const WfdbSignal* signals = m_header.signals.data() + group.first;
    WfdbSampleDecoder decoder(*group.format, InitialValues(group));
    const std::size_t partBytes = kGroupsPerBlock * std::size_t(group.format->bytesPerGroup);
    uint64_t left = uint64_t(frames) * group.count;
    // A short file gets buffers no larger than itself.
    const uint64_t fileBytes = WfdbMostBytesFor(*group.format, left);
    std::vector<char> bytes(std::size_t(std::min<uint64_t>(kPartsPerRead * partBytes, fileBytes)));
    std::vector<int64_t> decoded(std::size_t(std::min<uint64_t>(
        kGroupsPerBlock, fileBytes / uint64_t(group.format->bytesPerGroup) + 1)) *
                                 std::size_t(group.format->samplesPerGroup));
    group.file->SeekTo(uint64_t(signals[0].byteOffset));
    std::size_t signal = 0;
    const uint64_t total = left;
    while (left > 0) {
      const std::size_t read = group.file->Read(bytes);
      if (read == 0) Fail("the signal file " + signals[0].fileName + " ended while it was read");
      std::size_t part = 0;
      if (SumsPacked(group)) {
        // Whole groups of the samples still wanted, summed as they lie; a last group that
        // holds one sample wanted is decoded below.
        const std::size_t groups = std::size_t(std::min<uint64_t>(read / 3, left / 2));
        AddPackedSums(SumFormat212(std::span(reinterpret_cast<const unsigned char*>(bytes.data()),
                                             3 * groups)),
                      group, total - left);
        left -= 2 * groups;
        part = 3 * groups;
      }
      for (; part < read && left > 0; part += partBytes) {
        const std::span<const unsigned char> block(
            reinterpret_cast<const unsigned char*>(bytes.data()) + part, std::min(partBytes, read - part));
        const std::size_t taken = std::size_t(std::min<uint64_t>(decoder.Decode(block, decoded), left));
        CountInvalid(std::span(decoded).first(taken), group, total - left);
        AddToSums(std::span(decoded).first(taken), group.first, group.count, signal);
        left -= taken;
      }
    }
  }

  // Format 212 in one or two signals, whose samples' sums and invalid ones the check takes from
  // the packed bytes: the analysis decodes a record once, where it reads it.
  static bool SumsPacked(const SignalGroup& group) {
    return group.format->number == 212 && group.count <= 2;
  }

  // A block's packed sums, its first sample the `at`-th of the group's interleaved samples: with
  // one signal both samples of a group are its, with two the first is the first signal's.
  void AddPackedSums(const Format212Sums& sums, const SignalGroup& group, uint64_t at) {
    if (group.count == 1) {
      m_sums[group.first] += uint64_t(sums.first + sums.second);  // wraps: only 16 bits count
    } else {
      m_sums[group.first] += uint64_t(sums.first);
      m_sums[group.first + 1] += uint64_t(sums.second);
    }
    if (sums.invalid != 0) NoteInvalid(sums.invalid, at + sums.firstInvalid, group);
  }

  // Adds interleaved samples, the first of signal `signal` of the group's `count`, to their
  // signals' sums; leaves `signal` at the signal of the sample that comes next.
  void AddToSums(std::span<const int64_t> samples, std::size_t first, std::size_t count, std::size_t& signal) {
    if (count == 1) {
      uint64_t added = 0;
      for (int64_t sample : samples) added += uint64_t(sample);  // wraps: only 16 bits count
      m_sums[first] += added;
      return;
    }
    for (int64_t sample : samples) {
      m_sums[first + signal] += uint64_t(sample);
      if (++signal == count) signal = 0;
    }
  }

  // One signal's samples in physical units, their sum added to `sum`.
  static void Convert(const WfdbSignal& spec, const WfdbFormat& format, std::span<const int64_t> samples,
                      float* values, uint64_t& sum) {
    uint64_t added = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      values[i] = WfdbPhysical(spec, format, samples[i]);
      added += uint64_t(samples[i]);  // wraps: only 16 bits count
    }
    sum += added;
  }

  // The checksum is the low 16 bits of the sum of a signal's samples; it is only defined when
  // the header gives the record's length.
  void CheckSums() const {
    if (!m_header.samplesPerSignal) return;
    for (std::size_t i = 0; i < m_header.signals.size(); ++i) {
      const WfdbSignal& signal = m_header.signals[i];
      if (!signal.checksum) continue;
      const int16_t found = int16_t(uint16_t(m_sums[i] & 0xFFFF));
      const int16_t said = int16_t(uint16_t(uint64_t(*signal.checksum) & 0xFFFF));
      if (found != said) {
        Fail(Describe(signal) + ": the samples' checksum is " + std::to_string(found) +
                 ", the header says " + std::to_string(said) +
                 ": the signal file is damaged or belongs to another header",
             signal.line);
      }
    }
  }

  const WfdbHeader& m_header;
  std::string_view m_name;
  const WfdbFileOpener& m_open;
  SampleHolding m_holding;
  std::vector<SignalGroup> m_groups;  // those the host reads
  std::map<std::size_t, std::size_t> m_channelOf;  // of each signal read
  std::size_t m_channelCount = 0;
  std::vector<std::string> m_notes;
  int64_t m_samplesPerTick = 1;
  std::vector<uint64_t> m_sums;
  uint64_t m_invalidSamples = 0;  // samples marked invalid, in every signal read
  std::optional<InvalidSample> m_firstInvalid;
};

}  // namespace

Recording ReadWfdbRecording(const WfdbHeader& header, std::string_view name,
                            const WfdbFileOpener& open, SampleHolding holding) {
  return WfdbLoader(header, name, open, holding).Load();
}

Recording LoadWfdbRecording(const std::filesystem::path& path) {
  const std::string name = path.string();
  const WfdbHeader header = ParseWfdbHeader(ReadHeaderText(path), name);
  const WfdbFileOpener open = [&path](const std::string& fileName) {
    return OpenFileBytes(SignalFilePath(path, fileName));
  };
  return ReadWfdbRecording(header, name, open, SampleHolding::kInFiles);
}

std::vector<std::filesystem::path> WfdbSignalFiles(const std::filesystem::path& path) {
  const WfdbHeader header = ParseWfdbHeader(ReadHeaderText(path), path.string());
  std::vector<std::filesystem::path> files;
  for (const WfdbSignal& signal : header.signals) {
    const std::filesystem::path file = SignalFilePath(path, signal.fileName);
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }
  return files;
}

}  // namespace PendrelHost
