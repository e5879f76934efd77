// The host's document files, opened from bytes with the analysis module registered as the host
// registers it. The first byte picks what the rest is:
//   0  a whole file, read as it stands (its seal checked);
//   1  a whole file, sealed anew before it is read, so that the readers behind the seal see
//      what is in its streams;
//   2  streams, each a path ("Modules/Rhyth2 Document/Part0"), a NUL, a 32-bit length and that
//      many bytes, written into a new file that is then sealed and read.
// A file must open or be refused with a DocumentFileError. A document that opens must write
// itself again, open from what it wrote without a problem (with its samples left in the file),
// and write the same bytes once more.
// Any crash, hang, other exception or huge allocation is a finding.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/detection/enumerator_classes.h"
#include "analysis/document/document_class.h"
#include "analysis/messages/document_messages.h"
#include "core/com_ptr.h"
#include "core/quor_string.h"
#include "core/storage/storage_entry_points.h"
#include "core/tests/memory_lock_bytes.h"
#include "host/app/host_application.h"
#include "host/app/host_start.h"
#include "host/document/arithmetic_objects.h"
#include "host/document/document_objects.h"
#include "host/documentfile/document_file_error.h"
#include "host/documentfile/document_seal.h"
#include "host/documentfile/document_storage.h"
#include "host/framework/call_log.h"
#include "host/framework/framework_reset.h"
#include "hostframework/class_object_list.h"
#include "hostframework/host_services.h"
#include "hostframework/messages/message_class_list.h"

using PendrelHost::DocumentFileError;
using Quor::ComPtr;
using Quor::ComPtrOut;

namespace {

constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kChildMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
// Streams of mode 2 beyond this many are not written: more than any document has.
constexpr int kMostStreams = 64;

// Made at load time and linked into the module's list of class objects, as the module's own.
Rhyth::FiducialEnumClass fiducialClass(Rhyth::FiducialEnumDescriptor());

// The host as it stands after loading the module: its classes registered, nothing else known.
// Each input starts from it.
class RegisteredHost {
 public:
  RegisteredHost() {
    PendrelHost::StartHost();
    Reset();
    PendrelHost::AddArithmeticObjectMaker();
    PendrelHost::AddDocumentObjectMakers();
    RegisterClassObjects();
    (void)Rhyth::DocumentMessageClasses();
    RegisterMessageClasses();
    ComPtr<Rhyth::DocumentClass> documentClass;
    documentClass.Attach(Rhyth::NewDocumentClass());
    GetTarnClassRegistry()->RegisterClassObject(documentClass.Get());
  }
  ~RegisteredHost() { Reset(); }

 private:
  static void Reset() {
    Tarn::ResetFramework();
    PendrelHost::HostApplication::Instance().Reset();
    Tarn::ClearRecordedCalls();
  }
};

ComPtr<MemoryLockBytes> BytesOf(const uint8_t* data, size_t size) {
  ComPtr<MemoryLockBytes> bytes;
  bytes.Attach(new MemoryLockBytes);
  bytes->MutableBytes().resize(size);
  if (size) std::memcpy(bytes->MutableBytes().data(), data, size);
  return bytes;
}

ComPtr<IStorage> OpenFile(MemoryLockBytes* bytes, DWORD mode) {
  ComPtr<IStorage> root;
  StgOpenStorageOnILockBytes(bytes, nullptr, mode, nullptr, 0, ComPtrOut<IStorage>::Bind(root));
  return root;
}

ComPtr<IStorage> NewFile(MemoryLockBytes* bytes) {
  ComPtr<IStorage> root;
  StgCreateDocfileOnILockBytes(bytes, kCreateMode, 0, ComPtrOut<IStorage>::Bind(root));
  return root;
}

std::u16string Wide(std::string_view text) {
  return Quor::String::FromUtf8(std::string(text)).ToStdWString();
}

// Writes `bytes` as the stream at `path`, making the storages on the way; a path the file
// cannot hold is left out.
void WriteStreamAt(IStorage* root, std::string_view path, std::string_view bytes) {
  ComPtr<IStorage> storage(root);
  for (std::size_t slash; (slash = path.find('/')) != std::string_view::npos;) {
    const std::u16string name = Wide(path.substr(0, slash));
    // The bound pointer is filled only when the call's full expression ends: one call each.
    ComPtr<IStorage> child;
    storage->OpenStorage(name.c_str(), nullptr, kChildMode, nullptr, 0,
                         ComPtrOut<IStorage>::Bind(child));
    if (!child) {
      storage->CreateStorage(name.c_str(), kCreateMode, 0, 0, ComPtrOut<IStorage>::Bind(child));
    }
    if (!child) return;
    storage = child;
    path.remove_prefix(slash + 1);
  }
  ComPtr<IStream> stream;
  if (FAILED(storage->CreateStream(Wide(path).c_str(), kCreateMode, 0, 0,
                                   ComPtrOut<IStream>::Bind(stream)))) {
    return;
  }
  stream->Write(bytes.data(), ULONG(bytes.size()), nullptr);
}

// Mode 2: the streams the input lists, in a new file.
void WriteListedStreams(IStorage* root, std::string_view input) {
  for (int streams = 0; streams < kMostStreams && !input.empty(); ++streams) {
    const std::size_t nul = input.find('\0');
    if (nul == std::string_view::npos || input.size() - nul - 1 < 4) return;
    const std::string_view path = input.substr(0, nul);
    uint32_t length = 0;
    std::memcpy(&length, input.data() + nul + 1, 4);
    input.remove_prefix(nul + 5);
    const std::string_view bytes = input.substr(0, length);
    input.remove_prefix(bytes.size());
    WriteStreamAt(root, path, bytes);
  }
}

// The compound file the document writes itself into.
std::vector<BYTE> Written(const PendrelHost::HostedDocument& document) {
  ComPtr<MemoryLockBytes> bytes;
  bytes.Attach(new MemoryLockBytes);
  {
    ComPtr<IStorage> root = NewFile(bytes.Get());
    if (!root) std::abort();
    PendrelHost::WriteDocument(document, root.Get());
  }
  return bytes->Bytes();
}

// What opened writes itself as, opens from that without a problem (its samples left where they
// lie, and read from there to be written), and writes the same again.
void CheckWrittenAgain(const PendrelHost::HostedDocument& opened) {
  const std::vector<BYTE> first = Written(opened);
  ComPtr<MemoryLockBytes> bytes = BytesOf(first.data(), first.size());
  ComPtr<IStorage> root = OpenFile(bytes.Get(), STGM_READ | STGM_SHARE_DENY_WRITE);
  if (!root) std::abort();
  PendrelHost::OpenedDocument again =
      PendrelHost::ReadDocument(root.Get(), PendrelHost::SampleHolding::kInFiles);
  if (!again.problems.empty()) std::abort();
  if (Written(*again.document) != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int mode = data[0] % 3;
  RegisteredHost host;
  ComPtr<MemoryLockBytes> bytes;
  ComPtr<IStorage> root;
  if (mode == 2) {
    bytes = BytesOf(nullptr, 0);
    root = NewFile(bytes.Get());
    WriteListedStreams(root.Get(),
                       std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  } else {
    bytes = BytesOf(data + 1, size - 1);
    root = OpenFile(bytes.Get(), mode == 0 ? STGM_READ | STGM_SHARE_DENY_WRITE : kChildMode);
  }
  if (!root) return 0;
  std::unique_ptr<PendrelHost::HostedDocument> opened;
  try {
    if (mode != 0) PendrelHost::SealDocument(root.Get());
    opened = PendrelHost::ReadDocument(root.Get()).document;
  } catch (const DocumentFileError&) {
    opened.reset();
  }
  // Opening reads and writes nothing, whether it opens or refuses.
  if (mode == 0 && bytes->Changes() != 0) std::abort();
  if (opened) CheckWrittenAgain(*opened);
  return 0;
}
