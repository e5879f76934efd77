// The RR interval export as the host's save-as drives it: the bytes of the file, every failure
// shown once and leaving the target as it was, the names it takes, and what the class object
// tells the host about itself.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "analysis/document/document_ids.h"
#include "analysis/rhyth_guids.h"
#include "analysis/settings/change_flags.h"
#include "analysis/tests/beat_list_source.h"
#include "analysis/tests/document/analysis_host.h"
#include "analysis/tests/held_settings.h"
#include "core/xquor.h"
#include "host/app/host_application.h"
#include "host/app/main_window.h"
#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/saveas/host_document_object.h"
#include "host/saveas/save_as.h"
#include "plotengine/browser_control/any_string.h"
#include "platform/win32/message_box.h"
#include "views/export/rr_interval_save_class.h"
#include "views/tests/export/export_folder.h"

namespace ExportTest {
namespace {

using Rhyth::RRIntervalSaveClassObject;

// Each failure box carries this caption, and the host's save-as lists the format under it.
constexpr const char16_t* kCaption = u"Rhyth RR Interval Text File";
// Every failure message begins with this text. When a file step fails, the system's text for the
// error follows after a line break.
constexpr const char16_t* kNeedsAnalysis =
    u"Rhyth Export RR Interval requires a valid Rhyth analysis. No data will be saved.";

// A host document that holds no analysis document.
class EmptyHostDocument final : public SimpleUnknownImp1<IPendrelModuleDocuments> {
 public:
  // Answers every type with a null document and S_FALSE, so the exporter finds no analysis to
  // save.
  HRESULT GetModuleDocument(DWORD, IUnknown** document) override {
    *document = nullptr;
    return S_FALSE;
  }
};

// Fails the first write, or the close, with "no space left".
ssize_t FailingWrite(int, const void*, std::size_t) {
  // Sets errno before returning -1, as a failed write does, so the exporter's message can carry
  // the ENOSPC text.
  errno = ENOSPC;
  return -1;
}
// The descriptor is really closed so nothing stays open, and EIO is reported anyway.
int FailingClose(int descriptor) {
  ::close(descriptor);
  errno = EIO;
  return -1;
}
// Each pair fails a single step: one fails during writing, the other only after every byte was
// written. Both must leave the target untouched.
const Rhyth::FileCalls kFailingWrite{&FailingWrite, &::close};
const Rhyth::FileCalls kFailingClose{&::write, &FailingClose};

class RRExport : public AnalysisDocumentTest::AnalysisHost {
 protected:
  void SetUp() override {
    AnalysisHost::SetUp();
    // The main window is made before the recording is opened; failure boxes are expected to be
    // owned by its handle.
    mainWindow = std::make_unique<PendrelHost::HostMainWindow>();
    Open(AnalysisDocumentTest::SyntheticRecording(5.0));
    // Save passes this host document unless a test hands in another one.
    hostDocument.Attach(new PendrelHost::HostDocumentObject(*hosted));
  }
  void TearDown() override {
    // Released in the reverse order of their creation, before the host itself is torn down.
    hostDocument.Clear();
    mainWindow.reset();
    AnalysisHost::TearDown();
  }

  // Puts these intervals into the analysis document's engine, as an analysis would.
  void SetIntervals(const std::vector<double>& rr) {
    Quor::ComPtr<RhythTest::BeatListSource> source = RhythTest::BeatListSource::Create();
    source->AddRecord(RhythTest::BeatsWithIntervals(rr));
    RhythTest::HeldSettings settings;
    // The region runs from 0 to kRecordEndOffset, so the engine analyses the beat list across the
    // whole record.
    settings->analysis.region = {0, 0, kRecordEndOffset, 0};
    Analysis().Engine().AnalyseRange(Rhyth::kChangeEverything, source.Get(), *settings,
                                     RhythTest::kBeatChannel);
  }

  // Defaults to the system file calls and the fixture's host document. Any other document is
  // passed through as given, so failure cases can hand in one with no analysis or an object that
  // is not a host document.
  HRESULT Save(const std::string& path, const Rhyth::FileCalls& calls = Rhyth::SystemFileCalls(),
               IUnknown* document = nullptr) {
    Quor::ComPtr<RRIntervalSaveClassObject> exporter(new RRIntervalSaveClassObject(calls));
    // The path is converted from UTF-8 and handed over as an IQuorString, as the host's save-as
    // hands it.
    const Quor::String name = Quor::String::FromUtf8(path);
    Quor::ComPtr<IQuorString> nameObject;
    nameObject.Attach(name.GetInterface());
    return exporter->SaveAs(&PendrelHost::HostApplication::Instance(), nameObject.Get(), nullptr,
                            document ? document : static_cast<IUnknown*>(hostDocument.Get()));
  }

  std::unique_ptr<PendrelHost::HostMainWindow> mainWindow;
  Quor::ComPtr<PendrelHost::HostDocumentObject> hostDocument;
  ExportFolder folder;
};

// Values print with six significant digits: 1.234567 becomes 1.23457, 2.0 prints as 2, and 1e-05
// keeps its exponent. An empty list writes an empty file and returns S_FALSE.
TEST_F(RRExport, WritesEachIntervalWithSixDigitsAndCrLf) {
  const struct {
    std::vector<double> rr;
    std::string bytes;
    HRESULT result;
  } cases[] = {
      {{0.8, 0.8125, 1.234567}, "0.8\r\n0.8125\r\n1.23457\r\n", S_OK},
      {{1e-05, 0.1, 2.0}, "1e-05\r\n0.1\r\n2\r\n", S_OK},
      {{}, "", S_FALSE},
  };
  // Every case writes the same name over the previous case's file. The entries check shows that
  // nothing besides the target remains.
  for (const auto& c : cases) {
    SetIntervals(c.rr);
    const std::string path = folder.Path("rr.txt");
    EXPECT_EQ(Save(path), c.result) << c.bytes;
    EXPECT_EQ(ExportFolder::Read(path), c.bytes);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"rr.txt"}) << "nothing left beside it";
  }
  // No case shows a message box, the empty one included.
  EXPECT_TRUE(win32::ShownMessageBoxes().empty());
}

TEST_F(RRExport, FailuresAreShownOnceAndLeaveTheTargetAsItWas) {
  SetIntervals({0.8, 0.9});
  Quor::ComPtr<EmptyHostDocument> noAnalysis(new EmptyHostDocument);
  // Built through the same HRESULT text conversion the expected messages use, so the check does
  // not depend on the system's wording.
  const std::string systemNoSuchFolder = Quor::String(
      Quor::FormatHResultText(Rhyth::HResultFromErrno(ENOENT))).ToUtf8String();
  const struct {
    const char* what;
    std::string target;  // relative to the folder
    bool existing;       // a file stands at the target before
    const Rhyth::FileCalls* calls;
    IUnknown* document;
    HRESULT result;
    std::string systemText;  // after the message and a line break; "-" for no message at all
  } cases[] = {
      {"no analysis document", "rr.txt", true, &Rhyth::SystemFileCalls(), noAnalysis.Get(),
       kXQuorSilent, ""},
      {"a missing folder", "missing/rr.txt", false, &Rhyth::SystemFileCalls(), nullptr,
       kXQuorSilent, systemNoSuchFolder},
      {"a failed write", "rr.txt", true, &kFailingWrite, nullptr, kXQuorSilent,
       Quor::FormatHResultText(Rhyth::HResultFromErrno(ENOSPC)).ToUtf8String()},
      {"a failed close", "rr.txt", true, &kFailingClose, nullptr, kXQuorSilent,
       Quor::FormatHResultText(Rhyth::HResultFromErrno(EIO)).ToUtf8String()},
  };
  for (const auto& c : cases) {
    win32::ClearShownMessageBoxes();
    // Each case starts from an empty folder, so the entry count reflects only this save.
    folder.Clear();
    const std::string path = folder.Path(c.target);
    if (c.existing) ExportFolder::Write(path, "earlier\r\n");
    EXPECT_EQ(Save(path, *c.calls, c.document), c.result) << c.what;
    // A target that existed keeps its earlier bytes, and one that did not is still absent.
    EXPECT_EQ(ExportFolder::Exists(path) ? ExportFolder::Read(path) : "(none)",
              c.existing ? "earlier\r\n" : "(none)")
        << c.what;
    // Counting the entries also catches a temporary or partial file left beside the target.
    EXPECT_EQ(folder.Entries().size(), c.existing ? 1u : 0u) << c.what << ": no partial file";
    const auto boxes = win32::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    // An empty systemText expects the bare message; otherwise the message is followed by a line
    // break and the system text.
    const std::u16string expected =
        c.systemText.empty() ? std::u16string(kNeedsAnalysis)
                             : kNeedsAnalysis + (u"\n" + Quor::String::FromUtf8(c.systemText).ToStdWString());
    EXPECT_EQ(boxes[0].text, expected) << c.what;
    EXPECT_EQ(boxes[0].caption, kCaption) << c.what;
    EXPECT_EQ(boxes[0].style, UINT(MB_OK | MB_ICONERROR)) << c.what;
    EXPECT_EQ(boxes[0].owner, mainWindow->Handle()) << c.what << ": over the host's main window";
  }

  // Not a host document at all: nothing is shown and nothing written.
  win32::ClearShownMessageBoxes();
  folder.Clear();
  Quor::ComPtr<IQuorString> notAHostDocument;
  notAHostDocument.Attach(Quor::String(u"a text").GetInterface());
  // An object that is not a host document gives E_FAIL, with no box shown and no file written.
  EXPECT_EQ(Save(folder.Path("rr.txt"), Rhyth::SystemFileCalls(), notAHostDocument.Get()), E_FAIL);
  EXPECT_TRUE(folder.Entries().empty());
  EXPECT_TRUE(win32::ShownMessageBoxes().empty());
}

TEST_F(RRExport, ATargetThatIsAFolderStaysAFolder) {
  SetIntervals({0.8});
  const std::string target = folder.Path("taken");
  folder.MakeFolder("taken");
  // A folder standing at the target is not replaced. The save reports kXQuorSilent after one box,
  // and the folder remains the only entry.
  EXPECT_EQ(Save(target), kXQuorSilent);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"taken"});
  ASSERT_EQ(win32::ShownMessageBoxes().size(), 1u);
  EXPECT_TRUE(win32::ShownMessageBoxes()[0].text.starts_with(std::u16string(kNeedsAnalysis) + u"\n"));
}

TEST_F(RRExport, TakesNonAsciiNamesAndAnyStringObject) {
  SetIntervals({0.8, 0.9});
  // The name contains multi-byte UTF-8 characters, and the file must be created and read back
  // under exactly that name.
  EXPECT_EQ(Save(folder.Path("Herzschl\xC3\xA4ge \xE2\x99\xA5.txt")), S_OK);
  EXPECT_EQ(ExportFolder::Read(folder.Path("Herzschl\xC3\xA4ge \xE2\x99\xA5.txt")), "0.8\r\n0.9\r\n");

  // A name in another string implementation is copied.
  const std::string path = folder.Path("other.txt");
  // Wraps a std::string in another implementation of the string interface, so the exporter has to
  // read the name through the interface.
  Quor::COMString::detail::AnyString<std::string> foreign(path);
  Quor::ComPtr<RRIntervalSaveClassObject> exporter(new RRIntervalSaveClassObject);
  EXPECT_EQ(exporter->SaveAs(&PendrelHost::HostApplication::Instance(), &foreign, nullptr,
                             hostDocument.Get()),
            S_OK);
  EXPECT_EQ(ExportFolder::Read(path), "0.8\r\n0.9\r\n");
}

TEST_F(RRExport, TheHostsSaveAsListsTheFormatAndSavesThroughIt) {
  Quor::ComPtr<ITarnClassObject> registered;
  registered.Attach(Rhyth::NewRRIntervalSaveClassObject());
  // Once registered, the exporter is the single save-as format offered for the hosted document.
  ASSERT_EQ(GetTarnClassRegistry()->RegisterClassObject(registered.Get()), S_OK);
  SetIntervals({0.75});
  const auto formats = PendrelHost::SaveAsFormats(*hosted);
  ASSERT_EQ(formats.size(), 1u);
  EXPECT_EQ(formats[0].fileTypeName, kCaption);
  EXPECT_EQ(formats[0].extension, u"txt");
  EXPECT_EQ(formats[0].typeWord, Rhyth::DocumentTypeId::Id()) << "the kind of document it saves";
  const std::string path = folder.Path("saved.txt");
  EXPECT_EQ(PendrelHost::SaveDocumentAs(*hosted, formats[0],
                                        Quor::String::FromUtf8(path).ToStdWString()),
            S_OK);
  EXPECT_EQ(ExportFolder::Read(path), "0.75\r\n");
}

TEST_F(RRExport, TheClassObjectDescribesItsFormat) {
  // Cleared first, so the tracked calls checked at the end come only from this exporter.
  Tarn::ClearRecordedCalls();
  {
    // The exporter is scoped so its lifetime ends before the recorded calls are read.
    Quor::ComPtr<RRIntervalSaveClassObject> exporter(new RRIntervalSaveClassObject);
    const DWORD typeWord = Rhyth::DocumentTypeId::Id();
    DWORD word = 0;
    EXPECT_EQ(exporter->GetTypeId(&word), S_OK);
    EXPECT_EQ(word, typeWord);
    EXPECT_EQ(exporter->GetDocTypeId(&word), S_OK);
    EXPECT_EQ(word, typeWord);
    // The format and version words are checked without their return codes.
    exporter->GetFormatWord(&word);
    EXPECT_EQ(word, 2u);
    exporter->GetVersionWord(&word);
    EXPECT_EQ(word, 1u);
    IQuorString* text = nullptr;
    exporter->GetClassName(&text);
    EXPECT_EQ(Quor::String().Adopt(text).ToUtf8String(), "class Rhyth::RRIntervalSaveClassObject");
    exporter->GetExtension(&text);
    EXPECT_EQ(Quor::String().Adopt(text).ToUtf8String(), "txt");
    exporter->GetFileTypeName(&text);
    EXPECT_EQ(Quor::String().Adopt(text), Quor::String(kCaption));
    GUID category{};
    EXPECT_EQ(exporter->GetCategoryId(&category), S_OK);
    EXPECT_EQ(category, CATID_TarnFileSaveAsClass);
    EXPECT_EQ(exporter->IsCategory(CATID_TarnFileSaveAsClass), S_OK);
    // A separate copy, so IsCategory has to compare GUID values rather than addresses.
    const GUID copy = CATID_TarnFileSaveAsClass;
    EXPECT_EQ(exporter->IsCategory(copy), S_OK) << "equal in all 16 bytes";
    EXPECT_EQ(exporter->IsCategory(Rhyth::GUID_RhythDocumentObj), S_FALSE);
    // Each of these three interfaces must be available from the same object.
    for (const IID* iid : {&IFileSaveAsClass::iid, &IFileSaveAsClass2::iid, &IDocFileDescr::iid}) {
      Quor::ComPtr<IUnknown> face;
      EXPECT_EQ(exporter->QueryInterface(*iid, Quor::ComPtrOut<IUnknown>::Bind(face)), S_OK);
    }
  }
  std::vector<std::string> tracked;
  // Only the TrackObject calls are kept; the two expected ones must appear in this order with
  // these codes.
  for (const std::string& call : Tarn::RecordedCallTexts()) {
    if (call.starts_with("FrameworkService.TrackObject(")) tracked.push_back(call);
  }
  EXPECT_EQ(tracked, (std::vector<std::string>{
                         "FrameworkService.TrackObject(object=set, code=0x80030000, name=\"Unamed object\")",
                         "FrameworkService.TrackObject(object=set, code=0x80030003, name=\"Unamed object\")"}));
}

// SaveAs is SaveAs2 with no options.
class OptionsHeard final : public FileSaveAsBase {
 public:
  // 7 and the two names go to the base as they are; only the arguments SaveAs2 receives matter
  // here.
  OptionsHeard() : FileSaveAsBase(7, u"x", u"X") {}
  HRESULT SaveAs2(IUnknown* application, IAutoQuorString* name, IUnknown* reserved, DWORD options,
                  IUnknown* document) override {
    // Records each argument so the test can compare what SaveAs forwarded.
    heard = {application, name, reserved, options, document};
    return S_FALSE;
  }
  struct {
    IUnknown* application;
    IAutoQuorString* name;
    IUnknown* reserved;
    DWORD options;
    IUnknown* document;
  } heard{};

 protected:
  Quor::String ClassName() const override { return u"class OptionsHeard"; }
};

TEST(FileSaveAsBase, SaveAsForwardsToSaveAs2WithNoOptions) {
  Quor::ComPtr<OptionsHeard> object(new OptionsHeard);
  // Distinct addresses cast to interface pointers, used only as markers whose identity is
  // compared.
  int a = 0, b = 0, c = 0, d = 0;
  auto* application = reinterpret_cast<IUnknown*>(&a);
  auto* name = reinterpret_cast<IAutoQuorString*>(&b);
  auto* reserved = reinterpret_cast<IUnknown*>(&c);
  auto* document = reinterpret_cast<IUnknown*>(&d);
  // Preset to 99 so a forwarded 0 cannot be mistaken for the field's initial zero.
  object->heard.options = 99;
  // The S_FALSE that SaveAs2 returns must come back through SaveAs unchanged.
  EXPECT_EQ(object->SaveAs(application, name, reserved, document), S_FALSE);
  EXPECT_EQ(object->heard.application, application);
  EXPECT_EQ(object->heard.name, name);
  EXPECT_EQ(object->heard.reserved, reserved);
  EXPECT_EQ(object->heard.options, 0u);
  EXPECT_EQ(object->heard.document, document);
}

}  // namespace
}  // namespace ExportTest
