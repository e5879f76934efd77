#include "host/cli/report_output.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/quor_string.h"
#include "host/cli/line_words.h"
#include "host/cli/markup_text.h"
#include "host/cli/output_files.h"
#include "platform/pendrel/view_messages.h"
#include "platform/win32/bstr.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/global_memory.h"
#include "platform/win32/printing.h"

namespace PendrelHost {

namespace {

constexpr char16_t kReportMenuItem[] = u"Rhyth|Report";

bool IsPdf(const std::filesystem::path& path) { return LowerExtension(path) == ".pdf"; }

// The Unicode text on the clipboard, without its closing NUL; empty when there is none.
std::u16string ClipboardText() {
  std::u16string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const char16_t*>(GlobalLock(block))) {
      text.assign(units, std::char_traits<char16_t>::length(units));
      GlobalUnlock(block);
    }
  }
  CloseClipboard();
  return text;
}

// The name the host gives the document, which titles its report.
std::string DocumentName(AnalysisSession& session) {
  BSTR name = nullptr;
  session.Data().TimeText().GetName(&name);
  const std::string text =
      name ? Quor::String(std::u16string(name, SysStringLen(name))).ToUtf8String() : std::string();
  SysFreeString(name);
  return text;
}

// The view's page as a file: a page as it is, and a text shown in place of a report (no
// template) as a page of its own, titled and headed with the recording's name as the report
// would be and showing the text, as the view shows and prints it.
std::string PageFile(const std::string& page, const std::string& name) {
  if (page.rfind('<', 0) == 0) return page;
  const std::string title = EscapeMarkup(name);
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
         "</title></head>\n<body><h1>" + title + "</h1><p>" + EscapeMarkup(page) +
         "</p></body></html>\n";
}

void WritePage(AnalysisSession& session, HostedView& view, const std::filesystem::path& path) {
  view.SendMessage(kHostCopyMsgId);
  const std::u16string page = ClipboardText();
  if (page.empty()) throw SessionError("the report view showed no page");
  WriteWholeFile(path, PageFile(Quor::String(page).ToUtf8String(), DocumentName(session)));
}

void WritePrintedPage(HostedView& view, const std::filesystem::path& path) {
  CheckOutputFile(path);
  const PrintSpool spool;
  const std::vector<std::string> before = win32::SpooledDocuments();
  view.SendMessage(kHostPrintMsgId);
  const std::vector<std::string> after = win32::SpooledDocuments();
  if (after.size() <= before.size()) {
    throw SessionError("the report view printed nothing: is a browser installed?");
  }
  CopyWholeFile(after.back(), path);
}

}  // namespace

bool IsReportFileName(const std::filesystem::path& path) {
  const std::string extension = LowerExtension(path);
  return extension == ".html" || extension == ".htm" || extension == ".pdf";
}

void WriteReport(AnalysisSession& session, const std::filesystem::path& path) {
  if (!IsReportFileName(path)) {
    throw SessionError("--report writes .html or .pdf files, not " + path.string());
  }
  session.CheckOutputTarget(path);
  const std::unique_ptr<HostedView> view = session.OpenViewOfMenu(kReportMenuItem);
  if (IsPdf(path)) {
    WritePrintedPage(*view, path);
  } else {
    WritePage(session, *view, path);
  }
}

}  // namespace PendrelHost
