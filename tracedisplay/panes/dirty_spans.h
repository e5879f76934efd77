// What a band still has to draw when a paint begins: the union of the dirty columns of its
// buffered layers, within the band. A paint draws the records that cover them, or that reach
// into them, and leaves the band clean. Lives for one paint of one band.
#pragma once

#include "tracedisplay/panes/child_pane_base.h"

namespace PendrelDraw {

class DirtySpans {
 public:
  explicit DirtySpans(const ChildPaneBase& band);

  // The client columns [From, To) that some buffered layer must draw; From >= To when none.
  LONG From() const { return m_from; }
  LONG To() const { return m_to; }
  bool Any() const { return m_from < m_to; }

 private:
  LONG m_from = 0;
  LONG m_to = 0;
};

// Fills the band's rows over the client columns [from, to) of `dc` with `colour`.
void FillBandColumns(HDC dc, const ChildPaneBase& band, LONG from, LONG to, COLORREF colour);

}  // namespace PendrelDraw
