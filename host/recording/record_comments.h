// The comments of one record: short texts at ticks, each standing alone or attached to the
// event of an event channel at its tick, and the texts stored with single events that have no
// comment of their own. Kept by the record they annotate; not thread-safe, as the recording.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace PendrelHost {

struct RecordComment {
  int64_t tick = 0;
  std::u16string text;
  // The event channel whose event at `tick` the comment belongs to; none for a comment of the
  // record alone.
  std::optional<std::size_t> eventChannel;
};

class RecordComments {
 public:
  // Kept in tick order; a comment at a tick already taken comes after those there.
  void Add(RecordComment comment);
  const std::vector<RecordComment>& All() const { return m_comments; }
  // The comment attached to the event of `eventChannel` at `tick`, or null.
  const RecordComment* OfEvent(std::size_t eventChannel, int64_t tick) const;

  void SetEventText(std::size_t eventChannel, int64_t tick, std::u16string text);
  // The text stored with the event of `eventChannel` at `tick`, or null.
  const std::u16string* EventText(std::size_t eventChannel, int64_t tick) const;

 private:
  std::vector<RecordComment> m_comments;
  std::map<std::pair<std::size_t, int64_t>, std::u16string> m_eventTexts;
};

}  // namespace PendrelHost
