#include "host/recording/edf_header.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>

#include "host/recording/header_bytes.h"
#include "host/recording/message_bytes.h"

namespace PendrelHost {

namespace {

constexpr std::string_view kEdfVersion = "0       ";
constexpr std::string_view kBdfVersion = "\377BIOSEMI";

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// The whole text as a number, or nothing.
std::optional<double> NumberIn(std::string_view field) {
  std::string_view text = Trimmed(field);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// "dd.mm.yy" and "hh.mm.ss" as the fixed header writes them: two digits each.
std::optional<std::array<int, 3>> ThreeNumbers(std::string_view field) {
  if (field.size() != 8 || field[2] != '.' || field[5] != '.') return std::nullopt;
  std::array<int, 3> numbers{};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string_view digits = field.substr(i * 3, 2);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + 2, numbers[i]);
    if (error != std::errc() || end != digits.data() + 2) return std::nullopt;
  }
  return numbers;
}

// EDF+ writes the year in full in the recording field: "Startdate 02-MAR-2021 ...".
std::optional<int> FullYear(std::string_view recording) {
  constexpr std::string_view kStartdate = "Startdate ";
  if (recording.substr(0, kStartdate.size()) != kStartdate) return std::nullopt;
  const std::string_view date = recording.substr(kStartdate.size(), 11);
  int year = 0;
  if (date.size() != 11 || date[2] != '-' || date[6] != '-') return std::nullopt;
  const auto [end, error] = std::from_chars(date.data() + 7, date.data() + 11, year);
  if (error != std::errc() || end != date.data() + 11) return std::nullopt;
  return year;
}

std::optional<double> StartDateTime(std::string_view date, std::string_view time, std::optional<int> fullYear) {
  const auto day = ThreeNumbers(date);
  const auto clock = ThreeNumbers(time);
  if (!day || !clock) return std::nullopt;
  // The two-digit years of EDF run from 1985 to 2084.
  const int year = fullYear ? *fullYear : ((*day)[2] >= 85 ? 1900 : 2000) + (*day)[2];
  const std::chrono::year_month_day calendar{std::chrono::year(year), std::chrono::month(unsigned((*day)[1])),
                                             std::chrono::day(unsigned((*day)[0]))};
  if (!calendar.ok() || (*clock)[0] > 23 || (*clock)[1] > 59 || (*clock)[2] > 59) return std::nullopt;
  const auto midnight = std::chrono::sys_days(calendar).time_since_epoch();
  return double(std::chrono::duration_cast<std::chrono::seconds>(midnight).count()) +
         (*clock)[0] * 3600.0 + (*clock)[1] * 60.0 + (*clock)[2];
}

class EdfHeaderReader {
 public:
  explicit EdfHeaderReader(ByteSource& file) : m_bytes(file) {}

  EdfHeader Read() {
    if (m_bytes.File().Size() == 0) m_bytes.Fail("the file is empty");
    const std::string fixed = m_bytes.ReadAt(0, kFixedHeader, "its fixed header");
    const std::string_view header = fixed;
    if (!IsEdfVersion(header)) m_bytes.Fail("it is not an EDF or BDF file");
    EdfHeader edf;
    edf.bytesPerSample = header.substr(0, 8) == kEdfVersion ? 2 : 3;
    edf.patient = Trimmed(header.substr(8, 80));
    edf.recording = Trimmed(header.substr(88, 80));
    const std::string_view reserved = header.substr(192, 44);
    edf.plus = reserved.substr(1, 4) == "DF+C" || reserved.substr(1, 4) == "DF+D";
    edf.discontinuous = edf.plus && reserved[4] == 'D';
    const int64_t headerBytes = Count(header.substr(184, 8), "header size", 0);
    const int64_t records = Count(header.substr(236, 8), "number of data records", -1);
    const std::string_view duration = header.substr(244, 8);
    const int64_t signals = Count(header.substr(252, 4), "number of signals", 0);
    if (signals > 0 && headerBytes != int64_t(kFixedHeader + kSignalHeader * std::size_t(signals))) {
      m_bytes.Fail("the header's size " + std::to_string(headerBytes) + " does not fit its " +
                   std::to_string(signals) + " signals");
    }
    m_bytes.CheckCounts(uint64_t(signals), records);
    edf.headerBytes = uint64_t(headerBytes);
    edf.records = uint64_t(records);
    ReadSignals(edf, std::size_t(signals));
    const bool holdsSignals = std::any_of(edf.signals.begin(), edf.signals.end(),
                                          [](const EdfSignalHeader& s) { return !s.IsAnnotations(); });
    if (!holdsSignals) m_bytes.Fail("it holds no signals, only annotations");
    edf.recordDuration = Number(duration, "data record duration");
    if (!(edf.recordDuration > 0.0)) {
      m_bytes.Fail("the data record duration " + QuotedBytes(duration) + " is not positive");
    }
    m_bytes.CheckLength(edf.headerBytes, edf.records, edf.recordBytes);
    CheckRecordSize(edf);
    edf.startDateTime = StartDateTime(header.substr(168, 8), header.substr(176, 8),
                                      edf.plus ? FullYear(edf.recording) : std::nullopt);
    return edf;
  }

 private:
  double Number(std::string_view field, const char* what) const {
    const std::optional<double> value = NumberIn(field);
    if (!value) m_bytes.Fail("the header's " + std::string(what) + " " + QuotedBytes(field) + " is not a number");
    return *value;
  }

  int64_t Count(std::string_view field, const char* what, int64_t low) const {
    const double value = Number(field, what);
    if (value != std::floor(value) || value < double(low) || value > 1e15) {
      m_bytes.Fail("the header's " + std::string(what) + " " + QuotedBytes(field) + " is not a count");
    }
    return int64_t(value);
  }

  // Bytes after the data records the header names are records its writer had not counted yet,
  // whole or cut short. Fewer bytes than one record are a record cut short (a recording stopped
  // inside one), whatever they share out into: its whole records are read and the cut one told.
  // But one record's bytes or more that share out evenly over the records named, a whole number
  // of samples to each, would need records the writer did not count and one more cut short
  // besides, where records of the size the file's length gives need nothing: the records are
  // larger than the header's samples per data record make them, and read as the header has them,
  // every record but the first would be read from the wrong place and the signals at the wrong
  // rate. Such a header cannot be trusted. A file of one data record says nothing by its length:
  // any bytes after it share out evenly.
  void CheckRecordSize(const EdfHeader& edf) const {
    const uint64_t data = m_bytes.File().Size() - edf.headerBytes;
    const uint64_t over = data - edf.records * edf.recordBytes;
    if (edf.records < 2 || over < edf.recordBytes || over % edf.recordBytes == 0) return;
    if (over % (edf.records * uint64_t(edf.bytesPerSample)) != 0) return;
    m_bytes.Fail("its " + std::to_string(edf.records) + " data records fill the file's " + std::to_string(data) +
                 " bytes after the header exactly as records of " + std::to_string(data / edf.records) +
                 " bytes, where the header's samples per data record make " + std::to_string(edf.recordBytes) +
                 ": the header cannot be trusted");
  }

  void ReadSignals(EdfHeader& edf, std::size_t signals) {
    const SignalFields fields(m_bytes.ReadAt(kFixedHeader, kSignalHeader * signals, "its signal headers"), signals);
    for (std::size_t i = 0; i < signals; ++i) {
      EdfSignalHeader signal;
      signal.label = Trimmed(fields.Text(0, 16, i));
      signal.transducer = Trimmed(fields.Text(16, 80, i));
      signal.physicalDimension = Trimmed(fields.Text(96, 8, i));
      signal.physicalMinimum = Number(fields.Text(104, 8, i), "physical minimum");
      signal.physicalMaximum = Number(fields.Text(112, 8, i), "physical maximum");
      signal.digitalMinimum = Number(fields.Text(120, 8, i), "digital minimum");
      signal.digitalMaximum = Number(fields.Text(128, 8, i), "digital maximum");
      if (!(signal.digitalMinimum < signal.digitalMaximum)) {
        m_bytes.Fail("signal " + std::to_string(i + 1) + "'s digital minimum is not below its maximum");
      }
      signal.prefiltering = Trimmed(fields.Text(136, 80, i));
      signal.samplesPerRecord = Count(fields.Text(216, 8, i), "samples per data record", 1);
      signal.offsetInRecord = edf.recordBytes;
      edf.recordBytes += uint64_t(signal.samplesPerRecord) * uint64_t(edf.bytesPerSample);
      // Each count is below 10^15, so the sum stays far from overflowing on the way.
      if (edf.recordBytes > m_bytes.File().Size()) {
        m_bytes.Fail("one data record of its signals would be larger than the whole file");
      }
      edf.signals.push_back(std::move(signal));
    }
  }

  HeaderBytes m_bytes;
};

}  // namespace

double EdfSignalHeader::Gain() const {
  return (physicalMaximum - physicalMinimum) / (digitalMaximum - digitalMinimum);
}

double EdfSignalHeader::Offset() const { return physicalMinimum - digitalMinimum * Gain(); }

bool EdfSignalHeader::IsAnnotations() const {
  return label == "EDF Annotations" || label == "BDF Annotations";
}

bool IsEdfVersion(std::string_view firstBytes) {
  const std::string_view version = firstBytes.substr(0, 8);
  return version == kEdfVersion || version == kBdfVersion;
}

EdfHeader ReadEdfHeader(ByteSource& file) { return EdfHeaderReader(file).Read(); }

}  // namespace PendrelHost
