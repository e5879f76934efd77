// The seal of a document file: a file whose streams are as they were sealed passes, a file
// without a seal is told apart, and every change after the seal (a byte of a stream or of the
// seal itself, a stream cut, grown, gone, added or renamed) is refused naming the part.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/com_ptr.h"
#include "core/storage/storage_entry_points.h"
#include "host/documentfile/document_file_error.h"
#include "host/documentfile/document_seal.h"
#include "platform/win32/lock_bytes.h"

namespace {

using PendrelHost::CheckDocumentSeal;
using PendrelHost::DocumentFileError;
using Quor::ComPtr;
using Quor::ComPtrOut;

// Create mode replaces an element that already exists. WriteStream relies on this to overwrite
// "Recording" and the empty Part1 in place.
constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kOpenMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Opens a child storage, or creates it if opening fails. SetUp and the tests both reach nested
// storages through here, so the same path leads to the same storage.
ComPtr<IStorage> Storage(IStorage* parent, const std::u16string& name) {
  ComPtr<IStorage> child;
  if (FAILED(parent->OpenStorage(name.c_str(), nullptr, kOpenMode, nullptr, 0,
                                 ComPtrOut<IStorage>::Bind(child)))) {
    parent->CreateStorage(name.c_str(), kCreateMode, 0, 0, ComPtrOut<IStorage>::Bind(child));
  }
  return child;
}

ComPtr<IStream> Stream(IStorage* parent, const std::u16string& name) {
  ComPtr<IStream> stream;
  // The result is not checked: a stream that cannot be opened gives an empty ComPtr.
  parent->OpenStream(name.c_str(), nullptr, kOpenMode, 0, ComPtrOut<IStream>::Bind(stream));
  return stream;
}

// Replaces the stream with exactly these bytes. An empty string leaves a zero-length stream, as
// for Part1.
void WriteStream(IStorage* parent, const std::u16string& name, const std::string& bytes) {
  ComPtr<IStream> stream;
  ASSERT_EQ(parent->CreateStream(name.c_str(), kCreateMode, 0, 0, ComPtrOut<IStream>::Bind(stream)),
            S_OK);
  ULONG written = 0;
  ASSERT_EQ(stream->Write(bytes.data(), ULONG(bytes.size()), &written), S_OK);
}

ULONGLONG SizeOf(IStream* stream) {
  STATSTG status{};
  // STATFLAG_NONAME keeps Stat from allocating a name that would then have to be freed.
  stream->Stat(&status, STATFLAG_NONAME);
  return status.cbSize.QuadPart;
}

// Inverts one byte in place. The second Seek is needed because Read moved the position one byte
// past `at`. Flipping the same byte twice restores it.
void FlipByte(IStream* stream, ULONGLONG at) {
  LARGE_INTEGER offset{};
  offset.QuadPart = LONGLONG(at);
  BYTE byte = 0;
  ULONG moved = 0;
  stream->Seek(offset, STREAM_SEEK_SET, nullptr);
  ASSERT_EQ(stream->Read(&byte, 1, &moved), S_OK);
  ASSERT_EQ(moved, 1u);
  byte ^= 0xFF;
  stream->Seek(offset, STREAM_SEEK_SET, nullptr);
  ASSERT_EQ(stream->Write(&byte, 1, &moved), S_OK);
}

// SetSize cuts the stream or pads it. Growing "Document" from its 6 bytes to 7 adds a zero byte,
// and cutting Part0 from 8 bytes to 7 drops its last byte.
void Resize(IStream* stream, ULONGLONG size) {
  ULARGE_INTEGER newSize{};
  newSize.QuadPart = size;
  ASSERT_EQ(stream->SetSize(newSize), S_OK);
}

// A compound file in memory laid out as a document is: streams at the root and two storages
// down, one of them empty.
class DocumentSeal : public testing::Test {
 protected:
  // Each call builds a new in-memory file, unsealed. With TRUE, the memory is freed when the last
  // reference to `bytes` goes.
  void SetUp() override {
    ComPtr<ILockBytes> bytes;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, ComPtrOut<ILockBytes>::Bind(bytes)), S_OK);
    ASSERT_EQ(
        StgCreateDocfileOnILockBytes(bytes.Get(), kCreateMode, 0, ComPtrOut<IStorage>::Bind(root)),
        S_OK);
    WriteStream(root.Get(), u"Document", "header");
    // At 70000 bytes, offset 40000 lies well inside the stream.
    WriteStream(root.Get(), u"Recording", std::string(70000, 'r'));
    // "Modules/Rhyth2 Document" is the nesting behind the slash-joined part names in the refusal
    // messages.
    ComPtr<IStorage> module = Storage(Storage(root.Get(), u"Modules").Get(), u"Rhyth2 Document");
    WriteStream(module.Get(), u"Part0", "settings");
    WriteStream(module.Get(), u"Part1", "");
  }

 public:
  // The message of the refusal; empty when the seal held.
  std::string Refusal() {
    // CheckDocumentSeal returns false for an unsealed file, returns true when the seal holds, and
    // throws DocumentFileError when refusing. A false return is counted as a test failure here,
    // yet "" is still returned.
    try {
      EXPECT_TRUE(CheckDocumentSeal(root.Get()));
      return "";
    } catch (const DocumentFileError& error) {
      return error.what();
    }
  }

  // Reopens the path on each call, so each case works on the file its own SetUp built.
  ComPtr<IStream> Part0() {
    return Stream(Storage(Storage(root.Get(), u"Modules").Get(), u"Rhyth2 Document").Get(),
                  u"Part0");
  }

  ComPtr<IStorage> root;
};

TEST_F(DocumentSeal, AFileAsSealedPassesAndAFileWithoutASealIsToldApart) {
  // Before any seal, the check returns false rather than throwing.
  EXPECT_FALSE(CheckDocumentSeal(root.Get()));
  PendrelHost::SealDocument(root.Get());
  EXPECT_TRUE(CheckDocumentSeal(root.Get()));
  // Sealing again seals what is there now, the earlier seal left out.
  WriteStream(root.Get(), u"Recording", "shorter");
  PendrelHost::SealDocument(root.Get());
  EXPECT_TRUE(CheckDocumentSeal(root.Get()));
}

TEST_F(DocumentSeal, EveryChangeAfterTheSealIsRefusedNamingThePart) {
  // This is the closing quote of the part name plus the tail that every "changed" message shares.
  const std::string changed = "\" is not as it was saved";
  struct Case {
    const char* what;
    std::function<void(DocumentSeal&)> change;
    std::string message;
  } cases[] = {
      {"the first byte of a stream", [](DocumentSeal& t) { FlipByte(t.Part0().Get(), 0); },
       "its part \"Modules/Rhyth2 Document/Part0" + changed},
      {"a byte inside a stream",
       [](DocumentSeal& t) { FlipByte(Stream(t.root.Get(), u"Recording").Get(), 40000); },
       "its part \"Recording" + changed},
      {"the last byte of a stream", [](DocumentSeal& t) { FlipByte(t.Part0().Get(), 7); },
       "its part \"Modules/Rhyth2 Document/Part0" + changed},
      {"a stream cut by a byte", [](DocumentSeal& t) { Resize(t.Part0().Get(), 7); },
       "its part \"Modules/Rhyth2 Document/Part0" + changed},
      {"a stream grown by a zero",
       [](DocumentSeal& t) { Resize(Stream(t.root.Get(), u"Document").Get(), 7); },
       "its part \"Document" + changed},
      {"an empty stream given a zero",
       [](DocumentSeal& t) {
         // Part1 held 0 bytes, and one zero byte makes it a changed part even though the byte is
         // zero.
         WriteStream(Storage(Storage(t.root.Get(), u"Modules").Get(), u"Rhyth2 Document").Get(),
                     u"Part1", std::string(1, '\0'));
       },
       "its part \"Modules/Rhyth2 Document/Part1" + changed},
      {"a stream gone", [](DocumentSeal& t) { t.root->DestroyElement(u"Document"); },
       "its part \"Document\" is missing"},
      {"a storage gone", [](DocumentSeal& t) { t.root->DestroyElement(u"Modules"); },
       "its part \"Modules/Rhyth2 Document/Part0\" is missing"},
      {"a stream added",
       [](DocumentSeal& t) { WriteStream(Storage(t.root.Get(), u"Modules").Get(), u"Extra", "x"); },
       "its part \"Modules/Extra\" was not saved with it"},
      {"a stream renamed",
       [](DocumentSeal& t) { t.root->RenameElement(u"Recording", u"Recordinf"); },
       "its part \"Recording\" is missing"},
      {"the seal gone", [](DocumentSeal& t) { t.root->DestroyElement(u"Checksums"); }, ""},
  };
  // Removing a storage names only Part0, the first stream under it. A rename names the old,
  // missing name, not "Recordinf". The case with an empty message, the seal gone, must read as
  // unsealed (false), not be refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilding the file from scratch drops the previous case's change before sealing again.
    SetUp();
    PendrelHost::SealDocument(root.Get());
    c.change(*this);
    if (c.message.empty()) {
      EXPECT_FALSE(CheckDocumentSeal(root.Get()));
      continue;
    }
    EXPECT_EQ(Refusal(), "the document is damaged: " + c.message);
  }
}

TEST_F(DocumentSeal, AnyByteOfTheSealChangedIsRefused) {
  PendrelHost::SealDocument(root.Get());
  // "Checksums" is the stream the seal writes. The size check keeps the loop from passing on a
  // near-empty stream.
  const ULONGLONG size = SizeOf(Stream(root.Get(), u"Checksums").Get());
  ASSERT_GT(size, 40u);
  for (ULONGLONG at = 0; at < size; ++at) {
    SCOPED_TRACE(at);
    FlipByte(Stream(root.Get(), u"Checksums").Get(), at);
    // Changing any single byte of the seal is refused, and the refusal names the seal stream
    // itself.
    EXPECT_NE(Refusal().find("its part \"Checksums\""), std::string::npos);
    // Flipping back restores the byte, so each pass changes exactly one byte. The last check
    // confirms the file passes again after every byte has been restored.
    FlipByte(Stream(root.Get(), u"Checksums").Get(), at);
  }
  EXPECT_EQ(Refusal(), "");
}

}  // namespace
