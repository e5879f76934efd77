// The plot points of an analysis (the Poincaré points, the series beats and the classifier
// points), built when a view first asks for them. The points take 96 bytes for each beat the
// classifier read; a day's analysis that no view draws never holds them. Until then, of each
// such beat only what the engine's series do not hold is kept here: its form factor, beat
// number, position and flags (24 bytes), its record once per record, and the RR interval of
// the few beats that did not enter the series. The engine owns one for as long as its analysis.
//
// Beats are added in the order the engine reads them, while no view reads the points; the
// points then follow the same order as when they were made beat by beat. Once asked for, the
// points are kept up to date as beats are added (only the new beats' points are built), since a
// view reads the arrays it was given without asking again. Views on threads of their own may
// ask at the same time.
#pragma once

#include <mutex>
#include <vector>

#include "analysis/detection/fiducial_event.h"
#include "analysis/engine/beat_point.h"
#include "analysis/engine/double_array.h"

namespace Rhyth {

class BeatPlotPoints {
 public:
  // The engine's series, parallel to one another: one entry per beat that entered them, its
  // change of RR NaN where it is not paired with the interval before it.
  struct Series {
    const DoubleArray& rr;
    const DoubleArray& delta;
    const DoubleArray& time;
  };

  struct Points {
    BeatPointArray poincare;
    BeatPointArray seriesBeats;
    BeatPointArray classifier;
  };

  // Forgets the beats and their points; points asked for once are still kept up to date.
  void Clear();
  // Room for this many beats, when the count is known before they are added.
  void Reserve(DWORD beats);
  // A beat the classifier read; `entered` when it entered the series (its RR is read there).
  void Add(const FiducialEvent& beat, LONG record, bool entered);

  // The points of every beat added, the series holding an entry for each one that entered.
  const Points& Built(const Series& series) const;
  // Builds the points of the beats added since, when the points were ever asked for.
  void KeepUpToDate(const Series& series);

 private:
  struct Beat {
    double ff;
    LONG beatNumber;
    LONG position;
    DWORD flags;
  };
  struct RecordStart {
    DWORD firstBeat;
    LONG record;
  };
  struct OutsideBeat {
    DWORD beat;
    double rr;
  };

  void Extend(const Series& series) const;

  std::vector<Beat> m_beats;
  std::vector<RecordStart> m_records;
  std::vector<OutsideBeat> m_outside;  // beats that did not enter the series, in order

  mutable std::mutex m_mutex;
  mutable Points m_points;
  // What the points hold so far: beats, and beats that entered the series.
  mutable DWORD m_builtBeats = 0;
  mutable DWORD m_builtEntered = 0;
  mutable bool m_asked = false;
};

}  // namespace Rhyth
