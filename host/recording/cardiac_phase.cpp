/*
 * Turns a beat schedule into a phase angle: AdvanceTo moves past every beat up to the given time,
 * then gives the time since the last beat in radians of its interval.
 */
#include "host/recording/cardiac_phase.h"

#include <numbers>

namespace PendrelHost {

CardiacPhase::CardiacPhase(BeatSchedule& beats)
    : m_beats(beats), m_last(m_beats.Next()), m_next(m_beats.Next()) {
  AdvanceTo(m_last.time);
}

void CardiacPhase::AdvanceTo(double time) {
  while (time >= m_next.time) {
    m_last = m_next;
    m_next = m_beats.Next();
  }
  m_angularSpeed = 2.0 * std::numbers::pi / (m_next.time - m_last.time);
  m_phase = m_angularSpeed * (time - m_last.time);
  // Past half the interval the angle goes below zero: at 0.6 of the interval, 1.2π becomes -0.8π.
  if (m_phase > std::numbers::pi) m_phase -= 2.0 * std::numbers::pi;
}

}  // namespace PendrelHost
