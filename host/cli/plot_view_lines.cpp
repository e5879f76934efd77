#include "host/cli/plot_view_lines.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/quor_string.h"
#include "host/cli/line_words.h"
#include "host/cli/message_line.h"
#include "host/cli/output_files.h"
#include "host/cli/plot_view_page.h"
#include "platform/pendrel/view_messages.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/global_memory.h"
#include "platform/win32/menus.h"
#include "platform/win32/message_box.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/metafile.h"
#include "platform/win32/printing.h"

namespace PendrelHost {

namespace {

namespace fs = std::filesystem;

// The scale menu's "Set Scale..." command.
constexpr UINT kSetScaleCommand = 139;
// How long a copy or a print may take once the view has it.
constexpr DWORD kOutputWaitMs = 30000;
// The clipboard format under which a plot's copy puts its SVG text.
constexpr char16_t kSvgClipboardFormat[] = u"image/svg+xml;utf8";

// A scale of the page: 1 the horizontal, 2 the vertical, as the page numbers them.
struct Axis {
  int scale;
  const char* name;  // "x" or "y"
};

Axis AxisNamed(const std::string& word) {
  if (strcasecmp(word.c_str(), "x") == 0) return {1, "x"};
  if (strcasecmp(word.c_str(), "y") == 0) return {2, "y"};
  throw std::invalid_argument("a plot has the scales x and y, not '" + word + "'");
}

// The ends of a scale as the page shows them now.
std::pair<double, double> ScaleRange(PlotViewPage& page, const Axis& axis) {
  const nlohmann::json ends = page.Evaluate(
      "(function () { var s = etch.get_plot('local').get_scales()[" + std::to_string(axis.scale) +
      "]; return [s.min, s.max]; })()");
  if (!ends.is_array() || ends.size() != 2 || !ends[0].is_number() || !ends[1].is_number()) {
    throw SessionError("the page gave no range of its " + std::string(axis.name) + " scale");
  }
  return {ends[0].get<double>(), ends[1].get<double>()};
}

// Presses one of the scale's buttons ("zoom_in", "zoom_out" or "menu") as a left press of the
// pointer does: through the button's own handler.
void PressButton(PlotViewPage& page, const Axis& axis, const std::string& button) {
  page.Evaluate("(function () {"
                "  var s = etch.get_plot('local').get_scales()[" + std::to_string(axis.scale) + "];"
                "  var b = s && s.buttons && s.buttons['" + button + "'];"
                "  if (!b || $(b.canvas).css('display') === 'none') {"
                "    throw new Error('the plot shows no such button on its " + axis.name + " scale');"
                "  }"
                "  var press = $.Event('mousedown');"
                "  press.which = 1;"
                "  $(b.canvas).trigger(press);"
                "})()");
}

// Runs the messages posted to this thread: the menu's command and the dialog it opens.
void DispatchPosted(PlotViewPage& page) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  page.Evaluate("0");
}

void PrintRangeChange(std::FILE* out, const PlotViewPage& page, const Axis& axis,
                      std::pair<double, double> before, std::pair<double, double> after) {
  std::fprintf(out, "%s %s scale: %s to %s -> %s to %s\n", page.Kind().name, axis.name,
               NumberText(before.first).c_str(), NumberText(before.second).c_str(),
               NumberText(after.first).c_str(), NumberText(after.second).c_str());
}

// The texts of the boxes and the refusal the dialog showed, as one line.
std::string DialogRefusal(std::size_t boxesBefore) {
  std::string why;
  const std::vector<win32::ShownDialog> dialogs = win32::ShownDialogs();
  if (!dialogs.empty() && !dialogs.back().refusal.empty()) {
    why = Quor::String(dialogs.back().refusal).ToUtf8String();
  }
  const std::vector<win32::ShownMessageBox> boxes = win32::ShownMessageBoxes();
  for (std::size_t i = boxesBefore; i < boxes.size(); ++i) {
    why = Quor::String(boxes[i].text).ToUtf8String() + (why.empty() ? "" : " (" + why + ")");
  }
  std::replace(why.begin(), why.end(), '\n', ' ');
  return why;
}

// "scale VIEW x|y NAME=VALUE...": the scale's menu, "Set Scale...", the dialog's fields typed.
void SetScale(AnalysisSession& session, const std::vector<std::string>& words, std::FILE* out) {
  if (words.size() < 4) throw std::invalid_argument("expected: scale VIEW x|y NAME=VALUE...");
  const Axis axis = AxisNamed(words[2]);
  std::vector<std::u16string> fields;
  for (std::size_t i = 3; i < words.size(); ++i) {
    if (words[i].find('=') == std::string::npos) {
      throw std::invalid_argument("scale takes the dialog's fields as NAME=VALUE, not '" + words[i] + "'");
    }
    fields.push_back(Quor::String::FromUtf8(words[i]).ToStdWString());
  }
  PlotViewPage page(session, FindPlotViewKind(words[1]));
  page.WaitForPaint();
  const auto before = ScaleRange(page, axis);
  const std::size_t dialogs = win32::ShownDialogs().size();
  const std::size_t boxes = win32::ShownMessageBoxes().size();
  win32::QueuePopupMenuChoice(kSetScaleCommand);
  win32::QueueModalDialogAnswer(IDOK, fields);
  PressButton(page, axis, "menu");
  DispatchPosted(page);
  if (win32::ShownDialogs().size() == dialogs) {
    win32::ClearQueuedDialogAnswers();
    win32::ClearShownMenusAndShellRequests();
    throw SessionError("the " + std::string(page.Kind().name) + " view's " + axis.name +
                       " scale offers no range to set now");
  }
  if (win32::ShownDialogs().back().answer != IDOK) {
    throw SessionError("the " + std::string(page.Kind().name) + " view's " + axis.name +
                       " scale range was refused: " + DialogRefusal(boxes));
  }
  page.WaitForPaint();
  PrintRangeChange(out, page, axis, before, ScaleRange(page, axis));
}

// "zoom VIEW [x|y]" and "unzoom VIEW [x|y]": the scales' zoom-in or zoom-out buttons.
void Zoom(AnalysisSession& session, const std::vector<std::string>& words, bool in, std::FILE* out) {
  if (words.size() < 2 || words.size() > 3) {
    throw std::invalid_argument(std::string("expected: ") + words[0] + " VIEW [x|y]");
  }
  std::vector<Axis> axes;
  if (words.size() == 3) {
    axes.push_back(AxisNamed(words[2]));
  } else {
    axes = {AxisNamed("x"), AxisNamed("y")};
  }
  PlotViewPage page(session, FindPlotViewKind(words[1]));
  page.WaitForPaint();
  for (const Axis& axis : axes) {
    const auto before = ScaleRange(page, axis);
    PressButton(page, axis, in ? "zoom_in" : "zoom_out");
    page.WaitForPaint();
    PrintRangeChange(out, page, axis, before, ScaleRange(page, axis));
  }
}

// Waits, letting the page and the plot window go on, until `done` holds; false when it did not.
template <class Done>
bool AwaitOutput(PlotViewPage& page, Done done) {
  for (int round = 0; round < 100 && !done(); ++round) {
    page.Evaluate("0");
    win32::WaitDispatchingSentMessages(done, kOutputWaitMs / 100);
  }
  return done();
}

void EmptyTheClipboard() {
  if (!OpenClipboard(nullptr)) throw SessionError("the clipboard is busy");
  EmptyClipboard();
  CloseClipboard();
}

// The bytes the clipboard holds in `format`: the metafile's records or the SVG's text.
std::string ClipboardBytes(UINT format) {
  std::string bytes;
  if (!OpenClipboard(nullptr)) return bytes;
  if (HANDLE data = GetClipboardData(format)) {
    if (format == CF_ENHMETAFILE) {
      const auto metafile = static_cast<HENHMETAFILE>(data);
      bytes.resize(GetEnhMetaFileBits(metafile, 0, nullptr));
      GetEnhMetaFileBits(metafile, UINT(bytes.size()), reinterpret_cast<BYTE*>(bytes.data()));
    } else if (const auto* text = static_cast<const char*>(GlobalLock(data))) {
      bytes.assign(text, std::char_traits<char>::length(text));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return bytes;
}

// "copy VIEW FILE": the view's copy, and FILE.emf (the metafile) or FILE.svg (the SVG text)
// written from what it put on the clipboard.
void Copy(AnalysisSession& session, const ScriptLine& line, std::FILE* out) {
  const std::vector<std::string>& words = line.words;
  if (words.size() < 3) throw std::invalid_argument("expected: copy VIEW FILE.emf|FILE.svg");
  const fs::path file = line.After(2);
  const std::string extension = LowerExtension(file);
  if (extension != ".emf" && extension != ".svg") {
    throw std::invalid_argument("copy writes FILE.emf (the picture) or FILE.svg (its SVG text), not " +
                                file.string());
  }
  CheckOutputFile(file);
  session.CheckOutputTarget(file);
  PlotViewPage page(session, FindPlotViewKind(words[1]));
  page.WaitForPaint();
  EmptyTheClipboard();
  const UINT format = extension == ".emf" ? CF_ENHMETAFILE : RegisterClipboardFormatW(kSvgClipboardFormat);
  page.SendToView(kHostCopyMsgId);
  if (!AwaitOutput(page, [&] { return IsClipboardFormatAvailable(format) != FALSE; })) {
    throw SessionError("the " + std::string(page.Kind().name) + " view put nothing on the clipboard");
  }
  const std::string bytes = ClipboardBytes(format);
  if (bytes.empty()) throw SessionError("the clipboard's copy of the " + std::string(page.Kind().name) + " view is empty");
  WriteWholeFile(file, bytes);
  PrintLine(out, "copied the " + std::string(page.Kind().name) + " view to " + file.string() + " (" +
                     std::to_string(bytes.size()) + " bytes)");
}

// "print VIEW FILE.pdf": the view's print, its page written as FILE.pdf.
void Print(AnalysisSession& session, const ScriptLine& line, std::FILE* out) {
  const std::vector<std::string>& words = line.words;
  const fs::path file = line.After(2);
  if (LowerExtension(file) != ".pdf") {
    throw std::invalid_argument("print VIEW writes a FILE.pdf, not " + file.string());
  }
  CheckOutputFile(file);
  session.CheckOutputTarget(file);
  PlotViewPage page(session, FindPlotViewKind(words[1]));
  page.WaitForPaint();
  const PrintSpool spool;
  const std::size_t printed = win32::SpooledDocuments().size();
  win32::QueuePrintDialogAnswer(PD_RESULT_PRINT);
  page.SendToView(kHostPrintMsgId);
  if (!AwaitOutput(page, [&] { return win32::SpooledDocuments().size() > printed; })) {
    throw SessionError("the " + std::string(page.Kind().name) + " view printed nothing");
  }
  CopyWholeFile(win32::SpooledDocuments().back(), file);
  PrintLine(out, "printed the " + std::string(page.Kind().name) + " view to " + file.string());
}

}  // namespace

bool RunPlotViewLine(AnalysisSession& session, const ScriptLine& line, std::FILE* out) {
  const std::vector<std::string>& words = line.words;
  if (words.empty()) return false;
  const std::string& verb = words[0];
  if (verb == "scale") {
    SetScale(session, words, out);
  } else if (verb == "zoom" || verb == "unzoom") {
    Zoom(session, words, verb == "zoom", out);
  } else if (verb == "copy") {
    Copy(session, line, out);
  } else if (verb == "print" && words.size() >= 3) {
    Print(session, line, out);
  } else {
    return false;
  }
  return true;
}

}  // namespace PendrelHost
