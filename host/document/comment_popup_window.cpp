/*
 * Shows one comment in a small popup window owned by another window and keeps a reference to that
 * comment for as long as the popup lives. The window is created and shown in the constructor, and
 * it is destroyed, with the comment released, when the last reference to the popup goes.
 */
#include "host/document/comment_popup_window.h"

#include "host/framework/plain_window_class.h"
#include "platform/win32/window.h"

namespace PendrelHost {

namespace {

constexpr char16_t kPopupClass[] = u"PendrelCommentPopup";
// Width and height in pixels.
constexpr SIZE kPopupSize = {240, 48};

}  // namespace

CommentPopupWindow::CommentPopupWindow(HWND owner, POINT anchor, IPendrelComment* comment,
                                       const std::u16string& timeText, const std::u16string& text)
    : m_comment(comment) {
  // Held until the destructor, so GetComment can hand the comment out at any time.
  if (m_comment) m_comment->AddRef();
  Tarn::RegisterPlainWindowClass(kPopupClass);
  // For timeText "1.5 s" and text "peak" the title reads "t = 1.5 s: peak".
  const std::u16string title = u"t = " + timeText + u": " + text;
  // The top is the anchor's y less the height, so an anchor of (100, 300) gives a window from
  // (100, 252) to (340, 300). Disabled and never activated, it takes no input and the owner keeps
  // the focus.
  m_window = CreateWindowExW(0, kPopupClass, title.c_str(), WS_POPUP | WS_DISABLED | WS_BORDER,
                             anchor.x, anchor.y - kPopupSize.cy, kPopupSize.cx, kPopupSize.cy,
                             owner, nullptr, nullptr, nullptr);
  if (m_window) ShowWindow(m_window, SW_SHOWNOACTIVATE);
}

CommentPopupWindow::~CommentPopupWindow() {
  if (m_window) DestroyWindow(m_window);
  if (m_comment) m_comment->Release();
}

HRESULT CommentPopupWindow::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid != IUnknown::iid && iid != ICommentPopupWindow::iid) return E_NOINTERFACE;
  *object = static_cast<ICommentPopupWindow*>(this);
  AddRef();
  return S_OK;
}

ULONG CommentPopupWindow::Release() {
  const ULONG count = --m_references;
  // The destructor is private, so reaching zero here is the only way the popup ends.
  if (count == 0) delete this;
  return count;
}

HRESULT CommentPopupWindow::GetComment(IPendrelComment** comment) {
  if (!comment) return E_INVALIDARG;
  *comment = m_comment;
  if (m_comment) m_comment->AddRef();
  return S_OK;
}

HRESULT CommentPopupWindow::Redraw() {
  // The window may have failed to be created.
  if (!m_window) return E_FAIL;
  InvalidateRect(m_window, nullptr, TRUE);
  // Paints at once rather than waiting for the next WM_PAINT.
  UpdateWindow(m_window);
  return S_OK;
}

}  // namespace PendrelHost
