/*
 * AnalysisSession holds one hosted document at a time and drives the analysis module through it.
 * The document comes from a saved document file, a recording, the built-in sample or a recording
 * that grows while sampled. Each open first drops the previous document; Adopt then shows the
 * first ten seconds and activates the new one. Menu commands run the module, and the setup, beats,
 * edits and cautions are read back through the results interface of the module document. Every
 * output is first checked against the opened file and the document's recording file. Progress
 * overwrites one terminal line and only when a stream was given; Tell clears that line and prints
 * a full message on standard error.
 */
#include "host/cli/analysis_session.h"

#include <algorithm>
#include <cmath>

#include "analysis/rhyth_guids.h"
#include "core/quor_string.h"
#include "host/document/data_document.h"
#include "host/calc/channel_calculations.h"
#include "host/cli/beats_csv.h"
#include "core/seconds_text.h"
#include "host/cli/dialog_answer.h"
#include "host/cli/message_line.h"
#include "host/cli/module_results.h"
#include "host/cli/output_files.h"
#include "host/cli/settings_options.h"
#include "host/cli/unanswered_question.h"
#include "host/documentfile/document_file.h"
#include "host/documentfile/document_file_error.h"
#include "host/documentfile/document_signature.h"
#include "host/framework/held_reference.h"
#include "host/framework/menu_commands.h"
#include "host/recording/recording_error.h"
#include "host/recording/recording_file.h"
#include "host/saveas/save_as.h"
#include "platform/pendrel/class_registry.h"
#include "platform/pendrel/framework_ids.h"
#include "platform/pendrel/framework_services.h"
#include "platform/win32/com_runtime.h"
#include "platform/win32/hresult.h"
#include "platform/win32/last_error.h"
#include "platform/win32/message_box.h"
#include "platform/win32/utf8_path.h"

namespace PendrelHost {

namespace {

// Menu names, message box texts and cautions arrive as UTF-16; Quor::String turns them into the
// UTF-8 the command prints.
std::string Utf8(const std::u16string& text) { return Quor::String(text.c_str()).ToUtf8String(); }

// The last line of a message box's text, without its line end.
std::string LastLine(const std::u16string& text) {
  // Trailing line ends go first, so a text ending in a line break yields its last written line:
  // "Could not write.\nAccess is denied.\r\n" gives "Access is denied.".
  std::string line = Utf8(text);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // A text of one line has no line end left, so find_last_of gives npos and the whole text is
  // returned.
  const std::size_t end = line.find_last_of("\r\n");
  return end == std::string::npos ? line : line.substr(end + 1);
}

template <class I>
Tarn::HeldReference<I> FrameworkService() {
  // The pointer starts null, so a request that yields nothing leaves the held reference empty,
  // which callers test before use.
  I* service = nullptr;
  CoGetClassObject(CLSID_TarnFrameWork, CLSCTX_ALL, nullptr, I::iid,
                   reinterpret_cast<void**>(&service));
  return Tarn::HeldReference<I>(service);
}

// The module's RR interval export among the formats the host's save-as offers for the document:
// the text format of the analysis document's kind.
std::optional<SaveAsFormat> RRExportFormat(const HostedDocument& document) {
  auto ids = FrameworkService<ITarnIdRegistry>();
  // The registry's word for the analysis document's kind; without it, no format can be matched and
  // no export is offered.
  WORD id = 0;
  if (!ids || FAILED(ids->GetGuidId(Rhyth::GUID_RhythDocumentObj, &id))) return std::nullopt;
  for (SaveAsFormat& format : SaveAsFormats(document)) {
    // A format's typeWord carries the kind's id in its high 16 bits and zero below. For example,
    // id 5 matches only 0x00050000, and only with the "txt" extension.
    if (format.typeWord == DWORD(id) << 16 && format.extension == u"txt") return std::move(format);
  }
  return std::nullopt;
}

std::vector<std::string> ReadCautions(Rhyth::IRhythAnalysisResults& results) {
  DWORD count = 0;
  std::vector<std::string> lines;
  // A count that cannot be read gives no cautions rather than an error, so the analysis still
  // prints.
  if (FAILED(results.GetCautionCount(&count))) return lines;
  for (DWORD i = 0; i < count; ++i) {
    BSTR text = nullptr;
    // A caution that fails or comes back null is skipped; its length comes from SysStringLen, not
    // from a terminating zero.
    if (SUCCEEDED(results.GetCaution(i, &text)) && text) {
      lines.push_back(Utf8(std::u16string(text, SysStringLen(text))));
    }
    // Freed on every pass, including when the call failed and text is still null.
    SysFreeString(text);
  }
  return lines;
}

}  // namespace

bool IsDocumentFile(const std::filesystem::path& path) {
  // A damaged one too: it is refused as a damaged document, not read as a recording.
  return ReadDocumentSignature(path) != DocumentSignature::kNone;
}

// A null stream turns progress off: Progress then writes nothing and Tell prints no line clear.
AnalysisSession::AnalysisSession(std::FILE* progress) : m_progress(progress) {}

AnalysisSession::~AnalysisSession() {
  // The module documents close while the host still knows their classes.
  m_document.reset();
}

void AnalysisSession::Progress(const char* text) {
  if (!m_progress) return;
  // "\r\033[K" returns to the line's start and clears it, so each text replaces the last and
  // Progress("") leaves a blank line; the flush is needed because no newline is written.
  std::fprintf(m_progress, "\r\033[K%s", win32::PrintableBytes(text).c_str());
  std::fflush(m_progress);
}

void AnalysisSession::Tell(const std::string& text) {
  if (m_progress) std::fprintf(m_progress, "\r\033[K");
  // Goes to standard error even without a progress stream, so notes and problems are never lost.
  PrintLine(stderr, "pendrel: " + text);
}

namespace {

// A person's chart view opens on the start of the first record, a screen of ten seconds; the
// host tells views that start from it, as the detection preview does, that stretch.
void ShowTheStart(DataDocument& data) {
  constexpr double kScreenSeconds = 10.0;
  const Recording& source = data.Source();
  // A first record of fewer than two ticks is left with no shown range.
  if (source.RecordCount() == 0 || source.TickCount(0) < 2) return;
  // For example, at 250 Hz the screen is 2500 ticks; a first record of 1000 ticks is shown whole,
  // to 1000.
  const int64_t screen = std::llround(kScreenSeconds * source.SampleRate());
  // The range ends after its last tick, as a selection does.
  const LONG end = LONG(std::min<int64_t>(source.TickCount(0), screen));
  data.SetShownRange(std::pair{PendrelPosition{0, 0}, PendrelPosition{end, 0}});
}

}  // namespace

void AnalysisSession::Adopt(std::unique_ptr<HostedDocument> document) {
  // Stored before the range is set and the document activated, so the session owns it if either
  // throws.
  m_document = std::move(document);
  ShowTheStart(m_document->Data());
  m_document->Activate();
  Progress("");
}

void AnalysisSession::OpenFile(const std::filesystem::path& path) {
  std::error_code error;
  // The error_code form never throws; a missing, unreadable or odd path is told below before any
  // document is dropped.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::is_regular_file(status)) {
    // The reasons are tried in order: a folder, another kind of existing entry, the status call's
    // own error, and otherwise a missing file told as ENOENT's.
    const std::string why = std::filesystem::is_directory(status) ? "it is a folder, not a file"
                            : std::filesystem::exists(status)     ? "it is not a regular file"
                            : error                               ? FileProblem(error.value())
                                                                  : FileProblem(ENOENT);
    throw SessionError("cannot open " + path.string() + ": " + why);
  }
  // Both are cleared before reading, so a failed read leaves no document open and Document() then
  // refuses with "no recording is open".
  m_document.reset();
  m_openedFile.reset();
  Progress(("Reading " + path.string() + " ...").c_str());
  try {
    // The file's signature, not its extension, decides whether it is read as a document or as a
    // recording.
    if (IsDocumentFile(path)) {
      OpenedDocument opened = OpenDocumentFile(path);
      for (const std::string& problem : opened.problems) Tell(problem);
      m_fromDocumentFile = true;
      Adopt(std::move(opened.document));
      // Set only once the document is adopted, so a failed open never leaves an opened file behind
      // for the output checks.
      m_openedFile = path;
      return;
    }
    Recording recording = LoadRecordingFile(path);
    for (const std::string& note : recording.ReadingNotes()) Tell(note);
    auto hosted = std::make_unique<HostedDocument>(OpenDocument(std::move(recording)));
    // Kept absolute so that a saved document can read its recording again; CheckOutputTarget
    // refuses outputs over it.
    hosted->SetRecordingFile(std::filesystem::absolute(path));
    hosted->StartNew();
    m_fromDocumentFile = false;
    Adopt(std::move(hosted));
    m_openedFile = path;
  } catch (const RecordingError& e) {
    Progress("");
    throw SessionError(e.what());
  } catch (const DocumentFileError& e) {
    Progress("");
    throw SessionError(e.what());
  }
}

void AnalysisSession::OpenSample(const SyntheticEcgSettings& settings) {
  m_document.reset();
  Progress("Making the built-in sample ...");
  auto hosted = std::make_unique<HostedDocument>(OpenDocument(MakeSyntheticEcg(settings).recording));
  hosted->Data().TimeText().SetName(kBuiltInSampleName);
  hosted->StartNew();
  m_fromDocumentFile = false;
  Adopt(std::move(hosted));
}

DataDocument& AnalysisSession::OpenForSampling(std::shared_ptr<Recording> target,
                                               std::u16string name) {
  m_document.reset();
  auto hosted = std::make_unique<HostedDocument>(OpenDocument(std::move(target)));
  hosted->Data().TimeText().SetName(std::move(name));
  // The module offers its online mode only where the host can sample.
  hosted->Data().Sampling().SetCanSample(true);
  hosted->StartNew();
  m_fromDocumentFile = false;
  Adopt(std::move(hosted));
  return Document().Data();
}

HostedDocument& AnalysisSession::Document() {
  if (!m_document) throw SessionError("no recording is open");
  return *m_document;
}

// Seconds count from the first record's start, in the time the host shows. With a start of 2 s at
// 250 Hz, 4 s becomes tick 500.
LONG AnalysisSession::TickOfFirstRecord(double seconds) {
  const Recording& source = Document().Data().Source();
  const double start = source.RecordCount() > 0 ? source.RecordStartTime(0) : 0.0;
  // Clamping to between 0 and 2e9 keeps the tick within a LONG; a time before the start becomes
  // tick 0.
  return LONG(std::llround(std::clamp((seconds - start) * source.SampleRate(), 0.0, 2e9)));
}

void AnalysisSession::SelectSeconds(double from, std::optional<double> to) {
  // The negated comparisons also refuse NaN, which every comparison fails.
  if (!(from >= 0) || (to && !(*to > from))) {
    throw SessionError("the selection must start at 0 s or later and end after it starts");
  }
  const PendrelPosition start{TickOfFirstRecord(from), 0};
  // Without an end, the selection runs to the first record's end.
  const PendrelPosition end{to ? TickOfFirstRecord(*to) : kRecordEndOffset, 0};
  if (FAILED(Document().Data().Selected().SelectRange(start, end))) {
    const Recording& source = Document().Data().Source();
    if (source.RecordCount() == 0) {
      throw SessionError("the selection lies outside the recording, which holds no data");
    }
    const double first = source.RecordStartTime(0), rate = source.SampleRate();
    const double length = double(source.TickCount(0)) / rate;
    throw SessionError("the selection lies outside the recording, whose first record " +
                       (first == 0.0 ? "is " + Quor::SampleSecondsText(length, rate) + " long"
                                     : "runs from " + Quor::SampleSecondsText(first, rate) + " to " +
                                           Quor::SampleSecondsText(first + length, rate)));
  }
}

void AnalysisSession::SelectPoint(double at) {
  const LONG tick = TickOfFirstRecord(at);
  // A point is the one-tick range [tick, tick + 1); a negative time clamps to tick 0 but is still
  // refused by the first test.
  if (!(at >= 0) || FAILED(Document().Data().Selected().SelectRange({tick, 0}, {tick + 1, 0}))) {
    throw SessionError("the point lies outside the recording");
  }
}

void AnalysisSession::FireMenu(std::u16string_view name) {
  Document().Activate();
  const HRESULT hr = Tarn::FireMenuCommand(name);
  const std::string text = Utf8(std::u16string(name));
  // The framework's results are told apart: E_INVALIDARG for an unknown name, E_ACCESSDENIED for a
  // disabled item, any other failure as a plain failure.
  if (hr == E_INVALIDARG) {
    throw SessionError("no menu item is named '" + text + "' (pendrel menu lists them)");
  }
  if (hr == E_ACCESSDENIED) throw SessionError("the menu item '" + text + "' is disabled now");
  if (FAILED(hr)) throw SessionError("the menu item '" + text + "' failed");
}

void AnalysisSession::Analyse() {
  Progress("Analysing ...");
  FireMenu(u"Rhyth|Analyse");
  Progress("");
  // A recording read short during the analysis fails it here rather than in later outputs.
  CheckRecordingReads();
}

void AnalysisSession::CheckRecordingReads() {
  if (const std::optional<std::string> failure = Data().Source().ReadFailure()) {
    throw SessionError(*failure);
  }
}

std::unique_ptr<HostedView> AnalysisSession::OpenViewOfMenu(std::u16string_view item,
                                                            ViewFrameSize frame) {
  // Counting the view requests before the command tells whether this command opened a view; the
  // newest request is the one taken.
  const std::size_t asked = Data().Log().ViewRequests().size();
  FireMenu(item);
  const std::vector<DWORD>& requests = Data().Log().ViewRequests();
  const std::string text = Utf8(std::u16string(item));
  if (requests.size() == asked) throw SessionError("the menu item '" + text + "' opened no view");
  auto view = std::make_unique<HostedView>(requests.back(), ModuleDocument(), frame);
  if (!view->HasWindow()) throw SessionError("the view of the menu item '" + text + "' did not open");
  return view;
}

IUnknown* AnalysisSession::ModuleDocument() {
  for (const HostedModule& module : Document().Modules()) {
    // The first of the document's modules whose document gives analysis results.
    if (GivesAnalysisResults(*module.document)) return module.document.get();
  }
  throw SessionError("the analysis module made no document: is it loaded?");
}

AnalysisResults AnalysisSession::Results() {
  // The measurements first: their analysis and the table of beats, each as large as the
  // recording is long, are then never held at once.
  std::vector<Measurement> measurements = MeasureAnalysedRegion(Document(), Setup());
  AnalysisResults results = ResultsWithoutMeasurements();
  results.measurements = std::move(measurements);
  // Checked after both reads, since either may read more of the recording.
  CheckRecordingReads();
  return results;
}

Tarn::HeldReference<Rhyth::IRhythAnalysisResults> AnalysisSession::ResultsObject() {
  Rhyth::IRhythAnalysisResults* raw = nullptr;
  ModuleDocument()->QueryInterface(Rhyth::IRhythAnalysisResults::iid,
                                   reinterpret_cast<void**>(&raw));
  // QueryInterface leaves raw null when the interface is missing, which is refused here.
  if (!raw) throw SessionError("the analysis module gives no results");
  return Tarn::HeldReference<Rhyth::IRhythAnalysisResults>(raw);
}

AnalysisSetup AnalysisSession::Setup() {
  AnalysisSetup setup;
  if (FAILED(ResultsObject()->GetSetup(&setup))) {
    throw SessionError("the analysis gave no settings");
  }
  return setup;
}

AnalysisResults AnalysisSession::ResultsWithoutMeasurements() {
  const auto results = ResultsObject();
  AnalysisResults out;
  if (FAILED(results->GetSetup(&out.setup))) throw SessionError("the analysis gave no settings");
  out.beats = BeatRows(results.get());
  out.edits = ReadHandEdits(*results);
  out.cautions = ReadCautions(*results);
  out.usageTexts = ReadBeatUsageTexts(*results);
  return out;
}

void AnalysisSession::CheckOutputTarget(const std::filesystem::path& path,
                                        bool savingDocument) const {
  // Passing savingDocument lets the check treat a document written over the document it came from
  // differently from a plain file.
  if (m_openedFile) CheckNotOverSource(path, *m_openedFile, savingDocument);
  // A saved document reads its recording from the file it was made from.
  if (m_document && !m_document->RecordingFile().empty()) {
    CheckNotOverSource(path, m_document->RecordingFile(), false);
  }
}

void AnalysisSession::RequireAnalysis(const std::filesystem::path& path) {
  if (!Setup().Analysed()) {
    throw SessionError("cannot write " + path.string() +
                       ": the document holds no analysis (menu Rhyth|Analyse makes one)");
  }
}

void AnalysisSession::WriteBeats(const std::filesystem::path& path) {
  CheckOutputTarget(path);
  // The target is checked before the analysis is asked for, so a bad path is told even for an
  // unanalysed document.
  RequireAnalysis(path);
  WriteWholeFile(path, BeatsCsvText(Data(), ResultsWithoutMeasurements()));
}

void AnalysisSession::WriteRRIntervals(const std::filesystem::path& path) {
  CheckOutputTarget(path);
  RequireAnalysis(path);
  CheckOutputFile(path);
  const std::optional<SaveAsFormat> format = RRExportFormat(Document());
  if (!format) throw SessionError("the analysis module offers no RR interval export");
  // The module writes the file in a folder of the command's own, and the command moves it into
  // place: a failure at the target is then told as the target's, where the module could only
  // call it a failed export.
  const StagingFolder staging;
  const std::filesystem::path staged = staging.path / "rr.txt";
  const std::size_t shown = win32::ShownMessageBoxes().size();
  const HRESULT hr =
      SaveDocumentAs(Document(), *format, win32::NameFromUtf8Path(staged.string()));
  if (FAILED(hr)) {
    // The module told why in a message box; its last line is the system's reason.
    const std::vector<win32::ShownMessageBox> boxes = win32::ShownMessageBoxes();
    const std::string why =
        boxes.size() > shown ? LastLine(boxes.back().text) : "the export failed";
    throw SessionError("cannot write " + path.string() + ": the module could not write it in " +
                       staging.path.string() + ": " + why);
  }
  CopyWholeFile(staged, path);
}

void AnalysisSession::Save(const std::filesystem::path& path) {
  CheckOutputTarget(path, true);
  CheckDocumentOutput(path);
  Progress(("Saving " + path.string() + " ...").c_str());
  // The file layer keeps the system's reason for its last failure where the document's writer
  // does not reach: cleared first, it is this save's.
  SetLastError(ERROR_SUCCESS);
  try {
    SaveDocumentFile(Document(), path);
  } catch (const DocumentFileError& e) {
    const DWORD system = GetLastError();
    Progress("");
    throw SessionError("cannot write " + std::string(e.what()) +
                       (system == ERROR_SUCCESS ? "" : ": " + FileProblemOfSystemCode(system)));
  }
  Progress("");
}

std::string AnalysisSession::AddCalculatedChannel(const std::string& measure) {
  const auto calcClass = FindCalculationClass("Rhyth");
  if (!calcClass) throw SessionError("the analysis module offers no channel calculation");
  DataDocument& data = Data();
  // A saved document may already have a channel of the name.
  std::string name = "Calculation";
  // Gives "Calculation", then "Calculation 2", "Calculation 3" and so on until the name is free.
  for (int n = 2; data.Channels().Find(name); ++n) name = "Calculation " + std::to_string(n);
  std::optional<std::string> added;
  // "MEASURE; NAME=VALUE; ...": the measure, then further fields of the dialog.
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  // Splits at each ';'. "SDNN; Window=60" gives "Parameter=SDNN" and " Window=60", blank kept.
  // Since start may equal the size, a trailing ';' adds an empty line and an empty measure gives
  // "Parameter=".
  for (std::size_t end; start <= measure.size(); start = end + 1) {
    end = std::min(measure.find(';', start), measure.size());
    const std::string part = measure.substr(start, end - start);
    lines.push_back(Quor::String::FromUtf8(lines.empty() ? "Parameter=" + part : part).ToStdWString());
  }
  AnswerNextDialog(lines, [&] { added = PendrelHost::AddCalculatedChannel(data, calcClass.get(), name); },
                   "the channel calculation showed no dialog");
  // added stays empty when the dialog is closed without adding a channel.
  if (!added) throw SessionError("the channel calculation's dialog was cancelled");
  return *added;
}

std::vector<std::string> AnalysisSession::TakeMessages() {
  std::vector<std::string> texts;
  for (const win32::ShownMessageBox& box : win32::ShownMessageBoxes()) {
    texts.push_back(MessageLine(box.text));
  }
  // The boxes are cleared once read, so the next call returns only the messages shown after this
  // one.
  win32::ClearShownMessageBoxes();
  return texts;
}

}  // namespace PendrelHost
