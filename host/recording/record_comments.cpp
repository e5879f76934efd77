/*
 * Keeps a record's comments in a vector sorted by tick, searched from the front, and each event's
 * text in a map keyed by event channel and tick.
 */
#include "host/recording/record_comments.h"

#include <algorithm>

namespace PendrelHost {

void RecordComments::Add(RecordComment comment) {
  // upper_bound finds the first comment past the new tick, so a third comment at tick 5 goes after
  // the two already at 5.
  const auto at =
      std::upper_bound(m_comments.begin(), m_comments.end(), comment.tick,
                       [](int64_t tick, const RecordComment& each) { return tick < each.tick; });
  m_comments.insert(at, std::move(comment));
}

const RecordComment* RecordComments::OfEvent(std::size_t eventChannel, int64_t tick) const {
  for (const RecordComment& comment : m_comments) {
    if (comment.tick == tick && comment.eventChannel == eventChannel) return &comment;
  }
  return nullptr;
}

void RecordComments::SetEventText(std::size_t eventChannel, int64_t tick, std::u16string text) {
  m_eventTexts[{eventChannel, tick}] = std::move(text);
}

const std::u16string* RecordComments::EventText(std::size_t eventChannel, int64_t tick) const {
  const auto found = m_eventTexts.find({eventChannel, tick});
  return found == m_eventTexts.end() ? nullptr : &found->second;
}

}  // namespace PendrelHost
