/*
 * Emulates Windows printing by drawing each document into a PDF through cairo. CreateDCW or
 * PrintDlgExW makes a printer device context sized from the current PrinterDescription. StartDocW
 * attaches a PDF surface at a spool path and EndPage emits pages; EndDoc keeps the file and
 * AbortDoc deletes it, and both put a scratch surface back. The printer, spool folder, job
 * counter, queued dialog answers, recorded dialogs and a one-shot failing step all sit in one
 * mutex-guarded PrintState, which tests use to script dialogs and error paths.
 */
#include "platform/win32/printing.h"

#include <cairo-pdf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/win32/gdi_internal.h"
#include "platform/win32/global_memory.h"
#include "platform/win32/hresult.h"
#include "platform/win32/last_error.h"
#include "platform/win32/utf8_path.h"

using namespace win32::gdi;

namespace {

// nextJob numbers jobs from 1, both for file names and for StartDocW's return; answers feeds
// PrintDlgExW in order; failingStep holds at most one pending failure.
struct PrintState {
  std::mutex mutex;
  win32::PrinterDescription printer;
  std::string spoolFolder;
  std::vector<std::string> spooled;
  int nextJob = 1;
  std::deque<DWORD> answers;
  std::vector<win32::ShownPrintDialog> shown;
  std::optional<win32::PrintStep> failingStep;
};

PrintState& Printing() {
  // Allocated and never deleted, so its destructor never runs and it stays usable during static
  // destruction.
  static auto* state = new PrintState;
  return *state;
}

// One folder per process under TMPDIR, or /tmp when TMPDIR is unset or empty, so processes do not
// mix their job files.
std::string DefaultSpoolFolder() {
  const char* temporary = getenv("TMPDIR");
  return std::string(temporary && *temporary ? temporary : "/tmp") + "/rhyth-spool-" +
         std::to_string(getpid());
}

// Makes each prefix that ends before a '/', starting the search at 1 so an absolute path does not
// make an empty name; folders that already exist are accepted. For example, /tmp/a/b makes /tmp,
// /tmp/a, then /tmp/a/b.
bool MakeFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

// A file name from a document name: letters, digits, '-', '_' and '.' are kept.
std::string FileNameFor(int job, LPCWSTR documentName) {
  std::string name = "job" + std::to_string(job);
  if (documentName && *documentName) {
    name += '-';
    for (const char16_t* c = documentName; *c && name.size() < 80; ++c)
      name += (*c < 0x80 && (isalnum(int(*c)) || *c == '-' || *c == '_' || *c == '.')) ? char(*c) : '_';
  }
  return name + ".pdf";
}

// Converts hundredths of a millimetre at 2540 per inch. For example, 21000 at 300 dpi gives
// 21000*300/2540 = 2480.3, which rounds to 2480.
int PixelsOf(int mm100, int dotsPerInch) { return MulDiv(mm100, dotsPerInch, 2540); }

DeviceContext* PrinterContext(HDC dc) {
  DeviceContext* context = FindDC(dc);
  // Rejects display contexts as well as unknown handles.
  if (!context || context->kind != DeviceKind::Printer) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return context;
}

HDC NewPrinterDC() {
  const win32::PrinterDescription printer = win32::CurrentPrinter();
  // Until a document starts, text can be measured on a scratch surface.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  const HDC dc = NewDeviceContext(DeviceKind::Printer, nullptr, scratch, printer.dotsPerInch);
  cairo_surface_destroy(scratch);
  DeviceContext* context = FindDC(dc);
  // The page size comes from the printer's paper, converted at the printer's own resolution.
  context->width = PixelsOf(printer.paperWidthMm100, printer.dotsPerInch);
  context->height = PixelsOf(printer.paperHeightMm100, printer.dotsPerInch);
  return dc;
}

// The file of a new job in the spool folder, made when missing; empty with the last error set
// when the folder cannot be made.
std::string NewSpoolPath(LPCWSTR documentName, int* job) {
  // Read before this function takes the mutex, because SpoolFolder locks the same non-recursive
  // mutex itself.
  const std::string folder = win32::SpoolFolder();
  // Checked for every job, so a folder removed between jobs is made again.
  if (!MakeFolders(folder)) {
    SetLastError(win32::Win32ErrorFromErrno(errno));
    return "";
  }
  {
    PrintState& state = Printing();
    std::lock_guard lock(state.mutex);
    *job = state.nextJob++;
  }
  return folder + "/" + FileNameFor(*job, documentName);
}

// Whether a test asked this step to fail; the request is used up.
bool StepFails(win32::PrintStep step) {
  PrintState& state = Printing();
  std::lock_guard lock(state.mutex);
  if (state.failingStep != step) return false;
  state.failingStep.reset();
  SetLastError(ERROR_WRITE_FAULT);
  return true;
}

// GHND gives a zeroed block, and the name is cut to 31 characters, so a zero follows it in the
// device-name field.
HGLOBAL DevModeOf(const win32::PrinterDescription& printer) {
  const HGLOBAL block = GlobalAlloc(GHND, sizeof(DEVMODEW));
  auto* mode = static_cast<DEVMODEW*>(GlobalLock(block));
  const std::size_t length = std::min<std::size_t>(printer.name.size(), 31);
  std::copy_n(printer.name.begin(), length, mode->dmDeviceName);
  mode->dmSize = sizeof(DEVMODEW);
  mode->dmFields = DM_COPIES | DM_PRINTQUALITY;
  mode->dmCopies = 1;
  // Without an explicit print quality, the resolution in dots per inch is reported.
  mode->dmPrintQuality = printer.printQuality.value_or(short(printer.dotsPerInch));
  GlobalUnlock(block);
  return block;
}

// DEVNAMES offsets count WCHARs from the block start. The header's space is reserved as zero
// characters, the strings are appended after it, and the header is copied over the start. With an
// 8-byte header, the driver is at 4 and the device at 13.
HGLOBAL DevNamesOf(const win32::PrinterDescription& printer) {
  const std::u16string names[3] = {u"WINSPOOL", printer.name, u"PDF:"};
  std::u16string text(sizeof(DEVNAMES) / sizeof(WCHAR), u'\0');
  WORD offsets[3];
  for (int i = 0; i < 3; ++i) {
    offsets[i] = WORD(text.size());
    text += names[i];
    text += u'\0';
  }
  const HGLOBAL block = GlobalAlloc(GHND, text.size() * sizeof(WCHAR));
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  std::memcpy(bytes, text.data(), text.size() * sizeof(WCHAR));
  const DEVNAMES header{offsets[0], offsets[1], offsets[2], 1};
  std::memcpy(bytes, &header, sizeof header);
  GlobalUnlock(block);
  return block;
}

// Finishing the surface writes out the PDF. The context then gets a 1x1 scratch surface again so
// text can still be measured, and its page size is saved and restored around AttachSurface.
void CloseDocument(DeviceContext& context, bool keep) {
  cairo_surface_finish(context.surface);
  const int width = context.width, height = context.height;
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  AttachSurface(context, scratch);
  cairo_surface_destroy(scratch);
  context.width = width;
  context.height = height;
  PrintState& state = Printing();
  std::lock_guard lock(state.mutex);
  // A kept file is listed for SpooledDocuments; an aborted one is deleted.
  if (keep)
    state.spooled.push_back(context.printPath);
  else
    unlink(context.printPath.c_str());
  context.printPath.clear();
  context.printJob = 0;
}

}  // namespace

// DISPLAY in either name gives the screen DC. The current printer's name, or WINSPOOL with no
// device, gives a new printer DC; anything else fails with ERROR_INVALID_PARAMETER.
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR, const void*) {
  const std::u16string driverName = driver ? driver : u"";
  const std::u16string deviceName = device ? device : u"";
  if (driverName == u"DISPLAY" || deviceName == u"DISPLAY") return GetDC(nullptr);
  if (deviceName == win32::CurrentPrinter().name || (deviceName.empty() && driverName == u"WINSPOOL"))
    return NewPrinterDC();
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

int StartDocW(HDC dc, const DOCINFOW* document) {
  DeviceContext* context = PrinterContext(dc);
  // A context already in a job cannot start another. The injected failure is checked only after
  // the context checks pass.
  if (!context || context->printJob || StepFails(win32::PrintStep::StartDoc)) return SP_ERROR;
  int job = 0;
  std::string path = NewSpoolPath(document ? document->lpszDocName : nullptr, &job);
  if (path.empty()) return SP_ERROR;
  if (document && document->lpszOutput) {
    // An explicit output file takes the place of the spool folder's.
    std::string named;
    // A name that cannot be converted leaves the spool path in use; the job number is consumed
    // either way.
    if (win32::Utf8PathFromName(document->lpszOutput, named)) path = named;
  }
  // Points per printer pixel. For example, at 300 dpi a page 2480 pixels wide becomes 2480 x 0.24
  // = 595.2 points.
  const double points = 72.0 / context->dotsPerInch;
  cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), context->width * points, context->height * points);
  if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(pdf);
    SetLastError(ERROR_ACCESS_DENIED);
    return SP_ERROR;
  }
  // Drawing is in printer pixels; the PDF is in points.
  cairo_surface_set_device_scale(pdf, points, points);
  const int width = context->width, height = context->height;
  AttachSurface(*context, pdf);
  cairo_surface_destroy(pdf);
  context->width = width;
  context->height = height;
  context->printPath = path;
  context->printJob = job;
  // The job number doubles as the successful return value.
  return job;
}

int StartPage(HDC dc) {
  DeviceContext* context = PrinterContext(dc);
  // Pages need no setup here: the call only checks that a job is open.
  return context && context->printJob && !StepFails(win32::PrintStep::StartPage) ? 1 : SP_ERROR;
}

int EndPage(HDC dc) {
  DeviceContext* context = PrinterContext(dc);
  if (!context || !context->printJob || StepFails(win32::PrintStep::EndPage)) return SP_ERROR;
  // Emits the current page to the PDF, and cairo starts a blank one.
  cairo_show_page(context->cairo);
  return 1;
}

int EndDoc(HDC dc) {
  DeviceContext* context = PrinterContext(dc);
  if (!context || !context->printJob || StepFails(win32::PrintStep::EndDoc)) return SP_ERROR;
  CloseDocument(*context, true);
  return 1;
}

// No injected failure is checked here, so a job left open after a failed step can still be
// aborted.
int AbortDoc(HDC dc) {
  DeviceContext* context = PrinterContext(dc);
  if (!context || !context->printJob) return SP_ERROR;
  CloseDocument(*context, false);
  return 1;
}

// Takes the next queued answer, or cancel when none is queued, and records each call with its
// owner, flags and answer.
HRESULT PrintDlgExW(PRINTDLGEXW* dialog) {
  if (!dialog || dialog->lStructSize < sizeof(PRINTDLGEXW)) return E_INVALIDARG;
  DWORD answer = PD_RESULT_CANCEL;
  {
    PrintState& state = Printing();
    std::lock_guard lock(state.mutex);
    if (!state.answers.empty()) {
      answer = state.answers.front();
      state.answers.pop_front();
    }
    state.shown.push_back({dialog->hwndOwner, dialog->Flags, answer});
  }
  dialog->dwResultAction = answer;
  // A DC is made only for an answer other than cancel, and only when PD_RETURNDC was asked for.
  dialog->hDC = answer != PD_RESULT_CANCEL && (dialog->Flags & PD_RETURNDC) ? NewPrinterDC() : nullptr;
  if (answer != PD_RESULT_CANCEL) {
    const win32::PrinterDescription printer = win32::CurrentPrinter();
    // Blocks the caller already supplied are kept; only the missing ones are allocated.
    if (!dialog->hDevMode) dialog->hDevMode = DevModeOf(printer);
    if (!dialog->hDevNames) dialog->hDevNames = DevNamesOf(printer);
    // The answer stands for all pages and one copy, so selection and page-range flags are cleared.
    dialog->Flags &= ~(PD_SELECTION | PD_PAGENUMS);
    dialog->nCopies = 1;
  }
  return S_OK;
}

namespace win32 {

void SetPrinterForTesting(const PrinterDescription& printer) {
  PrintState& state = Printing();
  std::lock_guard lock(state.mutex);
  state.printer = printer;
}

PrinterDescription CurrentPrinter() {
  PrintState& state = Printing();
  std::lock_guard lock(state.mutex);
  return state.printer;
}

void SetSpoolFolder(const std::string& folder) {
  PrintState& state = Printing();
  std::lock_guard lock(state.mutex);
  state.spoolFolder = folder;
}

std::string SpoolFolder() {
  PrintState& state = Printing();
  std::lock_guard lock(state.mutex);
  // The default folder is chosen on first use and kept from then on.
  if (state.spoolFolder.empty()) state.spoolFolder = DefaultSpoolFolder();
  return state.spoolFolder;
}

// Takes a job number as StartDocW does, so this name does not collide with those of printed jobs.
std::string NewSpoolDocumentPath(const std::u16string& documentName) {
  int job = 0;
  return NewSpoolPath(documentName.c_str(), &job);
}

void AddSpooledDocument(const std::string& path) {
  PrintState& state = Printing();
  std::lock_guard lock(state.mutex);
  state.spooled.push_back(path);
}

std::vector<std::string> SpooledDocuments() {
  PrintState& state = Printing();
  std::lock_guard lock(state.mutex);
  return state.spooled;
}

void FailNextPrintStepForTesting(PrintStep step) {
  PrintState& state = Printing();
  std::lock_guard lock(state.mutex);
  state.failingStep = step;
}

void QueuePrintDialogAnswer(DWORD resultAction) {
  PrintState& state = Printing();
  std::lock_guard lock(state.mutex);
  state.answers.push_back(resultAction);
}

std::vector<ShownPrintDialog> ShownPrintDialogs() {
  PrintState& state = Printing();
  std::lock_guard lock(state.mutex);
  return state.shown;
}

// Also drops the queued answers and any pending failure, resetting all scripted state.
void ClearShownPrintDialogs() {
  PrintState& state = Printing();
  std::lock_guard lock(state.mutex);
  state.shown.clear();
  state.answers.clear();
  state.failingStep.reset();
}

}  // namespace win32
