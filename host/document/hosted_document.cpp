/*
 * Implements the hosted document and the list of open documents behind ActiveDocument.
 * Construction registers the analysis manager as child data, creates one module document for each
 * registered class that answers ICustomDocClass, and puts the document last in the open list.
 * Destruction takes it off the list before closing its modules. The list is guarded by a mutex.
 */
#include "host/document/hosted_document.h"

#include <algorithm>
#include <mutex>

#include "core/quor_string.h"
#include "host/document/host_words.h"
#include "host/framework/call_log.h"
#include "host/framework/host_text.h"
#include "host/framework/registered_classes.h"
#include "platform/win32/utf8_path.h"

namespace PendrelHost {

namespace {

// The open documents, the active one last. Only the host's thread changes it; the lock keeps
// a command from another thread from seeing it half-changed.
struct OpenDocuments {
  std::mutex mutex;
  std::vector<HostedDocument*> documents;
};

OpenDocuments& Open() {
  // Built on first use.
  static OpenDocuments open;
  return open;
}

std::u16string NameOf(ICustomDocClass* documentClass) {
  IQuorString* name = nullptr;
  // An empty name when the class reports none; the held reference releases the string returned.
  if (FAILED(documentClass->GetClassName(&name)) || !name) return {};
  Tarn::HeldReference<IQuorString> held(name);
  return Tarn::TextOf(name);
}

}  // namespace

HostedDocument::HostedDocument(Tarn::HeldReference<IUnknown> data)
    : m_data(std::move(data)), m_manager(new AnalysisManager(ChildDocumentWord(0))) {
  // The manager is registered before CreateModules, so it is already in place when each module
  // document is created.
  Data().SetChildData(ChildDocumentWord(0), m_manager.get());
  CreateModules();
  Activate();
}

HostedDocument::~HostedDocument() {
  {
    std::lock_guard lock(Open().mutex);
    // Taken off the list before Close, so ActiveDocument no longer returns a document that is
    // being closed.
    std::erase(Open().documents, this);
  }
  Close();
}

void HostedDocument::CreateModules() {
  // Classes that do not give ICustomDocClass, or whose CreateDocument fails or yields null, are
  // skipped; the skipped module's held class reference is released with it.
  for (const auto& classObject : Tarn::RegisteredClassObjects()) {
    ICustomDocClass* documentClass = nullptr;
    if (FAILED(classObject->QueryInterface(ICustomDocClass::iid,
                                           reinterpret_cast<void**>(&documentClass)))) {
      continue;
    }
    HostedModule module;
    module.documentClass.reset(documentClass);
    module.className = NameOf(documentClass);
    documentClass->GetTypeId(&module.type);
    ICustomDocument2* document = nullptr;
    Tarn::RecordCall("HostedDocument", "CreateDocument", Tarn::Utf8(module.className));
    if (FAILED(documentClass->CreateDocument(0, Data().Identity(), nullptr, &document, 0)) ||
        !document) {
      continue;
    }
    module.document.reset(document);
    m_modules.push_back(std::move(module));
  }
}

void HostedDocument::StartNew() {
  for (const HostedModule& module : m_modules) {
    // Module by module, each part in index order.
    for (const auto& part : PersistentParts(module.document.get())) part->InitNew();
  }
  AnnounceAttached();
}

void HostedDocument::AnnounceAttached() {
  // The data document object, twice, each as a pointer in two words.
  const auto pointer = reinterpret_cast<std::uintptr_t>(Data().Identity());
  // Low and high 32 bits of the pointer.
  const DWORD low = DWORD(pointer);
  const DWORD high = DWORD(pointer >> 32);
  Data().Raise(kHostEventDocumentAttached, {low, high, low, high});
}

void HostedDocument::Close() {
  std::vector<HostedModule> closing;
  // Swapping first empties the module list while the modules close, so a later Close finds none to
  // close.
  closing.swap(m_modules);
  for (HostedModule& module : closing) module.document->Close();
  // A module document that kept its online subscription past Close is let go all the same.
  if (m_data) Data().DropSinks();
  // Releases the module documents and their classes only after the sinks were dropped.
  closing.clear();
}

void HostedDocument::AskClients(DWORD managerEvent) {
  Data().Raise(ChildDocumentWord(managerEvent));
}

void HostedDocument::Activate() {
  std::lock_guard lock(Open().mutex);
  // Erasing before appending moves an open document to the end and keeps a single entry for it.
  std::erase(Open().documents, this);
  Open().documents.push_back(this);
}

// The first module whose type matches.
ICustomDocument2* HostedDocument::ModuleOfType(DWORD type) const {
  const auto found = std::find_if(m_modules.begin(), m_modules.end(),
                                  [&](const HostedModule& module) { return module.type == type; });
  return found == m_modules.end() ? nullptr : found->document.get();
}

std::vector<Tarn::HeldReference<IPersistStreamInit>> PersistentParts(ICustomDocument2* document) {
  std::vector<Tarn::HeldReference<IPersistStreamInit>> parts;
  // Asks for parts 0, 1, … and stops at the first that is not S_OK, null, or not an
  // IPersistStreamInit; a null document gives an empty list.
  for (DWORD part = 0; document; ++part) {
    IUnknown* object = nullptr;
    const HRESULT hr = document->GetPersistObject(part, kPersistStreamKind, 0, &object, nullptr);
    // Held so the returned object is released whether or not the loop stops here.
    Tarn::HeldReference<IUnknown> held(object);
    if (hr != S_OK || !object) break;
    IPersistStreamInit* persist = nullptr;
    if (FAILED(object->QueryInterface(IPersistStreamInit::iid,
                                      reinterpret_cast<void**>(&persist)))) {
      break;
    }
    parts.emplace_back(persist);
  }
  return parts;
}

HostedDocument* ActiveDocument() {
  std::lock_guard lock(Open().mutex);
  return Open().documents.empty() ? nullptr : Open().documents.back();
}

void HostedDocument::SetRecordingFile(std::filesystem::path file) {
  // The data document takes the new name before the path is stored.
  Data().TimeText().SetName(RecordingFileName(file));
  m_recordingFile = std::move(file);
}

std::u16string RecordingFileName(const std::filesystem::path& file) {
  return Quor::String::FromUtf8(win32::PrintableBytes(file.filename().string())).ToStdWString();
}

}  // namespace PendrelHost
