// Document files as a user keeps them on disk: a recording with its analysis saved, closed and
// opened again, elsewhere too, or saved over the file it was opened from; a save that fails; and
// files that are no document, damaged, cut short or changed in any byte, also while open.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "analysis/messages/document_messages.h"
#include "analysis/tests/document/analysis_host.h"
#include "core/storage/storage_entry_points.h"
#include "core/storage_bin_streams.h"
#include "core/string_record.h"
#include "core/tests/memory_lock_bytes.h"
#include "core/tests/memory_stream.h"
#include "host/documentfile/document_file.h"
#include "host/documentfile/document_file_error.h"
#include "host/documentfile/document_file_layout.h"
#include "host/documentfile/document_storage.h"
#include "host/documentfile/persist_messages_stream.h"
#include "host/documentfile/recording_stream.h"
#include "host/recording/recording_error.h"
#include "host/recording/recording_file.h"
#include "platform/win32/bstr.h"

namespace AnalysisDocumentTest {
namespace {

namespace fs = std::filesystem;
using PendrelHost::DocumentFileError;
using Strings = std::vector<std::string>;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// While it lasts, a write past `bytes` of any file fails (EFBIG) instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_before);
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, m_before.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_before);
    std::signal(SIGXFSZ, m_handler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit m_before{};
  void (*m_handler)(int) = nullptr;
};

class DocumentFiles : public AnalysisHost {
 protected:
  void SetUp() override {
    AnalysisHost::SetUp();
    std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '-');  // a case's number
    folder = fs::temp_directory_path() / ("rhyth-document-files-" + std::to_string(::getpid()) + "-" + test);
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = folder / "analysis.pdoc";
  }
  void TearDown() override {
    AnalysisHost::TearDown();
    fs::remove_all(folder);
  }

 public:
  // The names in the test's folder, in order.
  Strings Entries() const {
    Strings names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Opens the file as the host's current document; the problems it reported.
  Strings Reopen() {
    hosted.reset();
    PendrelHost::OpenedDocument opened = PendrelHost::OpenDocumentFile(file);
    hosted = std::move(opened.document);
    return opened.problems;
  }

  // A recording of 2 s at 250 Hz as CSV in the test's folder.
  fs::path WriteShortCsv() {
    const fs::path csv = folder / "short.csv";
    std::string text = "time_s,ECG_mV\n";
    for (int i = 0; i < 500; ++i) {
      text += std::to_string(i / 250.0) + "," + std::to_string(i % 7) + "\n";
    }
    WriteBytes(csv, text);
    return csv;
  }

  // The name the data document shows.
  std::u16string Name() {
    BSTR name = nullptr;
    Data().TimeText().GetName(&name);
    std::u16string text = name ? std::u16string(name, SysStringLen(name)) : std::u16string();
    SysFreeString(name);
    return text;
  }

  fs::path folder;
  fs::path file;
};

// What an opened document holds, each part as it writes itself: the name it shows and the file
// it remembers, the recording, every persistent part of its module documents, the event-id
// cache, the plot ranges and the kept state messages; and the RR intervals its analysis found.
std::vector<testing_streams::Bytes> HeldParts(DocumentFiles& t) {
  using testing_streams::MemoryStream;
  using testing_streams::StreamBytes;
  std::vector<testing_streams::Bytes> held;
  auto text = [](const std::u16string& text) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.data());
    return testing_streams::Bytes(bytes, bytes + text.size() * sizeof(char16_t));
  };
  held.push_back(text(t.Name()));
  held.push_back(text(t.hosted->RecordingFile().u16string()));
  Quor::ComPtr<IStream> recording = MemoryStream();
  PendrelHost::WriteRecording(t.Data().Source(), recording.Get());
  held.push_back(StreamBytes(recording.Get()));
  std::vector<Quor::ComPtr<IPersistStreamInit>> parts;
  for (const PendrelHost::HostedModule& module : t.hosted->Modules()) {
    for (const auto& part : PendrelHost::PersistentParts(module.document.get())) {
      parts.emplace_back(part.get());
    }
  }
  Quor::ComPtr<IPersistStreamInit> cache;
  if (const auto ids = t.EventIdCache()) {
    ids->QueryInterface(IPersistStreamInit::iid, Quor::ComPtrOut<IPersistStreamInit>::Bind(cache));
  }
  parts.push_back(cache);
  for (const auto& part : parts) {
    Quor::ComPtr<IStream> stream = MemoryStream();
    if (part) part->Save(stream.Get(), FALSE);
    held.push_back(StreamBytes(stream.Get()));
  }
  Quor::ComPtr<IStream> messages = MemoryStream();
  PendrelHost::WritePersistMessages(t.Data().PersistMessages(), messages.Get());
  held.push_back(StreamBytes(messages.Get()));
  testing_streams::Bytes numbers;
  auto add = [&numbers](double value) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&value);
    numbers.insert(numbers.end(), bytes, bytes + sizeof value);
  };
  for (const auto& [key, range] : t.Data().PlotRangesKept().Ranges()) {
    held.push_back(text(key.first));
    add(double(key.second)), add(range.min), add(range.max);
  }
  const auto& rr = t.Analysis().Engine().RRIntervals();
  for (std::size_t i = 0; i < rr.GetCount(); ++i) add(rr[i]);
  held.push_back(numbers);
  return held;
}

TEST_F(DocumentFiles, TheAnalysisComesBackAsItWasSaved) {
  const KeptState kept = AnalyseAndEdit();
  PendrelHost::SaveDocumentFile(*hosted, file);
  EXPECT_EQ(Settings().IsDirty(), S_FALSE);
  EXPECT_EQ(Entries(), Strings{file.filename().string()}) << "no side file is left";
  EXPECT_TRUE(Reopen().empty());
  ExpectKept(kept);
}

// An opened document reads its samples from its file when asked for: saved over that file, it
// keeps reading the file it was opened from, and the new file holds the same.
TEST_F(DocumentFiles, ADocumentSavedOverTheFileItWasOpenedFromKeepsEverything) {
  AnalyseAndEdit();
  PendrelHost::SaveDocumentFile(*hosted, file);
  EXPECT_TRUE(Reopen().empty());
  const std::vector<testing_streams::Bytes> held = HeldParts(*this);
  PendrelHost::SaveDocumentFile(*hosted, file);
  EXPECT_EQ(HeldParts(*this), held) << "read after the save";
  EXPECT_FALSE(Data().Source().ReadFailure());
  EXPECT_TRUE(Reopen().empty());
  EXPECT_EQ(HeldParts(*this), held);
}

// A file cut short by another program while its document is open: its samples are told
// unreadable at the next read, naming the cause, never read as zeros.
TEST_F(DocumentFiles, AFileCutWhileItsDocumentIsOpenIsToldAtTheNextRead) {
  Open(SyntheticRecording(5.0));
  PendrelHost::SaveDocumentFile(*hosted, file);
  EXPECT_TRUE(Reopen().empty());
  std::vector<float> values(100);
  Data().Source().ReadSamples(0, 0, 1000, values);
  EXPECT_FALSE(std::isnan(values[0]));
  fs::resize_file(file, fs::file_size(file) / 2);
  try {
    Data().Source().ReadSamples(0, 0, 1000, values);
    ADD_FAILURE() << "read";
  } catch (const PendrelHost::RecordingError& error) {
    EXPECT_NE(std::string(error.what()).find("changed after it was opened"), std::string::npos)
        << error.what();
  }
  EXPECT_TRUE(Data().Source().ReadFailure());
  // Nor are they saved as zeros: the save fails and leaves nothing behind.
  const fs::path copy = folder / "copy.pdoc";
  try {
    PendrelHost::SaveDocumentFile(*hosted, copy);
    ADD_FAILURE() << "saved";
  } catch (const DocumentFileError& error) {
    EXPECT_NE(std::string(error.what()).find("changed after it was opened"), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(Entries(), Strings{file.filename().string()});
}

TEST_F(DocumentFiles, ARecordingReadFromAFileTravelsWithTheDocument) {
  const fs::path csv = WriteShortCsv();
  Open(PendrelHost::LoadRecordingFile(csv));
  hosted->SetRecordingFile(csv);
  PendrelHost::SaveDocumentFile(*hosted, file);
  // On another machine: the document alone, in another folder.
  const fs::path elsewhere = folder / "elsewhere";
  fs::create_directories(elsewhere);
  fs::rename(file, elsewhere / file.filename());
  fs::remove(csv);
  file = elsewhere / file.filename();
  EXPECT_TRUE(Reopen().empty());
  // Remembered, not read.
  EXPECT_EQ(hosted->RecordingFile(), csv);
  EXPECT_EQ(Name(), u"short.csv");
  ASSERT_EQ(Data().Source().TickCount(0), 500);
  EXPECT_EQ(Data().Source().Samples(0, 0)[499], float(499 % 7));
}

// Documents of the first version named the file of their recording; they still open from it.
TEST_F(DocumentFiles, ADocumentOfTheFirstVersionReadsTheRecordingFileItNames) {
  const fs::path csv = WriteShortCsv();
  Open(SyntheticRecording(5.0));
  PendrelHost::SaveDocumentFile(*hosted, file);
  {
    Quor::ComPtr<IStorage> root;
    const std::u16string name = Quor::String(file.string()).ToStdWString();
    ASSERT_EQ(StgOpenStorage(name.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr,
                             0, Quor::ComPtrOut<IStorage>::Bind(root)),
              S_OK);
    root->DestroyElement(u"Checksums");
    root->DestroyElement(u"Recording");
    Quor::ComPtr<IStream> header;
    ASSERT_EQ(root->CreateStream(u"Document", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                 0, 0, Quor::ComPtrOut<IStream>::Bind(header)),
              S_OK);
    Quor::StorageBinOStreamLite out(header.Get());
    out.WriteInt32(LONG(PendrelHost::DocumentFile::kMark));
    out.WriteInt32(1);
    out.WriteInt32(PendrelHost::DocumentFile::kRecordingInFile);
    Quor::WriteString(out, Quor::String(csv.string()));
    ASSERT_EQ(out.Close(), S_OK);
  }
  EXPECT_TRUE(Reopen().empty());
  EXPECT_EQ(hosted->RecordingFile(), csv);
  EXPECT_EQ(Name(), u"short.csv");
  EXPECT_EQ(Data().Source().TickCount(0), 500);
  fs::remove(csv);
  EXPECT_THROW(Reopen(), DocumentFileError);
}

// A save that fails half-way leaves the earlier file as it was, and the parts still changed.
TEST_F(DocumentFiles, ASaveThatFailsLeavesTheEarlierFile) {
  Open(SyntheticRecording(5.0));
  Settings().analysis.binWidth = 0.02;
  PendrelHost::SaveDocumentFile(*hosted, file);
  const std::string earlier = Bytes(file);

  Settings().analysis.binWidth = 0.03;
  Settings().dirty = 1;
  // A file write that fails half-way: no file of the process may grow past a few bytes.
  {
    const FileSizeLimit limit(4096);
    EXPECT_THROW(PendrelHost::SaveDocumentFile(*hosted, file), DocumentFileError);
  }
  EXPECT_EQ(Bytes(file), earlier);
  EXPECT_EQ(Settings().IsDirty(), S_OK);
  EXPECT_EQ(Entries(), Strings{file.filename().string()}) << "no side file is left";

  EXPECT_EQ(Bytes(file), earlier);
  EXPECT_TRUE(Reopen().empty());
  EXPECT_EQ(Settings().analysis.binWidth, 0.02);
}

// A byte flipped anywhere in a saved document, one at a time at every 97th byte: the document
// either opens holding what the file as saved holds, or is refused. The flipped files are read
// from memory, as the file would be read. Each case flips every fourth of those bytes, from its
// own first one: together they flip them all, each case a few seconds' work apart.
constexpr std::size_t kFlipCases = 4;

class DocumentFileFlips : public DocumentFiles, public testing::WithParamInterface<std::size_t> {};

TEST_P(DocumentFileFlips, AFlippedByteIsRefusedOrChangesNothing) {
  Open(SyntheticRecording(8.0, 100.0));
  AcceptSyntheticBeats(Settings());
  Send(Rhyth::AnalyzeMsg::Id());
  const Rhyth::BeatPosition added{250, 0};
  Analysis().GetData().UserEvents()->Add(&added, FALSE);
  EventIdCache()->SetId(0, 7);
  ASSERT_TRUE(Data().PlotRangesKept().Restore({u"tachogram", 1}, {0.5, 1.5}));
  PendrelHost::SaveDocumentFile(*hosted, file);
  const std::string saved = Bytes(file);
  Quor::ComPtr<MemoryLockBytes> memory;
  memory.Attach(new MemoryLockBytes);
  memory->MutableBytes().resize(saved.size());
  std::memcpy(memory->MutableBytes().data(), saved.data(), saved.size());
  // Opens the bytes as the host's current document; false when they are no compound file.
  auto reopen = [&] {
    hosted.reset();
    Quor::ComPtr<IStorage> root;
    if (FAILED(StgOpenStorageOnILockBytes(memory.Get(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE,
                                          nullptr, 0, Quor::ComPtrOut<IStorage>::Bind(root)))) {
      return false;
    }
    hosted = PendrelHost::ReadDocument(root.Get()).document;
    return true;
  };
  ASSERT_TRUE(reopen());
  const std::vector<testing_streams::Bytes> asSaved = HeldParts(*this);
  ASSERT_GE(Analysis().Engine().RRIntervals().GetCount(), 4u);
  int same = 0, refused = 0;
  for (std::size_t at = 97 * GetParam(); at < saved.size(); at += 97 * kFlipCases) {
    SCOPED_TRACE(at);
    memory->MutableBytes()[at] ^= 0xFF;
    try {
      if (reopen()) {
        ++same;
        EXPECT_TRUE(HeldParts(*this) == asSaved);
      } else {
        ++refused;
      }
    } catch (const DocumentFileError&) {
      ++refused;
    }
    memory->MutableBytes()[at] ^= 0xFF;
  }
  // Flips in the compound file's records and in the streams are among them.
  EXPECT_GT(refused, 10);
  EXPECT_GT(same, 10);
  // Opening reads and writes nothing.
  EXPECT_EQ(memory->Changes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Apart, DocumentFileFlips, testing::Range(std::size_t(0), kFlipCases));

TEST_F(DocumentFiles, DamagedFilesAreRefusedWithAClearMessageAndLeftAlone) {
  Open(SyntheticRecording(5.0));
  PendrelHost::SaveDocumentFile(*hosted, file);
  const std::string saved = Bytes(file);
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"a text file", "time,ECG\n0,1\n", "not a document the host can open"},
      {"an empty file", "", "not a document the host can open"},
      {"a file cut in half", saved.substr(0, saved.size() / 2), "damaged"},
      {"a damaged header", std::string(64, '\xA5') + saved.substr(64), "damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(file, c.bytes);
    try {
      Reopen();
      ADD_FAILURE() << "opened";
    } catch (const DocumentFileError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos);
    }
    EXPECT_EQ(Bytes(file), c.bytes);
  }
}

}  // namespace
}  // namespace AnalysisDocumentTest
