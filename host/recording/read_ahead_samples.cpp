/*
 * Serves reads of stored samples, copying from a stretch read ahead when one covers the request
 * and reading the source otherwise. Under the mutex, Read looks for a covering stretch, calls Plan
 * to predict the next ones from the step between successive starts, and waits on a stretch that is
 * being read. Workers take waiting stretches in deque order and read them without the lock. Each
 * then marks the stretch read or failed and wakes every waiter; the destructor stops and joins
 * them.
 */
#include "host/recording/read_ahead_samples.h"

#include <algorithm>
#include <system_error>

namespace PendrelHost {

ReadAheadSamples::ReadAheadSamples(std::shared_ptr<const StoredSamples> source)
    : m_source(std::move(source)), m_count(m_source->Count()) {}

ReadAheadSamples::~ReadAheadSamples() {
  {
    const std::lock_guard lock(m_mutex);
    // The flag is set under the lock so that a worker cannot miss it between testing its wait
    // condition and sleeping.
    m_stopping = true;
  }
  m_changed.notify_all();
  for (std::thread& worker : m_workers) worker.join();
}

void ReadAheadSamples::Read(int64_t start, std::span<float> values) const {
  if (values.empty()) return;
  std::shared_ptr<Stretch> ahead;
  {
    std::unique_lock lock(m_mutex);
    for (const std::shared_ptr<Stretch>& stretch : m_ahead) {
      if (stretch->start <= start &&
          start + int64_t(values.size()) <= stretch->start + int64_t(stretch->values.size())) {
        ahead = stretch;
        break;
      }
    }
    // Plan may pop the stretch just found from the deque; the pointer held in `ahead` keeps it
    // alive.
    Plan(start, values.size());
    // Marking it failed stops workers from starting it, since they take only waiting stretches.
    if (ahead && ahead->state == Stretch::State::kWaiting) {
      ahead->state = Stretch::State::kFailed;  // not begun: read here instead
      ahead = nullptr;
    }
    if (ahead) {
      m_changed.wait(lock, [&] {
        return ahead->state == Stretch::State::kRead || ahead->state == Stretch::State::kFailed;
      });
      // A failed read is read again here, so that its failure is told to the one who asked.
      if (ahead->state == Stretch::State::kFailed) ahead = nullptr;
    }
  }
  if (!ahead) {
    m_source->Read(start, values);
    return;
  }
  std::copy_n(ahead->values.begin() + (start - ahead->start), values.size(), values.begin());
}

void ReadAheadSamples::Plan(int64_t start, std::size_t count) const {
  // The step is the distance from the previous start. A first, repeated or backward request plans
  // nothing.
  const int64_t step = m_lastStart >= 0 ? start - m_lastStart : 0;
  m_lastStart = start;
  // Stretches from here back were used, or will not be.
  while (!m_ahead.empty() && m_ahead.front()->start <= start) m_ahead.pop_front();
  if (step <= 0 || m_stopping) return;
  bool added = false;
  for (std::size_t i = 0; i < kStretchesAhead; ++i) {
    const int64_t next = start + step * int64_t(i + 1);
    if (next >= m_count) break;
    const std::size_t length = std::size_t(std::min<int64_t>(int64_t(count), m_count - next));
    if (i < m_ahead.size()) {
      // A stretch already planned at the same start and length is kept and may already be read.
      // The first mismatch discards it and every later one.
      if (m_ahead[i]->start == next && m_ahead[i]->values.size() == length) continue;
      m_ahead.erase(m_ahead.begin() + std::ptrdiff_t(i), m_ahead.end());
    }
    auto stretch = std::make_shared<Stretch>();
    stretch->start = next;
    stretch->values.resize(length);
    m_ahead.push_back(std::move(stretch));
    added = true;
  }
  if (!added) return;
  while (m_workers.size() < kWorkers) {
    try {
      m_workers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // With one worker running, read-ahead goes on; with none, it is given up for good.
      if (!m_workers.empty()) break;
      m_ahead.clear();  // read as asked for instead
      m_stopping = true;
      return;
    }
  }
  m_changed.notify_all();
}

void ReadAheadSamples::Work() const {
  std::unique_lock lock(m_mutex);
  for (;;) {
    std::shared_ptr<Stretch> stretch;
    m_changed.wait(lock, [&] {
      if (m_stopping) return true;
      for (const std::shared_ptr<Stretch>& waiting : m_ahead) {
        if (waiting->state == Stretch::State::kWaiting) {
          stretch = waiting;
          return true;
        }
      }
      return false;
    });
    if (m_stopping) return;
    // Reading marks it taken, so the other worker skips it and Read waits instead of reading it
    // again.
    stretch->state = Stretch::State::kReading;
    lock.unlock();
    bool read = true;
    try {
      m_source->Read(stretch->start, stretch->values);
    } catch (...) {
      read = false;
    }
    lock.lock();
    stretch->state = read ? Stretch::State::kRead : Stretch::State::kFailed;
    m_changed.notify_all();
  }
}

}  // namespace PendrelHost
