/*
 * Builds and checks the seal held in "Checksums". A recursive walk of the root storage gathers a
 * length and CRC for each stream path, skipping the seal itself, into a sorted map. SealDocument
 * writes that map followed by a CRC of the written bytes. CheckDocumentSeal first checks that
 * trailing CRC, then parses the entries and compares them in both directions with a fresh walk.
 * Sealing has to follow every other stream, because a stream added later is refused as not saved
 * with it.
 */
#include "host/documentfile/document_seal.h"

#include <map>
#include <string>

#include "core/storage_bin_streams.h"
#include "core/string_record.h"
#include "core/xquor.h"
#include "host/documentfile/document_file_error.h"
#include "host/documentfile/document_file_layout.h"
#include "host/documentfile/storage_elements.h"
#include "host/documentfile/stream_checksum.h"
#include "host/framework/host_text.h"
#include "platform/win32/global_memory.h"

namespace PendrelHost {

namespace {

using Quor::ComPtr;
using Quor::ComPtrOut;
using Checksums = std::map<std::u16string, StreamChecksum>;

// Deeper than any document the host writes (the module parts lie two storages down), and
// shallow enough that no file can make the walk long.
constexpr int kDeepestStorage = 4;
// More streams than a document has; a seal that names more is damaged.
constexpr DWORD kMostStreams = 4096;
constexpr ULONGLONG kMostSealBytes = 1 << 20;

[[noreturn]] void Damaged(const std::u16string& part, const std::string& how) {
  throw DocumentFileError("the document is damaged: its part \"" + Tarn::Utf8(part) + "\" " + how);
}

// The root folder is the empty string; otherwise parts join with "/", so folder "Modules/X" and
// name "Part0" give "Modules/X/Part0".
std::u16string PathOf(const std::u16string& folder, const std::u16string& name) {
  return folder.empty() ? name : folder + u"/" + name;
}

// The checksum of every stream under `storage`, the seal at the root left out, by path.
void ChecksumStreams(IStorage* storage, const std::u16string& folder, int depth, Checksums& sums) {
  ComPtr<IEnumSTATSTG> elements;
  const HRESULT listed =
      storage->EnumElements(0, nullptr, 0, ComPtrOut<IEnumSTATSTG>::Bind(elements));
  if (FAILED(listed) || !elements) Damaged(folder.empty() ? u"/" : folder, "cannot be listed");
  STATSTG status{};
  ULONG fetched = 0;
  while (elements->Next(1, &status, &fetched) == S_OK && fetched == 1) {
    const std::u16string name = status.pwcsName ? status.pwcsName : u"";
    // The enumerator allocates each name; it is freed as soon as it has been copied, before any
    // Damaged call below can throw.
    CoTaskMemFree(status.pwcsName);
    const std::u16string path = PathOf(folder, name);
    // Only the root's Checksums stream is skipped; an element of that name further down is
    // checksummed like any other.
    if (folder.empty() && name == DocumentFile::kChecksumsStream) continue;
    if (status.type == STGTY_STORAGE) {
      // The root is depth 0, so a storage found inside one that is already four levels down is
      // refused instead of walked.
      if (depth == kDeepestStorage) Damaged(path, "lies deeper than any part of a document");
      ComPtr<IStorage> child = ExistingStorage(storage, name);
      if (!child) Damaged(path, "cannot be read");
      ChecksumStreams(child.Get(), path, depth + 1, sums);
      continue;
    }
    ComPtr<IStream> stream = ExistingStream(storage, name);
    const std::optional<StreamChecksum> sum =
        stream ? ChecksumOfStream(stream.Get()) : std::nullopt;
    if (!sum) Damaged(path, "cannot be read");
    // Two elements of one path would leave one of them unchecked.
    if (!sums.emplace(path, *sum).second) Damaged(path, "is there twice");
  }
}

Checksums ChecksumsOfDocument(IStorage* root) {
  Checksums sums;
  ChecksumStreams(root, u"", 0, sums);
  return sums;
}

void WriteSeal(const Checksums& sums, IStream* stream) {
  {
    Quor::StorageBinOStreamLite out(stream);
    out.WriteInt32(LONG(sums.size()));
    for (const auto& [path, sum] : sums) {
      Quor::WriteString(out, Quor::String(path));
      out.WriteInt64(LONGLONG(sum.size));
      out.WriteInt32(LONG(sum.crc));
    }
    if (FAILED(out.Close())) Unwritable("its checksums");
  }
  // The trailing CRC covers the entries just written and is appended raw, so CheckSealBytes finds
  // it as the stream's last four bytes.
  const std::optional<StreamChecksum> own = ChecksumOfStream(stream);
  ULONG written = 0;
  if (!own || FAILED(stream->Write(&own->crc, sizeof own->crc, &written)) ||
      written != sizeof own->crc) {
    Unwritable("its checksums");
  }
}

// The seal's own checksum closes it: the bytes before it must give it.
void CheckSealBytes(IStream* stream) {
  const std::u16string part = DocumentFile::kChecksumsStream;
  const std::optional<ULONGLONG> size = StreamSize(stream);
  if (!size || *size < sizeof(DWORD)) Damaged(part, "is cut short");
  if (*size > kMostSealBytes) Damaged(part, "is larger than any seal");
  // Every byte except the last four is checksummed; the read that follows takes those last four as
  // the stored CRC.
  const std::optional<StreamChecksum> sum = ChecksumOfStream(stream, *size - sizeof(DWORD));
  DWORD stored = 0;
  ULONG read = 0;
  if (!sum || FAILED(stream->Read(&stored, sizeof stored, &read)) || read != sizeof stored) {
    Damaged(part, "cannot be read");
  }
  if (stored != sum->crc) Damaged(part, "is not as it was saved");
}

Checksums ReadSeal(IStream* stream) {
  CheckSealBytes(stream);
  LARGE_INTEGER start{};
  // Rewinds before parsing, because the check above left the position at the end of the stream.
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  Checksums sums;
  try {
    Quor::StorageBinIStreamLite in(stream);
    DWORD count = 0;
    in.ReadUInt32(&count);
    // The loop stops after kMostStreams entries, and a count above that then fails the test after
    // the loop, so a damaged count cannot make the read run long.
    for (DWORD i = 0; i < count && i < kMostStreams && in.Good(); ++i) {
      Quor::String path;
      LONGLONG size = 0;
      DWORD crc = 0;
      Quor::ReadString(in, path);
      in.ReadInt64(&size);
      in.ReadUInt32(&crc);
      sums[path.ToStdWString()] = {ULONGLONG(size), crc};
    }
    if (in.Good() && count <= kMostStreams) return sums;
  } catch (const XQuor&) {
  }
  // Its own checksum matched, yet it cannot be read: it was not written by this host.
  Damaged(DocumentFile::kChecksumsStream, "cannot be read");
}

}  // namespace

void SealDocument(IStorage* root) {
  Checksums sums;
  try {
    sums = ChecksumsOfDocument(root);
  } catch (const DocumentFileError& error) {
    // Damage found during the walk is reported as a failure to write, with the walk's reason kept
    // in the message.
    Unwritable(std::string("its checksums, as ") + error.what());
  }
  WriteSeal(sums, NewStream(root, DocumentFile::kChecksumsStream).Get());
}

bool CheckDocumentSeal(IStorage* root) {
  ComPtr<IStream> stream = ExistingStream(root, DocumentFile::kChecksumsStream);
  if (!stream) return false;
  const Checksums sealed = ReadSeal(stream.Get());
  stream.Clear();
  const Checksums found = ChecksumsOfDocument(root);
  // Two passes: every sealed path must exist with the same length and CRC, and every stream found
  // must be sealed; either failure throws and names the path.
  for (const auto& [path, sum] : sealed) {
    const auto it = found.find(path);
    if (it == found.end()) Damaged(path, "is missing");
    if (it->second != sum) Damaged(path, "is not as it was saved");
  }
  for (const auto& [path, sum] : found) {
    if (!sealed.contains(path)) Damaged(path, "was not saved with it");
  }
  return true;
}

}  // namespace PendrelHost
