// The "Document" stream of a document file, its header: the mark, the format version, where
// the recording is, the name the document shows and the file its recording was read from. The
// writer writes the current version; the reader reads every version the host wrote, and refuses
// what is no document or a newer version before reading more of it.
#pragma once

#include <filesystem>
#include <string>

#include "host/documentfile/document_file_layout.h"
#include "platform/win32/stream.h"

namespace PendrelHost {

struct DocumentHeader {
  LONG version = DocumentFile::kFormatVersion;
  DWORD place = DocumentFile::kRecordingInDocument;
  // The file the recording was read from, by the path it had when saved; empty when none. In
  // version 1 with the recording in a file, where it is read from; from version 2 only what the
  // document remembers of it (the recording travels in the document).
  std::filesystem::path recordingFile;
  // From version 2: the name the data document shows (the recording's file name, say).
  std::u16string name;
};

// Writes a header of the current version, which keeps its recording, with `name` and
// `recordingFile`. Throws DocumentFileError.
void WriteDocumentHeader(const std::u16string& name, const std::filesystem::path& recordingFile,
                         IStream* stream);

// Throws DocumentFileError for a stream that is no document header, is damaged or ends early,
// or is of a newer version.
DocumentHeader ReadDocumentHeader(IStream* stream);

}  // namespace PendrelHost
