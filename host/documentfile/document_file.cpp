#include "host/documentfile/document_file.h"

#include <cstring>
#include <system_error>

#include "core/com_ptr.h"
#include "core/side_files.h"
#include "core/storage/storage_entry_points.h"
#include "host/documentfile/document_file_error.h"
#include "host/documentfile/document_signature.h"
#include "platform/win32/utf8_path.h"

namespace PendrelHost {

namespace {

// A new file only: a side file's name is this save's alone.
constexpr DWORD kNewFileMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kOpenMode = STGM_READ | STGM_SHARE_DENY_WRITE;

std::u16string Wide(const std::filesystem::path& path) {
  return win32::NameFromUtf8Path(path.string());
}

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& why) {
  throw DocumentFileError(path.string() + ": " + why);
}

// A new side file of `file`, the file the target `path` names, as the root storage of a new
// document.
Quor::ComPtr<IStorage> CreateSideFile(const std::string& file, const std::filesystem::path& path,
                                      std::string& side) {
  Quor::ComPtr<IStorage> root;
  HRESULT created = STG_E_FILEALREADYEXISTS;
  while (created == STG_E_FILEALREADYEXISTS) {
    side = Quor::NewSideFileName(file);
    created = StgCreateDocfile(Wide(side).c_str(), kNewFileMode, 0,
                               Quor::ComPtrOut<IStorage>::Bind(root));
  }
  if (FAILED(created) || !root) {
    side.clear();
    Fail(path, "the file could not be created");
  }
  return root;
}

// Moves the side file over `file`, the file the target `path` names.
void MoveIntoPlace(const std::string& side, const std::string& file, const std::filesystem::path& path) {
  int error = 0;
  switch (Quor::MoveSideFileIntoPlace(side, file, error)) {
    case Quor::MoveOutcome::kInPlace:
      return;
    case Quor::MoveOutcome::kFailed:
      Fail(path, "the saved file could not be moved to its name: " +
                     std::string(std::strerror(error)));
    case Quor::MoveOutcome::kReplacedMeanwhile:
      Fail(path, "another save of the same name replaced it at the same moment");
  }
}

}  // namespace

void SaveDocumentFile(const HostedDocument& document, const std::filesystem::path& path) {
  std::string file;
  int error = 0;
  if (!Quor::ResolveLinkedTarget(path.string(), file, error)) Fail(path, std::strerror(error));
  Quor::RemoveAbandonedSideFiles(file);
  std::string side;
  try {
    {
      Quor::ComPtr<IStorage> root = CreateSideFile(file, path, side);
      WriteDocument(document, root.Get());
    }
    MoveIntoPlace(side, file, path);
  } catch (const DocumentFileError& error) {
    // A side file that never took the target's place; gone already when it was moved.
    std::error_code ignored;
    if (!side.empty()) std::filesystem::remove(side, ignored);
    if (std::string(error.what()).starts_with(path.string())) throw;
    Fail(path, error.what());
  }
  MarkSaved(document);
}

OpenedDocument OpenDocumentFile(const std::filesystem::path& path) {
  // A killed save through a link left its side file beside the file the link names.
  std::string file;
  int error = 0;
  if (Quor::ResolveLinkedTarget(path.string(), file, error)) Quor::RemoveAbandonedSideFiles(file);
  Quor::ComPtr<IStorage> root;
  const HRESULT opened = StgOpenStorage(Wide(path).c_str(), nullptr, kOpenMode, nullptr, 0,
                                        Quor::ComPtrOut<IStorage>::Bind(root));
  if (FAILED(opened) || !root) {
    if (!std::filesystem::exists(path)) Fail(path, "there is no such file");
    if (ReadDocumentSignature(path) == DocumentSignature::kDamaged) {
      Fail(path, "the document is damaged: its signature, the bytes at its start that mark it as "
                 "a document, is not as it was saved");
    }
    Fail(path, "the file is not a document the host can open, or it is damaged");
  }
  try {
    return ReadDocument(root.Get(), SampleHolding::kInFiles);
  } catch (const DocumentFileError& error) {
    Fail(path, error.what());
  }
}

}  // namespace PendrelHost
