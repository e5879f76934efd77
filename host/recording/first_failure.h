// The first of the errors that work on several threads may meet, kept for whoever looks once
// the work is done. Its owner keeps it for as long as the work may fail; a copy starts with
// what the original noted.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace PendrelHost {

class FirstFailure {
 public:
  FirstFailure() = default;
  FirstFailure(const FirstFailure& other) : m_text(other.Text()) {}
  FirstFailure& operator=(const FirstFailure& other) {
    std::optional<std::string> text = other.Text();
    const std::lock_guard lock(m_noting);
    m_text = std::move(text);
    return *this;
  }
  // A move leaves its owner movable without copying what it holds: no work runs on either then.
  FirstFailure(FirstFailure&& other) noexcept : m_text(std::move(other.m_text)) {}
  FirstFailure& operator=(FirstFailure&& other) noexcept {
    m_text = std::move(other.m_text);
    return *this;
  }

  // Kept unless a failure was noted before.
  void Note(std::string text) {
    const std::lock_guard lock(m_noting);
    if (!m_text) m_text = std::move(text);
  }
  std::optional<std::string> Text() const {
    const std::lock_guard lock(m_noting);
    return m_text;
  }

 private:
  mutable std::mutex m_noting;
  std::optional<std::string> m_text;
};

}  // namespace PendrelHost
