// The stand-in host's popup of one comment: a borderless window above the comment's marker whose
// title holds "t = ", the time and the comment's text. Whoever opened it holds its one
// reference and closes it by releasing it, which destroys the window.
#pragma once

#include <atomic>
#include <string>

#include "platform/pendrel/comments.h"

namespace PendrelHost {

class CommentPopupWindow final : public ICommentPopupWindow {
 public:
  // The window stands with its bottom left corner at `anchor` (screen coordinates). One
  // reference for the caller.
  CommentPopupWindow(HWND owner, POINT anchor, IPendrelComment* comment,
                     const std::u16string& timeText, const std::u16string& text);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override;
  HRESULT GetComment(IPendrelComment** comment) override;
  HRESULT Redraw() override;

  HWND Window() const { return m_window; }

 private:
  ~CommentPopupWindow();

  HWND m_window = nullptr;
  IPendrelComment* m_comment;
  std::atomic<ULONG> m_references{1};
};

}  // namespace PendrelHost
