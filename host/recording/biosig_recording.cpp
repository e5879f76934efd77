#include "host/recording/biosig_recording.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/recording/biosig_file_check.h"
#include "host/recording/biosig_library.h"
#include "host/recording/record_run.h"
#include "host/recording/recording_error.h"
#include "host/recording/signal_rates.h"

namespace PendrelHost {

namespace {

struct HeaderCloser {
  void operator()(HDRTYPE* header) const {
    Biosig().sclose(header);
    Biosig().destructHDR(header);
  }
};
using Header = std::unique_ptr<HDRTYPE, HeaderCloser>;

// The library's messages carry its own prefixes ("ERROR BIOSIG4C++ SOPEN(read): ..."); the
// reason is what follows the last of them.
std::string ReasonFrom(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  for (const char* separator : {": ", "; "}) {
    const std::size_t at = text.rfind(separator);
    if (at != std::string::npos) text = text.substr(at + 2);
  }
  return text.empty() ? "the reader reported an error without a reason" : text;
}

// The most the library may take for one data record of every channel at their common rate: a
// file whose rates have a common multiple far above them all would make it ask for gigabytes.
constexpr double kLargestLibraryRecord = double(std::size_t(1) << 28);  // bytes

struct LibraryChannel {
  std::string label;
  std::string unit;
  int64_t samplesPerRecord;
};

class BiosigReader {
 public:
  explicit BiosigReader(const std::filesystem::path& path) : m_path(path) {}

  Recording Read() {
    m_header.reset(Biosig().sopen(m_path.c_str(), "r", nullptr));
    if (!m_header) Fail("the reader could not be started");
    CheckError();
    FindChannels();
    Recording recording = MakeRecording();
    SetStartDateTime(recording);
    ReadSamples(recording);
    return recording;
  }

 private:
  [[noreturn]] void Fail(const std::string& reason) const {
    throw RecordingError(m_path.string() + ": " + reason);
  }

  void CheckError() {
    if (!Biosig().biosig_check_error(m_header.get())) return;
    char* message = Biosig().biosig_get_errormsg(m_header.get());
    const std::string reason = ReasonFrom(message);
    std::free(message);
    Fail("cannot be read as a recording: " + reason);
  }

  void FindChannels() {
    const long count = Biosig().biosig_get_number_of_channels(m_header.get());
    const int64_t common = std::max<int64_t>(m_header->SPR, 1);
    for (long i = 0; i < count; ++i) {
      CHANNEL_TYPE* channel = Biosig().biosig_get_channel(m_header.get(), static_cast<int>(i));
      // Channels that are off, or hold the time axis, do not come out of sread.
      if (!channel || channel->OnOff != 1) continue;
      const char* label = Biosig().biosig_channel_get_label(channel);
      const char* unit = Biosig().biosig_channel_get_physdim(channel);
      const int64_t samples = channel->SPR;
      if (samples <= 0 || common % samples != 0) Fail("its signals' rates do not divide the rate they are read at");
      m_channels.push_back({label ? label : "", unit ? unit : "", samples});
    }
    if (m_channels.empty()) Fail("holds no signal channels");
    const double bytes = double(common) * double(m_channels.size()) * sizeof(biosig_data_type);
    if (bytes > kLargestLibraryRecord) {
      Fail("its signals' rates have no common multiple near them: the file library would take " +
           std::to_string(int64_t(bytes / 1e6)) + " MB for each data record");
    }
  }

  // At its fastest signal's rate, as the host's own readers put a file.
  Recording MakeRecording() {
    const double recordDuration = double(std::max<int64_t>(m_header->SPR, 1)) /
                                  Biosig().biosig_get_samplerate(m_header.get());
    std::vector<SignalRate> rates;
    for (const LibraryChannel& channel : m_channels) {
      rates.push_back({channel.label, double(channel.samplesPerRecord) / recordDuration});
    }
    try {
      const RecordingRate rate = RecordingRateFor(rates);
      m_fastestPerTick = rate.fastestPerTick;
      Recording recording(rate.rate);
      for (const LibraryChannel& channel : m_channels) recording.AddChannel({channel.label, channel.unit});
      for (std::string& note : RateChangeNotes(m_path.string(), rates, recording.SampleRate())) {
        recording.AddReadingNote(std::move(note));
      }
      return recording;
    } catch (const RecordingError& error) {
      Fail(error.what());
    }
  }

  // The formats keep local clock times without a zone; they are kept as written. The library's
  // own time (days since year 0 in 2^-32 parts) is exact to well within a millisecond, where its
  // calendar form can lose a second.
  void SetStartDateTime(Recording& recording) {
    const gdf_time start = Biosig().biosig_get_startdatetime_gdf(m_header.get());
    if (start <= 0) return;
    const double seconds = gdf_time2t_time(start);
    recording.SetStartDateTime(std::round(seconds * 1000.0) / 1000.0);
  }

  // The library gives every channel at the common rate of them all, repeating the samples of
  // the slower ones; each channel's own samples are taken back before they are put on the
  // recording's rate. The library reads right only from the first data record on (asked for
  // records further on, it gives other samples or reads out of bounds), so it reads them all at
  // once.
  void ReadSamples(Recording& recording) {
    HDRTYPE* header = m_header.get();
    const std::size_t blocks = Biosig().biosig_get_number_of_records(header);
    const std::size_t blockSamples = std::max<std::size_t>(header->SPR, 1);
    std::vector<int64_t> samplesPerRecord;
    for (const LibraryChannel& channel : m_channels) samplesPerRecord.push_back(channel.samplesPerRecord);
    const int64_t fastest = *std::max_element(samplesPerRecord.begin(), samplesPerRecord.end());
    const uint64_t ticks = TicksReached(blocks, fastest, m_fastestPerTick);
    if (ticks > INT32_MAX) Fail("its " + std::to_string(ticks) + " samples per signal exceed the host's 2^31 - 1");
    CheckMemoryFor(double(blocks) * double(blockSamples) * double(m_channels.size()) * sizeof(biosig_data_type));
    std::vector<biosig_data_type> samples(blocks * blockSamples * m_channels.size());
    const std::size_t read = Biosig().sread(samples.data(), 0, blocks, header);
    CheckError();
    if (read != blocks) {
      Fail("the file library read " + std::to_string(read) + " of its " + std::to_string(blocks) + " data records");
    }
    RecordRun run(0.0, samplesPerRecord, fastest, m_fastestPerTick, std::size_t(ticks));
    std::vector<float> own;
    for (std::size_t channel = 0; channel < m_channels.size(); ++channel) {
      const std::size_t repeats = blockSamples / std::size_t(samplesPerRecord[channel]);
      OwnSamples(samples.data(), blocks * blockSamples, channel, repeats, own);
      run.Add(channel, own);
    }
    run.EndDataRecords(blocks);
    const std::size_t record = recording.AddRecord(run.StartTime());
    try {
      recording.AppendSamples(record, run.Finish());
    } catch (const RecordingError& error) {
      Fail(error.what());
    }
    recording.CloseRecord(record);
  }

  void CheckMemoryFor(double bytes) const {
    const double memory = double(sysconf(_SC_PHYS_PAGES)) * double(sysconf(_SC_PAGE_SIZE));
    if (memory > 0 && bytes > memory / 2) {
      Fail("the file library would take " + std::to_string(int64_t(bytes / 1e9)) +
           " GB to read it, more than half the memory here");
    }
  }

  // Every `repeats`th of the `rows` samples of a channel, laid out by channel or by tick as the
  // library says.
  void OwnSamples(const biosig_data_type* data, std::size_t rows, std::size_t channel, std::size_t repeats,
                  std::vector<float>& own) const {
    const std::size_t columns = m_channels.size();
    const bool rowBased = Biosig().biosig_get_flag(m_header.get(), BIOSIG_FLAG_ROW_BASED_CHANNELS) != 0;
    own.clear();
    for (std::size_t row = 0; row < rows; row += repeats) {
      own.push_back(static_cast<float>(data[rowBased ? row * columns + channel : channel * rows + row]));
    }
  }

  std::filesystem::path m_path;
  Header m_header;
  std::vector<LibraryChannel> m_channels;
  int64_t m_fastestPerTick = 1;
};

}  // namespace

Recording LoadBiosigRecording(const std::filesystem::path& path) {
  CheckBiosigFile(*OpenFileBytes(path));
  return BiosigReader(path).Read();
}

Recording LoadBiosigRecordingUnchecked(const std::filesystem::path& path) {
  return BiosigReader(path).Read();
}

}  // namespace PendrelHost
