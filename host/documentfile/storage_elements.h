// The elements of a document file as its writer and readers reach them: streams and storages
// made new (replacing one of the name) or opened to be read, each held by the caller's
// reference for as long as it is used.
#pragma once

#include <string>

#include "core/com_ptr.h"
#include "platform/win32/storage.h"

namespace PendrelHost {

// Throws DocumentFileError saying that the document could not be written, and `what`.
[[noreturn]] void Unwritable(const std::string& what);

// A new stream or storage of `storage`; throws DocumentFileError when there is no room for it.
Quor::ComPtr<IStream> NewStream(IStorage* storage, const std::u16string& name);
Quor::ComPtr<IStorage> NewStorage(IStorage* storage, const std::u16string& name);

// An existing stream or storage of `storage`, opened to be read; null when there is none (or
// no `storage`).
Quor::ComPtr<IStream> ExistingStream(IStorage* storage, const std::u16string& name);
Quor::ComPtr<IStorage> ExistingStorage(IStorage* storage, const std::u16string& name);

}  // namespace PendrelHost
