/*
 * Hosts the report in a browser control inside the view window. SetupWindow creates the browser,
 * begins observing the document's notices, loads the template and builds the first page. Each
 * analysis change and each of the host's view notices calls Rebuild, which builds m_page through
 * ReportPage and loads its shown form into the browser. Copy puts m_page on the clipboard as
 * Unicode text and as HTML, and printing goes through the browser. The host's texts (the name and
 * the region's start and end as time text) are fetched only when a report is actually filled.
 */
#include "views/report/report_view.h"

#include <cstring>

#include "analysis/document/document_ids.h"
#include "analysis/module_strings.h"
#include "platform/pendrel/document_time_text.h"
#include "platform/pendrel/host_events.h"
#include "platform/pendrel/recording_document.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/global_memory.h"
#include "views/classes/view_titles.h"
#include "views/report/html_clipboard.h"
#include "views/report/report_template.h"

namespace Rhyth {

namespace {

constexpr UINT kCopyTextId = 10;
constexpr UINT kPrintTextId = 11;
constexpr PendrelTextFormat kPlaceOfData{kSelectionOfData, 0, 0};

using ViewChangedNotice = TypeIdClass<&GUID_TarnViewFramework, 2>;
using ViewRefreshNotice = TypeIdClass<&GUID_TarnViewFramework, 8>;

// The name a document gives; empty when it gives none.
template <class NamedDocument>
Quor::String NameOf(NamedDocument* document) {
  // Stays null without a document or a name, which gives an empty text.
  BSTR name = nullptr;
  if (document) document->GetName(&name);
  Quor::String text;
  text.AdoptBSTR(name);
  return text;
}

Quor::String PositionText(IPendrelDocumentTimeText* document, LONG offset, LONG record,
                          DWORD flags, BYTE mode) {
  IQuorString* text = nullptr;
  // A missing document, a failed call or no string all give an empty text.
  if (!document || FAILED(document->PositionToText(0, &kPlaceOfData, offset, record, flags, mode,
                                                   &text)) || !text) {
    return Quor::String();
  }
  Quor::String written;
  written.Adopt(static_cast<IAutoQuorString*>(text));
  return written;
}

// The page's UTF-16 units with their NUL, as the clipboard's Unicode text.
void CopyUnicodeText(const Quor::String& page, HWND owner) {
  // The length in UTF-16 units plus the NUL: a page of 10 units takes 22 bytes.
  const SIZE_T bytes = (SIZE_T(page.Length()) + 1) * sizeof(WCHAR);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!block) return;
  void* memory = GlobalLock(block);
  if (!memory) {
    GlobalFree(block);
    return;
  }
  std::memcpy(memory, page.c_str(), bytes);
  GlobalUnlock(block);
  // The block is still ours until SetClipboardData takes it, so each early return frees it.
  if (!OpenClipboard(owner)) {
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  // The clipboard owns a block it takes; one it refuses is still ours.
  if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
  CloseClipboard();
}

}  // namespace

// The analysis notice and both of the host's view notices all go to OnAnalysisChanged, so each one
// rebuilds the page.
TARN_DEFINE_EVENT_TABLE(ReportView, ViewBase,
    EvMessage<&ReportView::CopyAsHtml>(&TarnConstantId<kHostCopyMsgId>),
    EvMessage<&ReportView::OnPrintMsg>(&TarnConstantId<kHostPrintMsgId>),
    EvMessage<&ReportView::OnAcknowledgeMsg>(&TarnConstantId<kHostViewAcknowledgeMsgId>),
    EvNotice<&ReportView::OnAnalysisChanged>(&AnalysisChangedMsg::IdPointer),
    SizeQueryEntry<ReportView>(),
    EvNotice<&ReportView::OnAnalysisChanged>(&ViewChangedNotice::IdPointer),
    EvNotice<&ReportView::OnAnalysisChanged>(&ViewRefreshNotice::IdPointer))

ReportView::ReportView(HWND parent, IUnknown* document, OWL::TModule* module)
    : ViewBase(nullptr, nullptr, nullptr, document, module),
      m_document(DocumentBehind(document)) {
  // Without a document, m_settings stays null; BuildPage returns before anything reads it.
  SetParentHandle(parent);
  if (m_document) {
    m_settings = &m_document->GetSettings();
    m_hostDocument = m_document->DataDocument();
  }
  Attr.Style |= WS_CLIPCHILDREN;
}

ReportView::~ReportView() { m_observed.StopObserving(*this); }

Quor::String ReportView::GetTitle() { return ViewTitle(kViewNumber); }

Quor::String ReportView::GetCopyMenuText() { return ModuleString(kCopyTextId); }

Quor::String ReportView::GetPrintMenuText() { return ModuleString(kPrintTextId); }

void ReportView::SetupWindow() {
  OWL::TWindow::SetupWindow();
  // Starts with an empty rectangle; WindowProc fits it to the client area on every WM_SIZE.
  m_browser.Create(GetHandle(), RECT{0, 0, 0, 0});
  // Observing starts before the first Rebuild, so a change made after this point is not missed.
  if (m_document) m_observed.Observe(*this, m_document->NoticeSubject().Get());
  m_template = LoadReportTemplate();
  Rebuild();
}

void ReportView::CleanupWindow() { m_observed.StopObserving(*this); }

LRESULT ReportView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base handles the message first, and then the browser is resized to the new client area.
  const LRESULT result = OWL::TWindow::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE) {
    m_browser.SetBounds(GetClientRect());
  }
  return result;
}

void ReportView::Rebuild() {
  // Without a document m_page keeps its old text, empty at first, and Shown wraps it as a page
  // with only the name.
  BuildPage(m_template, m_page);
  m_browser.LoadHtml(ReportPage::Shown(m_page, DocumentName()));
}

void ReportView::BuildPage(const Quor::String& reportTemplate, Quor::String& page) {
  if (!m_document) return;
  // Passed as a lambda, so the host is queried only on the paths of Build that call it.
  page = ReportPage::Build(reportTemplate, *m_settings, m_document->Engine(),
                           [this] { return HostTexts(); });
}

Quor::ComPtr<IPendrelDocumentTimeText> ReportView::TimeTexts() {
  Quor::ComPtr<IPendrelDocumentTimeText> data;
  if (m_hostDocument) {
    m_hostDocument->QueryInterface(IPendrelDocumentTimeText::iid,
                                   Quor::ComPtrOut<IPendrelDocumentTimeText>::Bind(data));
  }
  return data;
}

Quor::String ReportView::DocumentName() {
  // The analysis document is named after its data document when it has no name of its own.
  Quor::String name = NameOf(static_cast<ICustomDocument*>(m_document));
  if (name.IsEmpty()) name = NameOf(TimeTexts().Get());
  return name;
}

ReportHostTexts ReportView::HostTexts() {
  ReportHostTexts texts;
  const Quor::ComPtr<IPendrelDocumentTimeText> data = TimeTexts();
  texts.name = DocumentName();
  AnalysisRegion region = m_settings->analysis.region;
  // An unset end runs to the end position of the host's data, asked of the host, while the record
  // stays region.endRecord.
  if (region.endOffset == kRegionNotSet && data) data->GetEndPosition(kDataEndPosition, &region.endOffset);
  BYTE mode = 0;
  if (data) data->GetTimeDisplayMode(&mode);
  // Clock mode asks for clock-time text; any other mode asks for the whole position text.
  const DWORD flags = mode == kTimeDisplayClock ? kPositionTextClock : kPositionTextWhole;
  texts.startText = PositionText(data.Get(), region.startOffset, region.startRecord, flags, mode);
  texts.endText = PositionText(data.Get(), region.endOffset, region.endRecord, flags, mode);
  return texts;
}

LONG ReportView::OnAnalysisChanged() {
  Rebuild();
  return 0;
}

void ReportView::OnSizeQuery(PendrelViewSize* size) { *size = kPreferredViewSize; }

LONG ReportView::CopyAsHtml() {
  // Unicode text goes first, then the HTML form made from the UTF-8 text.
  CopyUnicodeText(m_page, GetHandle());
  CopyHtmlToClipboard(m_page.ToUtf8String());
  return 0;
}

LONG ReportView::OnPrintMsg() {
  // Without a browser yet, a print request does nothing.
  if (IQuorBrowser* browser = m_browser.Browser()) browser->PrintPage();
  return 0;
}

}  // namespace Rhyth
