/*
 * Copies up to count samples from a tick of the signal and marks whether more could still arrive.
 */
#include "analysis/detection/signal_window.h"

#include <algorithm>

namespace Rhyth {

SignalWindow ReadSignalWindow(EEH3::FloatExWrapper& signal, LONG from, LONG count) {
  SignalWindow window;
  signal.Seek(from);
  // A negative count reserves and reads nothing, and the window counts as complete.
  window.samples.reserve(std::size_t(std::max<LONG>(count, 0)));
  // The samples the source holds are taken a buffer at a time.
  while (LONG(window.samples.size()) < count && signal.HasCurrent()) {
    const std::span<const float> unread = signal.Unread();
    const std::size_t taken = std::min(unread.size(), std::size_t(count) - window.samples.size());
    window.samples.insert(window.samples.end(), unread.begin(), unread.begin() + std::ptrdiff_t(taken));
    signal.AdvanceBy(DWORD(taken));
  }
  // Fewer samples than asked, while the source is not at its end, leave the window incomplete.
  window.complete = LONG(window.samples.size()) >= count || signal.AtEnd();
  return window;
}

}  // namespace Rhyth
