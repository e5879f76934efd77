// Stored samples read ahead of a reader that goes forward: when stretches are asked for one
// after another at a steady step (as the filter chain reads a channel), a worker reads the next
// few predicted stretches from the source while the reader works on the one it has, so that
// decoding text and analysing it overlap. A stretch asked for that was read ahead is copied from
// there; any other is read from the source as it is asked for. Either way every value is the
// source's own, so what is read never depends on timing. Wraps one channel's stored samples for
// as long as the recording holds them; the workers start at the first steady step and end with
// the wrapper.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "host/recording/stored_samples.h"

namespace PendrelHost {

class ReadAheadSamples : public StoredSamples {
 public:
  // Stretches read ahead of the last one asked for, and the workers that read them: reading a
  // stretch of text takes about as long as analysing it, so one worker alone would fall behind.
  static constexpr std::size_t kStretchesAhead = 4;
  static constexpr std::size_t kWorkers = 2;

  explicit ReadAheadSamples(std::shared_ptr<const StoredSamples> source);
  ~ReadAheadSamples() override;
  ReadAheadSamples(const ReadAheadSamples&) = delete;
  ReadAheadSamples& operator=(const ReadAheadSamples&) = delete;

  int64_t Count() const override { return m_count; }
  void Read(int64_t start, std::span<float> values) const override;

 private:
  struct Stretch {
    int64_t start = 0;
    std::vector<float> values;
    enum class State { kWaiting, kReading, kRead, kFailed } state = State::kWaiting;
  };

  // The stretch read ahead that holds [start, start + count), waited for; null when none does
  // or reading it failed. Called with m_mutex held.
  std::shared_ptr<Stretch> ReadAheadFor(std::unique_lock<std::mutex>& lock, int64_t start,
                                        std::size_t count) const;
  // Plans the stretches that follow one asked for at `start`. Called with m_mutex held.
  void Plan(int64_t start, std::size_t count) const;
  void Work() const;

  const std::shared_ptr<const StoredSamples> m_source;
  const int64_t m_count;

  mutable std::mutex m_mutex;  // guards what follows
  mutable std::condition_variable m_changed;
  mutable std::deque<std::shared_ptr<Stretch>> m_ahead;  // in the order they will be asked for
  mutable int64_t m_lastStart = -1;                      // of the last stretch asked for
  mutable bool m_stopping = false;
  mutable std::vector<std::thread> m_workers;  // started at the first steady step
};

}  // namespace PendrelHost
