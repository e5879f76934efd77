/*
 * Copies a plot to the Windows clipboard twice: as an enhanced metafile rendered from the SVG with
 * no file name, and as the SVG text under a registered format. CreateEtchCopyTask finds the
 * browser's window to own the clipboard, makes the task and asks the browser for the plot's SVG,
 * which then reaches Run. Small holders free the text block unless the clipboard takes it, and
 * close the clipboard on every return.
 */
#include "plotengine/tasks/etch_copy_task_win.h"

#include <cstring>
#include <memory>
#include <utility>

#include "platform/win32/clipboard.h"
#include "platform/win32/global_memory.h"
#include "platform/win32/metafile.h"
#include "platform/win32/window.h"
#include "plotengine/svg/render_plot_svg.h"

namespace Quor {
namespace {

// A global block the task owns until the clipboard takes it.
class OwnedBlock {
 public:
  explicit OwnedBlock(HGLOBAL block) : m_block(block) {}
  OwnedBlock(const OwnedBlock&) = delete;
  OwnedBlock& operator=(const OwnedBlock&) = delete;
  ~OwnedBlock() { GlobalFree(m_block); }
  HGLOBAL Get() const { return m_block; }
  void Release() { m_block = nullptr; }

 private:
  HGLOBAL m_block;
};

// The SVG text as the clipboard holds it: UTF-8 and one zero byte.
HGLOBAL TextBlock(const std::string& svg) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, svg.size() + 1);
  if (!block) return nullptr;
  auto* bytes = static_cast<char*>(GlobalLock(block));
  std::memcpy(bytes, svg.data(), svg.size());
  bytes[svg.size()] = '\0';
  GlobalUnlock(block);
  return block;
}

// The clipboard while the task has it open.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) : m_open(OpenClipboard(owner)) {}
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  ~OpenedClipboard() {
    if (m_open) CloseClipboard();
  }
  bool IsOpen() const { return m_open; }

 private:
  bool m_open;
};

}  // namespace

EtchCopyTaskWin::EtchCopyTaskWin(std::string plotId, HWND owner, ISubject* subject)
    : EtchCopyTask("copy", std::move(plotId), subject), m_owner(owner) {
  // Registering the format here makes the function's static hold its id before Run first needs it.
  SvgClipboardFormat();
}

UINT EtchCopyTaskWin::SvgClipboardFormat() {
  static const UINT format = RegisterClipboardFormatW(u"image/svg+xml;utf8");
  return format;
}

bool EtchCopyTaskWin::Run(std::string svg) {
  // The block is copied before `svg` is moved into the renderer, after which its text is no longer
  // available here.
  OwnedBlock text(TextBlock(svg));
  if (!text.Get()) return false;
  const std::unique_ptr<SvgGdiplusRenderer> renderer = RenderPlotSvg(std::move(svg), "", u"");
  OpenedClipboard clipboard(m_owner);
  // EmptyClipboard drops the formats held before, so only this plot's two formats follow.
  if (!clipboard.IsOpen() || !EmptyClipboard()) return false;
  const HENHMETAFILE metafile = renderer->DetachMetafile();
  if (!metafile) return false;
  // Once SetClipboardData succeeds the clipboard owns the metafile; when it fails, the metafile is
  // still the task's and is deleted here.
  if (!SetClipboardData(CF_ENHMETAFILE, metafile)) {
    DeleteEnhMetaFile(metafile);
    return false;
  }
  if (!SetClipboardData(SvgClipboardFormat(), text.Get())) return false;
  // The clipboard now owns the block, so Release keeps the destructor from freeing it.
  text.Release();
  return true;
}

HWND BrowserWindowOf(IQuorBrowser* browser) {
  if (!browser) return nullptr;
  IQuorBrowserWindow* window = nullptr;
  if (browser->QueryInterface(IQuorBrowserWindow::iid, reinterpret_cast<void**>(&window)) != S_OK || !window)
    return nullptr;
  HWND handle = nullptr;
  if (window->GetWindowHandle(&handle) != S_OK) handle = nullptr;
  window->Release();
  // A handle that no longer names a window counts as none, so no task is made.
  return handle && IsWindow(handle) ? handle : nullptr;
}

EtchCopyTask* CreateEtchCopyTask(IQuorBrowser* browser, const std::string& plotId, ISubject* subject) {
  const HWND owner = BrowserWindowOf(browser);
  if (!owner) return nullptr;
  auto* task = new EtchCopyTaskWin(plotId, owner, subject);
  task->AddRef();
  RequestPlotSvg(browser, plotId, "copy");
  return task;
}

}  // namespace Quor
