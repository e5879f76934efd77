/*
 * Prints a plot on a printer chosen in the print dialog. The WinPrintJob constructor runs the
 * dialog modally and keeps its result, and the accessors read the chosen settings from its locked
 * DEVNAMES and DEVMODE blocks. After the SVG answer arrives, Run renders it and PrintPage opens a
 * printer context from those blocks, fits the plot to the printable area, and plays it as a
 * metafile. PrintPage then draws the title and footer with GDI+. PrinterDocument owns the context
 * and aborts a document that was started but not finished. Every failing step throws
 * std::runtime_error, which the request base catches and reports.
 */
#include "plotengine/tasks/win_print_job.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "core/format_stream.h"
#include "core/local_clock.h"
#include "core/date_time_text.h"
#include "platform/gdiplus/graphics.h"
#include "platform/win32/global_memory.h"
#include "platform/win32/metafile.h"
#include "platform/win32/user_name.h"
#include "plotengine/svg/render_plot_svg.h"
#include "plotengine/tasks/printed_plot_box.h"

namespace Quor {
namespace {

// Hides the selection, page-range and current-page choices. Copies and collation are kept in the
// DEVMODE, which is why Copies reads dmCopies.
constexpr DWORD kDialogFlags =
    PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOCURRENTPAGE;

// Reads a settings block of the dialog while it is locked.
template <class Block, class Read>
auto ReadLocked(HGLOBAL handle, Read read) -> decltype(read(static_cast<const Block*>(nullptr))) {
  // A null handle or a failed lock gives the reader null, so every reader must handle null. The
  // result is taken before unlocking, so it must not point into the block.
  const auto* block = static_cast<const Block*>(handle ? GlobalLock(handle) : nullptr);
  auto result = read(block);
  if (block) GlobalUnlock(handle);
  return result;
}

// The page's texts: a font of `points` in the renderer's family, in printer dots.
std::unique_ptr<Gdiplus::Font> PageFont(const std::string& family, int points, int dotsPerInch) {
  const Gdiplus::FontFamily named(String::FromUtf8(family).c_str());
  const Gdiplus::FontFamily* chosen = named.IsAvailable() ? &named : Gdiplus::FontFamily::GenericSansSerif();
  // Points are scaled to printer dots, and the font is made in UnitPixel to match. For example, 16
  // pt at 600 dpi gives MulDiv(16, 600, 72) = 133. A family that is not installed falls back to
  // the generic sans-serif.
  return std::make_unique<Gdiplus::Font>(chosen, Gdiplus::REAL(MulDiv(points, dotsPerInch, 72)),
                                         Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
}

float TextWidth(const Gdiplus::Graphics& graphics, const String& text, const Gdiplus::Font& font) {
  Gdiplus::RectF box;
  // An empty layout rectangle measures the text unbounded, and -1 means it ends at its zero.
  graphics.MeasureString(text.c_str(), -1, &font, Gdiplus::RectF(), nullptr, &box);
  return box.Width;
}

String UserName() {
  WCHAR name[255];
  DWORD size = 255;
  // The size is in characters. A failed call gives an empty name instead of an error.
  return GetUserNameW(name, &size) ? String(name) : String();
}

String PrintedOnText() {
  LocalClock clock;
  clock.Now();
  String now;
  FormatDateTimeText(clock.localTime, now);
  return Format(String(u"Printed on %1 for %2"), now, UserName());
}

// The printer context with its document: a document left open is aborted, so that no partial
// one is kept.
class PrinterDocument {
 public:
  explicit PrinterDocument(HDC dc) : m_dc(dc) {}
  PrinterDocument(const PrinterDocument&) = delete;
  PrinterDocument& operator=(const PrinterDocument&) = delete;
  ~PrinterDocument() {
    // Set only after StartDocW succeeded, so a context whose document never started is only
    // deleted, not aborted.
    if (m_open) AbortDoc(m_dc);
    DeleteDC(m_dc);
  }
  void Start(const String& title) {
    const DOCINFOW document{sizeof(DOCINFOW), title.c_str(), nullptr, nullptr, 0};
    Check(StartDocW(m_dc, &document), "the document could not be started");
    // Set before StartPage, so a page that fails to start still aborts the document in the
    // destructor.
    m_open = true;
    Check(StartPage(m_dc), "the page could not be started");
  }
  void Finish() {
    Check(EndPage(m_dc), "the page could not be finished");
    Check(EndDoc(m_dc), "the document could not be finished");
    // Cleared only after EndDoc succeeds. A failing EndPage or EndDoc leaves the document to be
    // aborted.
    m_open = false;
  }
  HDC Context() const { return m_dc; }

 private:
  static void Check(int result, const char* failure) {
    // The Win32 printing calls return zero or less on failure; StartDocW returns a positive job id
    // on success.
    if (result <= 0) throw std::runtime_error(std::string("Printing failed: ") + failure + ".");
  }
  HDC m_dc;
  bool m_open = false;
};

}  // namespace

WinPrintJob::WinPrintJob(HWND owner, std::string title, std::string plotId)
    : EtchPrintJob(std::move(title), std::move(plotId)) {
  m_dialog.lStructSize = sizeof m_dialog;
  m_dialog.hwndOwner = owner;
  m_dialog.Flags = kDialogFlags;
  // Opens the dialog on its general page, since no extra property pages are given.
  m_dialog.nStartPage = START_PAGE_GENERAL;
  // Kept for IsCancelled; the dialog has closed by the time the constructor returns.
  m_dialogResult = PrintDlgExW(&m_dialog);
}

WinPrintJob::~WinPrintJob() {
  GlobalFree(m_dialog.hDevMode);
  GlobalFree(m_dialog.hDevNames);
  if (m_dialog.hDC) DeleteDC(m_dialog.hDC);
}

bool WinPrintJob::IsCancelled() const {
  // Printing needs both a successful dialog and the Print button. Apply followed by Cancel counts
  // as cancelled.
  return m_dialogResult != S_OK || m_dialog.dwResultAction != PD_RESULT_PRINT;
}

String WinPrintJob::PrinterName() const {
  return ReadLocked<DEVNAMES>(m_dialog.hDevNames, [](const DEVNAMES* names) {
    // DEVNAMES offsets count WCHARs from the block's start. The name is copied into a String
    // before the block is unlocked.
    return names ? String(reinterpret_cast<const WCHAR*>(names) + names->wDeviceOffset) : String();
  });
}

bool WinPrintJob::IsAllPages() const { return (m_dialog.Flags & (PD_SELECTION | PD_PAGENUMS)) == 0; }
bool WinPrintJob::IsPageRange() const { return (m_dialog.Flags & PD_PAGENUMS) != 0; }
bool WinPrintJob::IsSelection() const { return (m_dialog.Flags & PD_SELECTION) != 0; }

int WinPrintJob::Copies() const {
  if (!(m_dialog.Flags & PD_USEDEVMODECOPIESANDCOLLATE)) return int(m_dialog.nCopies);
  // Returns -1 when the DEVMODE cannot be read.
  return ReadLocked<DEVMODEW>(m_dialog.hDevMode,
                              [](const DEVMODEW* mode) { return mode ? int(mode->dmCopies) : -1; });
}

bool WinPrintJob::Run(std::string svg) {
  std::unique_ptr<SvgGdiplusRenderer> renderer = RenderPlotSvg(std::move(svg), "", u"");
  // PrintPage throws on any failure, so true is reached only after the document has finished.
  PrintPage(*renderer);
  return true;
}

HDC WinPrintJob::CreatePrinterContext() const {
  return ReadLocked<DEVNAMES>(m_dialog.hDevNames, [this](const DEVNAMES* names) -> HDC {
    if (!names) return nullptr;
    const auto* text = reinterpret_cast<const WCHAR*>(names);
    return ReadLocked<DEVMODEW>(m_dialog.hDevMode, [&](const DEVMODEW* mode) {
      // Both blocks stay locked while CreateDCW reads the driver, device and port names and the
      // mode.
      return CreateDCW(text + names->wDriverOffset, text + names->wDeviceOffset, text + names->wOutputOffset, mode);
    });
  });
}

void WinPrintJob::PrintPage(SvgGdiplusRenderer& renderer) {
  const HDC dc = CreatePrinterContext();
  if (!dc) throw std::runtime_error("Printing failed: the printer could not be opened.");
  // From here the context belongs to the document, so each later throw deletes it.
  PrinterDocument document(dc);
  const int pageWidth = GetDeviceCaps(dc, HORZRES), pageHeight = GetDeviceCaps(dc, VERTRES);
  const int dotsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
  const std::optional<PrintedPlotBox> box = FitPlotOnPage(pageWidth, pageHeight, renderer.Width(), renderer.Height());
  // Checked before Start, so a plot without area sends nothing to the printer.
  if (!box || dotsPerInch <= 0) throw std::runtime_error("Printing failed: the plot has no area to print.");

  document.Start(String::FromUtf8(Title()));
  // The metafile now belongs to this function and is deleted as soon as it has been played into
  // the plot's box.
  const HENHMETAFILE metafile = renderer.DetachMetafile();
  const RECT place{box->left, box->top, box->left + box->width, box->top + box->height};
  PlayEnhMetaFile(dc, metafile, &place);
  DeleteEnhMetaFile(metafile);
  {
    Gdiplus::Graphics graphics(dc);
    const std::string family = renderer.GetFontFamily();
    const auto titleFont = PageFont(family, 16, dotsPerInch);
    const auto footerFont = PageFont(family, 9, dotsPerInch);
    const Gdiplus::SolidBrush black(Gdiplus::Color(0xFF000000));
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    format.SetLineAlignment(Gdiplus::StringAlignmentNear);
    const float W = float(pageWidth), H = float(pageHeight);

    const String title = String::FromUtf8(Title());
    // For example, a page 4800 dots wide and a title 1200 wide gives x = (4800 − 1200) / 2 = 1800,
    // with the top at 2 % of the height.
    const float titleX = float(int((W - TextWidth(graphics, title, *titleFont)) * 0.5f));
    graphics.DrawString(title.c_str(), -1, titleFont.get(), Gdiplus::RectF(titleX, H * 0.02f, 0, 0), &format, &black);

    // With far line alignment and an empty rectangle, the footer's bottom edge sits at 98 % of the
    // height.
    format.SetLineAlignment(Gdiplus::StringAlignmentFar);
    const String printedOn = PrintedOnText();
    graphics.DrawString(printedOn.c_str(), -1, footerFont.get(), Gdiplus::RectF(W * 0.02f, H * 0.98f, 0, 0), &format,
                        &black);
    // Measured in the font it is drawn in, so that it ends at the margin.
    const String page = Format(String(u"Page %1 of %2"), 1, 1);
    // For example, with W = 4800 and a text 400 wide, x = 4800 − 400 − 96 = 4304. The job always
    // prints one page.
    const float pageX = float(int(W - TextWidth(graphics, page, *footerFont) - W * 0.02f));
    graphics.DrawString(page.c_str(), -1, footerFont.get(), Gdiplus::RectF(pageX, H * 0.98f, 0, 0), &format, &black);
  }
  document.Finish();
}

EtchPrintJob* CreateWinPrintJob(HWND owner, EtchProxyBase* plotModel, const std::string& plotId,
                                ISubject* subject, const std::string& title) {
  auto* job = new WinPrintJob(owner, title, plotId);
  job->AddRef();
  // A cancelled job is still returned with its reference but never asks the page. The caller tells
  // the two apart with IsCancelled.
  if (!job->IsCancelled()) job->Start(plotModel, subject);
  return job;
}

}  // namespace Quor
