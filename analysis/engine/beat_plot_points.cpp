/*
 * Add keeps a compact entry per beat, and Extend later turns the entries not yet built into
 * points, walking them in order. A beat outside the series takes its RR from m_outside; every
 * other beat takes the RR, change and time of the series' next entry, so the points carry no copy
 * of the series until drawn. Built and KeepUpToDate both run Extend under the mutex, the latter
 * only once a view has asked, and each run builds only the beats added since the last one.
 */
#include "analysis/engine/beat_plot_points.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Rhyth {

namespace {

// Room for exactly `count` points in an empty array: a first build knows how many it makes.
void SizeEmptyPoints(BeatPointArray& points, DWORD count) {
  // Only an empty array is sized exactly; an array that already holds points grows by its own
  // rule.
  if (points.GetCount() == 0 && points.GetCapacity() != count) points.Reallocate(count);
}

}  // namespace

void BeatPlotPoints::Clear() {
  m_beats.clear();
  m_records.clear();
  m_outside.clear();
  std::lock_guard lock(m_mutex);
  for (BeatPointArray* points : {&m_points.poincare, &m_points.seriesBeats, &m_points.classifier}) {
    points->Reallocate(0);
  }
  // Both counters at 0 make the next Extend start from the first beat and the first series entry
  // again.
  m_builtBeats = m_builtEntered = 0;
}

void BeatPlotPoints::Reserve(DWORD beats) { m_beats.reserve(beats); }

void BeatPlotPoints::Add(const FiducialEvent& beat, LONG record, bool entered) {
  const auto count = static_cast<DWORD>(m_beats.size());
  // A record is noted only where it changes, so m_records stays sorted by firstBeat, which the
  // binary searches in Extend rely on.
  if (m_records.empty() || m_records.back().record != record) m_records.push_back({count, record});
  // Entered beats keep no RR here: Extend reads it from series.rr.
  if (!entered) m_outside.push_back({count, beat.rr});
  m_beats.push_back({beat.ff, beat.beatNumber, beat.position, beat.flags});
}

const BeatPlotPoints::Points& BeatPlotPoints::Built(const Series& series) const {
  std::lock_guard lock(m_mutex);
  m_asked = true;
  if (m_builtBeats < m_beats.size()) Extend(series);
  return m_points;
}

void BeatPlotPoints::KeepUpToDate(const Series& series) {
  std::lock_guard lock(m_mutex);
  if (m_asked && m_builtBeats < m_beats.size()) Extend(series);
}

void BeatPlotPoints::Extend(const Series& series) const {
  const auto beats = static_cast<DWORD>(m_beats.size());
  const DWORD entered = series.rr.GetCount();
  DWORD paired = 0;
  // Counting the paired entries first sizes the Poincaré array exactly: new deltas {NaN, 0.02,
  // -0.01} give 2.
  for (DWORD i = m_builtEntered; i < entered; ++i) paired += !std::isnan(series.delta[i]);
  SizeEmptyPoints(m_points.classifier, beats - m_builtBeats);
  SizeEmptyPoints(m_points.seriesBeats, entered - m_builtEntered);
  SizeEmptyPoints(m_points.poincare, paired);

  // The record of the first new beat (a record's start is its first beat's), then each
  // following start as the beats reach it.
  auto record = std::prev(std::partition_point(
      m_records.begin(), m_records.end(),
      [&](const RecordStart& start) { return start.firstBeat <= m_builtBeats; }));
  // m_outside is in beat order, so this cursor, like the record's, only moves forward in the loop
  // below.
  auto outside = std::partition_point(m_outside.begin(), m_outside.end(),
                                      [&](const OutsideBeat& o) { return o.beat < m_builtBeats; });

  DWORD i = m_builtEntered;
  for (DWORD b = m_builtBeats; b < beats; ++b) {
    // Moves to the next record when the loop reaches its first beat.
    if (std::next(record) != m_records.end() && std::next(record)->firstBeat == b) ++record;
    const Beat& beat = m_beats[b];
    const LONG inRecord = record->record;
    // An outside beat makes only a classifier point and uses no series entry, so i stays on the
    // next entered beat's entry.
    if (outside != m_outside.end() && outside->beat == b) {
      m_points.classifier.Add(
          {outside->rr, beat.ff, beat.beatNumber, beat.position, inRecord, beat.flags});
      ++outside;
      continue;
    }
    const double rr = series.rr[i];
    const double delta = series.delta[i];
    m_points.classifier.Add({rr, beat.ff, beat.beatNumber, beat.position, inRecord, beat.flags});
    if (!std::isnan(delta)) {
      // rr - delta gives back the previous interval: RR 0.80 with a change of 0.02 gives x = 0.78.
      m_points.poincare.Add(
          {rr - delta, rr, beat.beatNumber, beat.position, inRecord, beat.flags});
    }
    m_points.seriesBeats.Add(
        {series.time[i], rr, beat.beatNumber, beat.position, inRecord, beat.flags});
    ++i;
  }
  m_builtBeats = beats;
  // The next Extend resumes the series from this entry.
  m_builtEntered = i;
}

}  // namespace Rhyth
