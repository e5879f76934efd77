/*
 * Creates and opens the streams and storages of a document's compound file. New elements are made
 * read-write and exclusive with STGM_CREATE, so one of that name is replaced, and a failure throws
 * through Unwritable. Existing elements are opened read-only and exclusive, and a failure only
 * leaves a null pointer for the caller to test.
 */
#include "host/documentfile/storage_elements.h"

#include "host/documentfile/document_file_error.h"
#include "host/framework/host_text.h"

namespace PendrelHost {

namespace {

using Quor::ComPtr;
using Quor::ComPtrOut;

constexpr DWORD kCreateMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE;
// Elements inside a compound file must be opened with exclusive sharing.
constexpr DWORD kReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;

// A new element of `storage`, made by `create` (CreateStream or CreateStorage).
template <class I>
ComPtr<I> NewElement(IStorage* storage, const std::u16string& name,
                     HRESULT (IStorage::*create)(const OLECHAR*, DWORD, DWORD, DWORD, I**)) {
  ComPtr<I> element;
  const HRESULT created =
      (storage->*create)(name.c_str(), kCreateMode, 0, 0, ComPtrOut<I>::Bind(element));
  // The message names the element, e.g. "no room for Recording".
  if (FAILED(created) || !element) Unwritable("no room for " + Tarn::Utf8(name));
  return element;
}

}  // namespace

void Unwritable(const std::string& what) {
  throw DocumentFileError("the document could not be written: " + what);
}

ComPtr<IStream> NewStream(IStorage* storage, const std::u16string& name) {
  return NewElement<IStream>(storage, name, &IStorage::CreateStream);
}

ComPtr<IStorage> NewStorage(IStorage* storage, const std::u16string& name) {
  return NewElement<IStorage>(storage, name, &IStorage::CreateStorage);
}

ComPtr<IStream> ExistingStream(IStorage* storage, const std::u16string& name) {
  ComPtr<IStream> stream;
  if (storage) {
    // The result code is not kept: a failed open leaves `stream` null.
    storage->OpenStream(name.c_str(), nullptr, kReadMode, 0, ComPtrOut<IStream>::Bind(stream));
  }
  return stream;
}

ComPtr<IStorage> ExistingStorage(IStorage* storage, const std::u16string& name) {
  ComPtr<IStorage> child;
  if (storage) {
    storage->OpenStorage(name.c_str(), nullptr, kReadMode, nullptr, 0,
                         ComPtrOut<IStorage>::Bind(child));
  }
  return child;
}

}  // namespace PendrelHost
