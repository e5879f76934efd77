/*
 * Writes and reads the "Document" stream. The writer always sets the current version and a
 * recording kept in the document; the reader checks the mark and the version before reading
 * anything more, then reads the name and the recording's file only where that version wrote them.
 * Binary-reader failures arrive as XQuor and are turned into DocumentFileError, so callers see one
 * error type.
 */
#include "host/documentfile/document_header.h"

#include "core/storage_bin_streams.h"
#include "core/string_record.h"
#include "core/xquor.h"
#include "host/documentfile/document_file_error.h"
#include "host/documentfile/storage_elements.h"
#include "platform/win32/utf8_path.h"

namespace PendrelHost {

using namespace DocumentFile;

void WriteDocumentHeader(const std::u16string& name, const std::filesystem::path& recordingFile,
                         IStream* stream) {
  Quor::StorageBinOStreamLite out(stream);
  out.WriteInt32(LONG(kMark));
  out.WriteInt32(kFormatVersion);
  out.WriteInt32(kRecordingInDocument);
  Quor::WriteString(out, Quor::String(name));
  Quor::WriteString(out, Quor::String(win32::NameFromUtf8Path(recordingFile.string())));
  if (FAILED(out.Close())) Unwritable("its header");
}

DocumentHeader ReadDocumentHeader(IStream* stream) {
  if (!stream) NotADocument("it has no document header");
  DocumentHeader header;
  try {
    Quor::StorageBinIStreamLite in(stream);
    LONG mark = 0, place = 0;
    in.ReadInt32(&mark);
    in.ReadInt32(&header.version);
    if (!in.Good()) NotADocument("its header ends early");
    if (DWORD(mark) != kMark) NotADocument("its header does not mark a document");
    // A newer format may lay out the rest of its header otherwise: it is not read.
    if (header.version > kFormatVersion) {
      // Thrown directly rather than through NotADocument, so the message speaks of a newer
      // version; the XQuor handler below does not catch it.
      throw DocumentFileError("the document was written by a newer version of the host");
    }
    if (header.version < 1) NotADocument("its header is damaged");
    in.ReadInt32(&place);
    header.place = DWORD(place);
    Quor::String name, file;
    const bool named = header.version >= kSealedVersion;
    if (in.Good() && named) Quor::ReadString(in, name);
    // Version 1 kept a file name only when its recording lived in a file; from version 2 both
    // strings are always present.
    if (in.Good() && (named || header.place == kRecordingInFile)) Quor::ReadString(in, file);
    if (!in.Good()) NotADocument("its header ends early");
    header.name = name.ToStdWString();
    std::string path;
    if (!win32::Utf8PathFromName(file.c_str(), path)) {
      NotADocument("its recording's file name is damaged");
    }
    header.recordingFile = std::filesystem::path(path);
  } catch (const XQuor&) {
    NotADocument("its header is damaged");
  }
  // A sealed version must keep its recording itself, so a version 2 header saying kRecordingInFile
  // is refused, while version 1 may say either.
  const bool knownPlace = header.place == kRecordingInDocument ||
                          (header.place == kRecordingInFile && header.version < kSealedVersion);
  if (!knownPlace) NotADocument("it does not say where its recording is");
  return header;
}

}  // namespace PendrelHost
