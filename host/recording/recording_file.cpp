/*
 * Chooses a reader for a recording file by trying, in order: the .csv extension, then a WFDB
 * header or a .dat file with a header beside it, then an EDF or BDF version in the first eight
 * bytes. Anything else goes to libbiosig. Also lists the files a recording is read from, adding a
 * WFDB record's header and signal files.
 */
#include "host/recording/recording_file.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <system_error>

#include "host/recording/biosig_recording.h"
#include "host/recording/byte_source.h"
#include "host/recording/csv_recording.h"
#include "host/recording/edf_header.h"
#include "host/recording/edf_recording.h"
#include "host/recording/recording_error.h"
#include "host/recording/wfdb_recording.h"

namespace PendrelHost {

namespace {

std::string LowerExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  // Lowercased so that ".CSV" or ".Hea" match; the cast to unsigned char keeps tolower defined for
  // bytes above 127.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// The WFDB header of a record given by its header or by its signal file beside it.
std::optional<std::filesystem::path> WfdbHeaderOf(const std::filesystem::path& path) {
  const std::string extension = LowerExtension(path);
  if (extension == ".hea") return path;
  if (extension != ".dat") return std::nullopt;
  std::filesystem::path header = path;
  header.replace_extension(".hea");
  std::error_code error;
  // The error_code overload makes a header that cannot be checked count as absent instead of
  // throwing; a .dat without a header then falls through to the content checks.
  if (!std::filesystem::exists(header, error)) return std::nullopt;
  return header;
}

}  // namespace

Recording LoadRecordingFile(const std::filesystem::path& path) {
  std::unique_ptr<ByteSource> file = OpenFileBytes(path);  // says what is wrong with the path
  const std::string extension = LowerExtension(path);
  if (extension == ".csv") return ReadCsvRecording(std::move(file), SampleHolding::kInFiles);
  if (const auto header = WfdbHeaderOf(path)) return LoadWfdbRecording(*header);
  std::string version(8, '\0');
  // A file shorter than eight bytes leaves version holding only the bytes actually read, so the
  // check never sees padding.
  version.resize(file->Read(version));
  if (IsEdfVersion(version)) return ReadEdfRecording(std::move(file), SampleHolding::kInFiles);
  return LoadBiosigRecording(path);
}

std::vector<std::filesystem::path> RecordingFiles(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> files{path};
  const auto header = WfdbHeaderOf(path);
  if (!header) return files;
  files.push_back(*header);
  try {
    for (const std::filesystem::path& signal : WfdbSignalFiles(*header)) files.push_back(signal);
  } catch (const RecordingError&) {
    // Nothing more is known of a record whose header cannot be read.
  }
  return files;
}

}  // namespace PendrelHost
