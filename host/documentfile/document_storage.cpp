/*
 * Writes a document's whole content into a root storage and reads it back. WriteDocument writes
 * the header and recording, the module parts, child data, plot ranges and persisted messages,
 * seals the result last and commits. ReadDocument checks the seal and header first and builds the
 * hosted document from the recording. It then restores each section, recording readable messages
 * in problems for parts it leaves new or leaves out instead of failing. MarkSaved is separate, so
 * a caller can clear the modified state only once the file is in place.
 */
#include "host/documentfile/document_storage.h"

#include "core/com_ptr.h"
#include "core/storage_bin_streams.h"
#include "core/string_record.h"
#include "core/xquor.h"
#include "host/document/host_words.h"
#include "host/documentfile/document_file_error.h"
#include "host/documentfile/document_file_layout.h"
#include "host/documentfile/document_header.h"
#include "host/documentfile/document_seal.h"
#include "host/documentfile/persist_messages_stream.h"
#include "host/documentfile/recording_stream.h"
#include "host/documentfile/storage_elements.h"
#include "host/framework/dll_get_class_object.h"
#include "host/framework/host_text.h"
#include "host/recording/recording_error.h"
#include "host/recording/recording_file.h"
#include "platform/pendrel/child_data.h"
#include "platform/pendrel/framework_ids.h"
#include "platform/pendrel/framework_services.h"
#include "platform/win32/bstr.h"
#include "platform/win32/global_memory.h"

namespace PendrelHost {

namespace {

using namespace DocumentFile;
using Quor::ComPtr;
using Quor::ComPtrOut;

template <class I>
ComPtr<I> FrameworkFace() {
  ComPtr<I> face;
  // A face the framework does not give stays null, and callers test for that before using it.
  DllGetClassObject(CLSID_TarnFrameWork, I::iid, ComPtrOut<I>::Bind(face));
  return face;
}

// The registered class of child data of a type word, when it can make such data again.
ComPtr<ITarnClassObject> ChildDataClassOf(DWORD type) {
  ComPtr<ITarnClassObject> found;
  if (auto registry = FrameworkFace<ITarnClassRegistry>()) {
    registry->FindClassObject(type, ComPtrOut<ITarnClassObject>::Bind(found));
  }
  ComPtr<IPendrelChildDataClass> maker;
  if (found) found->QueryInterface(IPendrelChildDataClass::iid,
                                   ComPtrOut<IPendrelChildDataClass>::Bind(maker));
  // A class is returned only when it also offers IPendrelChildDataClass, so that reading can
  // create the data again; otherwise the result is null.
  return maker ? found : ComPtr<ITarnClassObject>();
}

std::u16string ClassName(ITarnClassObject* classObject) {
  IQuorString* name = nullptr;
  classObject->GetClassName(&name);
  Tarn::HeldReference<IQuorString> held(name);
  return Tarn::TextOf(name);
}

// ---- Writing --------------------------------------------------------------------------------

// The name the data document shows, which a document keeps with its recording.
std::u16string DocumentName(DataDocument& data) {
  BSTR name = nullptr;
  data.TimeText().GetName(&name);
  // The length comes from SysStringLen because a BSTR may hold embedded NULs; a null name gives an
  // empty string.
  std::u16string text = name ? std::u16string(name, SysStringLen(name)) : std::u16string();
  SysFreeString(name);
  return text;
}

// The samples travel with the document whatever file they were read from, so that it opens
// where that file is not, and gives the same results when the file changes or a reader reads
// it otherwise.
void WriteHeaderAndRecording(const HostedDocument& document, IStorage* root) {
  WriteDocumentHeader(DocumentName(document.Data()), document.RecordingFile(),
                      NewStream(root, kDocumentStream).Get());
  WriteRecording(document.Data().Source(), NewStream(root, kRecordingStream).Get());
}

void WriteModules(const HostedDocument& document, IStorage* root) {
  ComPtr<IStorage> modules = NewStorage(root, kModulesStorage);
  for (const HostedModule& module : document.Modules()) {
    // Reading looks this storage up through ElementName as well, so both sides derive the same
    // element name from the class.
    ComPtr<IStorage> storage = NewStorage(modules.Get(), ElementName(module.className));
    const auto parts = PersistentParts(module.document.get());
    for (DWORD part = 0; part < parts.size(); ++part) {
      ComPtr<IStream> stream = NewStream(storage.Get(), PartStreamName(part));
      // FALSE leaves each part's dirty state as it is; MarkSaved clears it only after the file is
      // in place.
      if (FAILED(parts[part]->Save(stream.Get(), FALSE))) {
        Unwritable("part " + std::to_string(part) + " of " + Tarn::Utf8(module.className));
      }
    }
  }
}

// The child data that can store itself and be made again, with the name of its class.
struct StoredChildData {
  std::u16string className;
  ComPtr<IPersistStreamInit> object;
};

std::vector<StoredChildData> StorableChildData(DataDocument& data) {
  // At most 64 types are taken; a larger count is clamped by the loop bound.
  DWORD types[64] = {}, count = 0;
  data.GetChildDataTypes(64, types, &count);
  std::vector<StoredChildData> stored;
  for (DWORD i = 0; i < std::min<DWORD>(count, 64); ++i) {
    ComPtr<ITarnClassObject> maker = ChildDataClassOf(types[i]);
    ComPtr<IPendrelDataChildData> object;
    data.GetChildData(types[i], ComPtrOut<IPendrelDataChildData>::Bind(object));
    ComPtr<IPersistStreamInit> persist;
    if (object) object->QueryInterface(IPersistStreamInit::iid,
                                       ComPtrOut<IPersistStreamInit>::Bind(persist));
    // Data is kept only when its class can create it again and it can save itself to a stream, so
    // the index names only classes that could rebuild it at save time.
    if (maker && persist) stored.push_back({ClassName(maker.Get()), persist});
  }
  return stored;
}

void WriteChildData(const HostedDocument& document, IStorage* root) {
  ComPtr<IStorage> storage = NewStorage(root, kChildDataStorage);
  const std::vector<StoredChildData> items = StorableChildData(document.Data());
  ComPtr<IStream> index = NewStream(storage.Get(), kIndexStream);
  Quor::StorageBinOStreamLite out(index.Get());
  // The whole index is written before any item, and item k's stream pairs with the k-th name,
  // which ReadChildData relies on.
  out.WriteInt32(LONG(items.size()));
  for (const StoredChildData& item : items) Quor::WriteString(out, Quor::String(item.className));
  if (FAILED(out.Close())) Unwritable("the index of its child data");
  for (DWORD i = 0; i < items.size(); ++i) {
    ComPtr<IStream> stream = NewStream(storage.Get(), ItemStreamName(i));
    if (FAILED(items[i].object->Save(stream.Get(), FALSE))) {
      Unwritable("the child data " + Tarn::Utf8(items[i].className));
    }
  }
}

void WritePlotRanges(const HostedDocument& document, IStorage* root) {
  const PlotRanges& ranges = document.Data().PlotRangesKept().Ranges();
  ComPtr<IStream> stream = NewStream(root, kPlotRangesStream);
  Quor::StorageBinOStreamLite out(stream.Get());
  out.WriteInt32(LONG(ranges.size()));
  for (const auto& [key, range] : ranges) {
    // Each range is keyed by plot id and axis; the axis is written signed and read back unsigned.
    Quor::WriteString(out, Quor::String(key.first));
    out.WriteInt32(LONG(key.second));
    out.WriteDouble(range.min);
    out.WriteDouble(range.max);
  }
  if (FAILED(out.Close())) Unwritable("the ranges of its plots");
}

void WritePersistMessages(const HostedDocument& document, IStorage* root) {
  ComPtr<IStream> stream = NewStream(root, kPersistMessagesStream);
  if (!PendrelHost::WritePersistMessages(document.Data().PersistMessages(), stream.Get())) {
    Unwritable("the state its modules keep with it");
  }
}

// ---- Reading --------------------------------------------------------------------------------

Recording ReadRecordingOf(const DocumentHeader& header, IStorage* root, SampleHolding holding) {
  // Version 2 files always take this branch; only a version 1 header that says kRecordingInFile
  // reaches the loader below.
  if (header.place == kRecordingInDocument) {
    ComPtr<IStream> recording = ExistingStream(root, kRecordingStream);
    if (!recording) NotADocument("the recording it keeps is missing");
    return ReadRecording(recording.Get(), holding);
  }
  try {
    // A version 1 recording is loaded from its saved path, so the document opens only while that
    // file exists; the holding choice does not apply here.
    return LoadRecordingFile(header.recordingFile);
  } catch (const RecordingError& error) {
    throw DocumentFileError(std::string("the document's recording cannot be read: ") +
                            error.what());
  }
}

// The header of a file whose seal holds; a file of a sealed version without one lost it.
DocumentHeader ReadCheckedHeader(IStorage* root) {
  // The seal is checked before the header is parsed, so a changed header in a sealed file is
  // reported as seal damage that names the part.
  const bool sealed = CheckDocumentSeal(root);
  DocumentHeader header = ReadDocumentHeader(ExistingStream(root, kDocumentStream).Get());
  // A version 1 file has no seal and passes; a file of a sealed version without one is refused as
  // damaged.
  if (header.version >= kSealedVersion && !sealed) {
    throw DocumentFileError(std::string("the document is damaged: its part \"") +
                            Tarn::Utf8(kChecksumsStream) + "\" is missing");
  }
  return header;
}

std::string PartProblem(HRESULT hr) {
  // Maps the two known XQuor result codes to words; any other failure, S_FALSE included, reads as
  // damaged.
  if (hr == kXQuorNewerVersion) return "was written by a newer version";
  if (hr == kXQuorDataTruncated) return "ends too early";
  return "is damaged";
}

void ReadModules(HostedDocument& document, IStorage* root, std::vector<std::string>& problems) {
  ComPtr<IStorage> modules = ExistingStorage(root, kModulesStorage);
  for (const HostedModule& module : document.Modules()) {
    const std::string name = Tarn::Utf8(module.className);
    ComPtr<IStorage> storage = ExistingStorage(modules.Get(), ElementName(module.className));
    // A missing module storage adds one problem for the whole module; its parts still start new,
    // but the storage test below keeps each part from adding its own.
    if (!storage) problems.push_back("The document holds nothing of " + name + ": it starts new.");
    const auto parts = PersistentParts(module.document.get());
    for (DWORD part = 0; part < parts.size(); ++part) {
      ComPtr<IStream> stream = ExistingStream(storage.Get(), PartStreamName(part));
      // Any result other than S_OK, including S_FALSE for a missing stream, makes the part start
      // new through InitNew.
      const HRESULT loaded = stream ? parts[part]->Load(stream.Get()) : S_FALSE;
      if (loaded == S_OK) continue;
      parts[part]->InitNew();
      if (!storage) continue;
      problems.push_back("Part " + std::to_string(part) + " of " + name + " " +
                         (stream ? PartProblem(loaded) : std::string("is missing")) +
                         ": it starts new.");
    }
  }
}

std::vector<std::u16string> ReadChildDataIndex(IStorage* storage) {
  std::vector<std::u16string> names;
  ComPtr<IStream> index = ExistingStream(storage, kIndexStream);
  if (!index) return names;
  try {
    Quor::StorageBinIStreamLite in(index.Get());
    DWORD count = 0;
    in.ReadUInt32(&count);
    // The index is read as far as it goes; a short or damaged one gives the names read so far, and
    // later items are not loaded.
    for (DWORD i = 0; i < count && in.Good(); ++i) {
      Quor::String name;
      Quor::ReadString(in, name);
      if (in.Good()) names.push_back(name.ToStdWString());
    }
  } catch (const XQuor&) {
  }
  return names;
}

void ReadChildData(HostedDocument& document, IStorage* root, std::vector<std::string>& problems) {
  ComPtr<IStorage> storage = ExistingStorage(root, kChildDataStorage);
  const std::vector<std::u16string> names = ReadChildDataIndex(storage.Get());
  auto ids = FrameworkFace<ITarnIdRegistry>();
  for (DWORD i = 0; i < names.size(); ++i) {
    const std::string name = Tarn::Utf8(names[i]);
    DWORD type = 0;
    IQuorString* text = Quor::String(names[i]).GetInterface();
    // The name becomes a type word through the framework's id registry; an unknown name leaves the
    // type 0, and the item is reported as having no class to read it.
    if (ids) ids->GetTypeWordOfName(text, &type);
    text->Release();
    ComPtr<ITarnClassObject> classObject;
    if (type) classObject = ChildDataClassOf(type);
    ComPtr<IPendrelChildDataClass> maker;
    if (classObject) classObject->QueryInterface(IPendrelChildDataClass::iid,
                                                 ComPtrOut<IPendrelChildDataClass>::Bind(maker));
    ComPtr<IPendrelDataChildData> data;
    if (maker) maker->CreateChildData(ComPtrOut<IPendrelDataChildData>::Bind(data));
    ComPtr<IPersistStreamInit> persist;
    if (data) data->QueryInterface(IPersistStreamInit::iid,
                                   ComPtrOut<IPersistStreamInit>::Bind(persist));
    ComPtr<IStream> stream = ExistingStream(storage.Get(), ItemStreamName(i));
    const HRESULT loaded = persist && stream ? persist->Load(stream.Get()) : E_FAIL;
    if (loaded != S_OK) {
      problems.push_back("The stored " + name + " " +
                         (!persist ? std::string("has no class to read it") : PartProblem(loaded)) +
                         ": it is left out.");
      continue;
    }
    // The type found from the stored name, not any value in the file, decides where the data is
    // attached.
    document.Data().SetChildData(type, data.Get());
  }
}
// Ranges that cannot be read, or that no plot could have stored, are left out.
void ReadPlotRanges(HostedDocument& document, IStorage* root, std::vector<std::string>& problems) {
  ComPtr<IStream> stream = ExistingStream(root, kPlotRangesStream);
  if (!stream) return;
  try {
    Quor::StorageBinIStreamLite in(stream.Get());
    DWORD count = 0;
    in.ReadUInt32(&count);
    // Each range is restored only once it has been read in full, so a range cut off at the end is
    // not applied while earlier ones are.
    for (DWORD i = 0; i < count && in.Good(); ++i) {
      Quor::String plotId;
      Quor::ReadString(in, plotId);
      DWORD axis = 0;
      PlotRange range;
      in.ReadUInt32(&axis);
      in.ReadDouble(&range.min);
      in.ReadDouble(&range.max);
      if (in.Good()) document.Data().PlotRangesKept().Restore({plotId.ToStdWString(), axis}, range);
    }
    if (!in.Good()) problems.push_back("The ranges of the plots could not all be read.");
  } catch (const XQuor&) {
    problems.push_back("The ranges of the plots could not all be read.");
  }
}

void ReadPersistMessages(HostedDocument& document, IStorage* root,
                         std::vector<std::string>& problems) {
  ComPtr<IStream> stream = ExistingStream(root, kPersistMessagesStream);
  // A file without the stream has no messages and adds no problem; only a stream that fails to
  // read adds one.
  if (stream && !PendrelHost::ReadPersistMessages(stream.Get(), document.Data().PersistMessages())) {
    problems.push_back("The state the modules keep with the document could not all be read.");
  }
}

}  // namespace

void WriteDocument(const HostedDocument& document, IStorage* root) {
  if (!root) Unwritable("there is no file to write to");
  try {
    WriteHeaderAndRecording(document, root);
    WriteModules(document, root);
    WriteChildData(document, root);
    WritePlotRanges(document, root);
    WritePersistMessages(document, root);
    // The seal comes after every other stream so it covers them all; a stream written after it
    // would be refused on opening.
    SealDocument(root);
  } catch (const XQuor&) {
    Unwritable("a part could not be stored");
  }
  // Nothing the writes did is kept until Commit succeeds; a failed commit also fails the save.
  if (FAILED(root->Commit(STGC_DEFAULT))) Unwritable("the file could not take it");
}

void MarkSaved(const HostedDocument& document) {
  // The parts know no other way to hear that they were saved than saving once more with the
  // flag that clears: into memory, which is let go.
  auto saveIntoMemory = [](IPersistStreamInit* part) {
    ComPtr<IStream> scratch;
    CreateStreamOnHGlobal(nullptr, TRUE, ComPtrOut<IStream>::Bind(scratch));
    if (scratch) part->Save(scratch.Get(), TRUE);
  };
  for (const HostedModule& module : document.Modules()) {
    for (const auto& part : PersistentParts(module.document.get())) saveIntoMemory(part.get());
  }
  // The child data is enumerated again, so it passes the same filter it passed when written.
  for (const StoredChildData& item : StorableChildData(document.Data())) {
    saveIntoMemory(item.object.Get());
  }
  document.Data().SetModified(false);
}

OpenedDocument ReadDocument(IStorage* root, SampleHolding holding) {
  if (!root) NotADocument("it cannot be read");
  const DocumentHeader header = ReadCheckedHeader(root);
  OpenedDocument opened;
  opened.document =
      std::make_unique<HostedDocument>(OpenDocument(ReadRecordingOf(header, root, holding)));
  // An empty path means none was saved, so the document keeps its own default.
  if (!header.recordingFile.empty()) opened.document->SetRecordingFile(header.recordingFile);
  // Version 1 headers carry no name, so the data document keeps the name it was given.
  if (header.version >= kSealedVersion) opened.document->Data().TimeText().SetName(header.name);
  ReadModules(*opened.document, root, opened.problems);
  ReadChildData(*opened.document, root, opened.problems);
  ReadPlotRanges(*opened.document, root, opened.problems);
  ReadPersistMessages(*opened.document, root, opened.problems);
  // Announced only after every section has been read, and modified is cleared last, so restoring
  // does not leave the document marked as changed.
  opened.document->AnnounceAttached();
  opened.document->Data().SetModified(false);
  return opened;
}

}  // namespace PendrelHost
