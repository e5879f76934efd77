/*
 * Keeps one process-wide cursor shape and position behind a mutex, with four fixed cursor objects
 * for the standard cursors. LoadCursorW hands out one of them by numeric id, SetCursor and
 * GetCursor swap and read the shape, and the position starts at (0, 0) and is only stored and read
 * back.
 */
#include "platform/win32/cursor.h"

#include <mutex>

struct HCURSOR__ {
  WORD id;
};

namespace {

HCURSOR__ arrowCursor{32512};
HCURSOR__ waitCursor{32514};
HCURSOR__ handCursor{32649};
HCURSOR__ sizeAllCursor{32646};

struct CursorState {
  std::mutex mutex;
  HCURSOR shape = &arrowCursor;
  POINT position{0, 0};
};

CursorState& Cursors() {
  static CursorState state;
  return state;
}

}  // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  // Only an integer id with no module handle names a cursor; anything else, or an unknown id,
  // yields null.
  if (instance || !IS_INTRESOURCE(name)) return nullptr;
  switch (reinterpret_cast<ULONG_PTR>(name)) {
    case 32512: return &arrowCursor;
    case 32514: return &waitCursor;
    case 32649: return &handCursor;
    case 32646: return &sizeAllCursor;
    default: return nullptr;
  }
}

HCURSOR SetCursor(HCURSOR cursor) {
  CursorState& state = Cursors();
  std::lock_guard lock(state.mutex);
  HCURSOR previous = state.shape;
  state.shape = cursor;
  return previous;
}

HCURSOR GetCursor() {
  CursorState& state = Cursors();
  std::lock_guard lock(state.mutex);
  return state.shape;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  CursorState& state = Cursors();
  std::lock_guard lock(state.mutex);
  *point = state.position;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  CursorState& state = Cursors();
  std::lock_guard lock(state.mutex);
  state.position = {x, y};
  return TRUE;
}
