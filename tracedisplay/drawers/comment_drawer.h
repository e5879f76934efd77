// CommentDrawer: the host's comments on the records, in the lane that holds the drawer. Each
// comment whose marker reaches into the span draws itself: a dotted line over the lane's height
// and its marker at the lane's top. The pane asks the drawer, through IPendrelCommentMarks,
// which comment's marker lies under a point, to open its popup. Comments come from the host's
// record contents, which the record data of the pane's view answers for. Lives as long as the
// band that holds it.
#pragma once

#include "platform/pendrel/comments.h"
#include "tracedisplay/drawers/drawer_base.h"

namespace PendrelDraw {

inline constexpr DWORD kCommentDrawerId = 0x501;

// A comment a point hits: the comment (one reference for the caller), where it was drawn, and
// its record and tick.
struct CommentHit {
  IPendrelCommentEx* comment = nullptr;
  CommentDrawing drawing = {};
  LONG record = 0;
  LONG tick = 0;
};

struct IPendrelCommentMarks : IUnknown {
  PLATFORM_INTERFACE_ID("3f8d2a61-7c04-4e9b-b15a-92e6c07d4f38");
  using Base = IUnknown;
  // The comment whose marker covers `point` (client coordinates of the band's DC), the point
  // lying over data pixel `pixel`; S_FALSE and nothing when none does.
  virtual HRESULT CommentAt(HDC dc, LONGLONG pixel, POINT point, CommentHit* hit) = 0;

 protected:
  ~IPendrelCommentMarks() = default;
};

class CommentDrawer final : public DrawerBase, public IPendrelCommentMarks {
 public:
  CommentDrawer();

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return DrawerBase::AddRef(); }
  ULONG Release() override { return DrawerBase::Release(); }

  HRESULT GetCapabilities(DWORD ignored, DWORD* flags, LONG* leftWidth, LONG* rightWidth,
                          DWORD ignored2) override;
  HRESULT SetTimeRange(LONG laneKind, DWORD ignored, const double* range,
                       IUnknown* source) override;
  HRESULT Refresh(DWORD) override { return S_OK; }
  HRESULT Draw(HDC dc, const DrawSpan* span, DWORD flags) override;
  HRESULT CommentAt(HDC dc, LONGLONG pixel, POINT point, CommentHit* hit) override;

 protected:
  ~CommentDrawer() override = default;
  DrawerBase* MakeCopy() const override;

 private:
  // Calls `each`(comment, tick, pixel) for every comment of `record` whose tick lies on pixels
  // [first, end), in tick order, until it returns false.
  template <class Each>
  void ForEachComment(LONG record, LONGLONG first, LONGLONG end, Each each);
};

}  // namespace PendrelDraw
