/*
 * Simulates mouse and keyboard input for the Win32 layer. The Simulate functions update one
 * process-wide InputState and post or send the window messages that real input would produce,
 * while GetKeyState and TrackMouseEvent read that same state. Key state comes from an installed
 * source function when one is set, otherwise from the keys pressed through the simulator. A
 * pointer move finds the target window, delivers any pending WM_MOUSELEAVE, then hit-tests, sets
 * the cursor and posts WM_MOUSEMOVE. A button press builds on a move and turns a second quick,
 * nearby press into a double-click for window classes with CS_DBLCLKS.
 */
#include "platform/win32/input.h"

#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/win32/cursor.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/monitors.h"
#include "platform/win32/window_table.h"

namespace {

// GetDoubleClickTime reports this interval in milliseconds, and IsDoubleClick compares press times
// against it.
constexpr UINT kDoubleClickMs = 500;

// valid is false until a press is recorded, and again after a double-click uses it up.
struct LastPress {
  HWND window = nullptr;
  win32::MouseButton button = win32::MouseButton::Left;
  POINT point{};
  ULONGLONG timeMs = 0;
  bool valid = false;
};

// The mutex guards every field. tracked is the one window waiting for WM_MOUSELEAVE,
// lastUnderPointer is where the last move landed, and listeners are keyed by the tokens
// SubscribeKeyState returns.
struct InputState {
  std::mutex mutex;
  std::function<SHORT(int)> source;
  std::set<int> pressed;
  HWND tracked = nullptr;
  HWND lastUnderPointer = nullptr;
  LastPress lastPress;
  std::map<int, win32::KeyStateListener> listeners;
  int nextListener = 1;
};

InputState& Input() {
  // The state is allocated once and never deleted, so it stays usable during static destruction.
  static InputState* state = new InputState;
  return *state;
}

// The window that takes mouse input at a screen point: a capture window of its thread first.
HWND MouseTarget(POINT screenPoint) {
  const HWND capture = GetCapture();
  return capture ? capture : WindowFromPoint(screenPoint);
}

// Reads back through GetKeyState, so an installed source is honoured; it must be called without
// the input mutex held, because GetKeyState takes it.
WPARAM ModifierBits() {
  WPARAM bits = 0;
  if (GetKeyState(VK_LBUTTON) & 0x8000) bits |= MK_LBUTTON;
  if (GetKeyState(VK_RBUTTON) & 0x8000) bits |= MK_RBUTTON;
  if (GetKeyState(VK_SHIFT) & 0x8000) bits |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) & 0x8000) bits |= MK_CONTROL;
  return bits;
}

LPARAM ClientPoint(HWND window, POINT screenPoint) {
  POINT client = screenPoint;
  ScreenToClient(window, &client);
  return MAKELPARAM(client.x, client.y);
}

bool HasDoubleClicks(HWND window) {
  // Called while the input mutex is held, so the lock order is the input state first, then the
  // window table.
  std::lock_guard lock(win32::detail::TableMutex());
  const auto* entry = win32::detail::FindWindowLocked(window);
  return entry && (entry->windowClass->style & CS_DBLCLKS);
}

bool IsDoubleClick(const LastPress& last, HWND window, win32::MouseButton button, POINT point,
                   ULONGLONG now) {
  const int halfWidth = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
  const int halfHeight = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  // Every condition must hold: same window and button, within GetDoubleClickTime, and within half
  // the double-click rectangle on each axis. With SM_CXDOUBLECLK at 4, a second press 3 px to the
  // side starts a new single press.
  return last.valid && last.window == window && last.button == button &&
         now - last.timeMs <= GetDoubleClickTime() && std::abs(point.x - last.point.x) <= halfWidth &&
         std::abs(point.y - last.point.y) <= halfHeight;
}

}  // namespace

SHORT GetKeyState(int virtualKey) {
  InputState& state = Input();
  std::lock_guard lock(state.mutex);
  // The source runs with the mutex held, so it must not call GetKeyState or anything else that
  // takes this lock.
  if (state.source) return state.source(virtualKey);
  // Without a source, only the down bit is ever reported.
  return state.pressed.count(virtualKey) ? SHORT(0x8000) : 0;
}

SHORT GetAsyncKeyState(int virtualKey) { return GetKeyState(virtualKey); }

UINT GetDoubleClickTime() { return kDoubleClickMs; }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (!track || track->cbSize < sizeof(TRACKMOUSEEVENT)) return FALSE;
  InputState& state = Input();
  std::lock_guard lock(state.mutex);
  // TME_CANCEL clears tracking only when it names the tracked window, and a request without
  // TME_LEAVE succeeds without doing anything. Only one window is tracked at a time, so a new
  // request replaces the previous one.
  if (track->dwFlags & TME_CANCEL) {
    if (state.tracked == track->hwndTrack) state.tracked = nullptr;
    return TRUE;
  }
  if (!(track->dwFlags & TME_LEAVE)) return TRUE;
  if (!IsWindow(track->hwndTrack)) return FALSE;
  state.tracked = track->hwndTrack;
  // Asked while the pointer is already elsewhere: the leave comes at once, as on Windows.
  if (state.lastUnderPointer != track->hwndTrack) {
    state.tracked = nullptr;
    PostMessageW(track->hwndTrack, WM_MOUSELEAVE, 0, 0);
  }
  return TRUE;
}

namespace win32 {

void SetKeyStateSource(std::function<SHORT(int)> source) {
  InputState& state = Input();
  std::lock_guard lock(state.mutex);
  state.source = std::move(source);
}

int SubscribeKeyState(KeyStateListener listener) {
  InputState& state = Input();
  std::lock_guard lock(state.mutex);
  // Tokens count up from 1, so a removed token is not handed out again.
  const int token = state.nextListener++;
  state.listeners.emplace(token, std::move(listener));
  return token;
}

void UnsubscribeKeyState(int token) {
  InputState& state = Input();
  std::lock_guard lock(state.mutex);
  state.listeners.erase(token);
}

std::size_t KeyStateListenerCount() {
  InputState& state = Input();
  std::lock_guard lock(state.mutex);
  return state.listeners.size();
}

HWND SimulatePointerMove(POINT screenPoint) {
  SetCursorPos(screenPoint.x, screenPoint.y);
  const HWND target = MouseTarget(screenPoint);
  HWND left = nullptr;
  {
    InputState& state = Input();
    std::lock_guard lock(state.mutex);
    state.lastUnderPointer = target;
    // The leave is decided under the lock but posted after the lock is released.
    if (state.tracked && state.tracked != target) {
      left = state.tracked;
      state.tracked = nullptr;
    }
  }
  if (left) PostMessageW(left, WM_MOUSELEAVE, 0, 0);
  if (!target) return nullptr;
  // The hit-test result goes in the low word of the WM_SETCURSOR lParam and the triggering message
  // in the high word.
  const LRESULT hit = SendMessageW(target, WM_NCHITTEST, 0, MAKELPARAM(screenPoint.x, screenPoint.y));
  SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(int(hit), WM_MOUSEMOVE));
  PostMessageW(target, WM_MOUSEMOVE, ModifierBits(), ClientPoint(target, screenPoint));
  return target;
}

HWND SimulateButton(MouseButton button, bool down, POINT screenPoint) {
  // Moving first makes the target receive WM_MOUSEMOVE before the button message.
  const HWND target = SimulatePointerMove(screenPoint);
  const int key = button == MouseButton::Left ? VK_LBUTTON : VK_RBUTTON;
  UINT message = button == MouseButton::Left ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP)
                                             : (down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
  {
    InputState& state = Input();
    std::lock_guard lock(state.mutex);
    // The pressed set changes before the message is posted, so ModifierBits includes the button on
    // a down and omits it on an up.
    if (down)
      state.pressed.insert(key);
    else
      state.pressed.erase(key);
    if (down && target) {
      const ULONGLONG now = detail::ClockMilliseconds();
      if (HasDoubleClicks(target) && IsDoubleClick(state.lastPress, target, button, screenPoint, now)) {
        message = button == MouseButton::Left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
        state.lastPress.valid = false;  // a third press starts over
      } else {
        // Any press that is not a double-click becomes the first press of a possible pair, even in
        // a window without CS_DBLCLKS.
        state.lastPress = {target, button, screenPoint, now, true};
      }
    }
  }
  // Posted after the lock is released, since ModifierBits calls GetKeyState, which takes the same
  // mutex.
  if (target) PostMessageW(target, message, ModifierBits(), ClientPoint(target, screenPoint));
  return target;
}

HWND SimulateClick(MouseButton button, POINT screenPoint) {
  SimulateButton(button, true, screenPoint);
  // Returns the window that received the button-up.
  return SimulateButton(button, false, screenPoint);
}

void SimulateKey(int virtualKey, bool down) {
  std::vector<KeyStateListener> listeners;
  {
    InputState& state = Input();
    std::lock_guard lock(state.mutex);
    if (down)
      state.pressed.insert(virtualKey);
    else
      state.pressed.erase(virtualKey);
    // The listeners are copied so they can run after the lock is released, and may subscribe or
    // unsubscribe while running.
    for (const auto& [token, listener] : state.listeners) listeners.push_back(listener);
  }
  // Called without the lock: a listener reads the key state.
  for (const KeyStateListener& listener : listeners) listener(virtualKey, down);
  // Keyboard messages go to the focus window; with no focus, only the key state and the listeners
  // see the change.
  const HWND focus = GetFocus();
  if (!focus) return;
  PostMessageW(focus, down ? WM_KEYDOWN : WM_KEYUP, WPARAM(virtualKey), down ? 1 : LPARAM(0xC0000001));
  const bool printable = (virtualKey >= '0' && virtualKey <= '9') ||
                         (virtualKey >= 'A' && virtualKey <= 'Z') || virtualKey == VK_SPACE;
  if (down && printable) {
    const bool shifted = GetKeyState(VK_SHIFT) & 0x8000;
    // Letters are lowercased unless Shift is down, while digits and space pass through unchanged,
    // so Shift with '1' still gives '1'.
    const WPARAM character = (virtualKey >= 'A' && virtualKey <= 'Z' && !shifted)
                                 ? WPARAM(virtualKey - 'A' + 'a')
                                 : WPARAM(virtualKey);
    PostMessageW(focus, WM_CHAR, character, 1);
  }
}

// The key source, the listeners and the token counter are left as they are.
void ResetInputSimulator() {
  InputState& state = Input();
  std::lock_guard lock(state.mutex);
  state.pressed.clear();
  state.tracked = nullptr;
  state.lastUnderPointer = nullptr;
  state.lastPress = {};
}

}  // namespace win32
