// The beats of an analysis, as rows the host reads one at a time from the module's results
// snapshot instead of a copy of every row: a day holds about a hundred thousand beats, 56 bytes
// a row, which the snapshot keeps in 32. The rows are those of the analysis when the snapshot
// was taken. Copies share the snapshot, which lives as long as the last of them; an empty
// BeatRows (no snapshot) holds no beat.
#pragma once

#include <cstddef>
#include <iterator>

#include "analysis/module/analysis_results.h"
#include "core/com_ptr.h"

namespace PendrelHost {

class BeatRows {
 public:
  // Reads the rows by value, in the snapshot's order.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Rhyth::RhythBeatRow;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Rhyth::RhythBeatRow;

    Iterator(const BeatRows& rows, std::size_t index) : m_rows(&rows), m_index(index) {}
    Rhyth::RhythBeatRow operator*() const { return (*m_rows)[m_index]; }
    Iterator& operator++() {
      ++m_index;
      return *this;
    }
    bool operator==(const Iterator& other) const { return m_index == other.m_index; }

   private:
    const BeatRows* m_rows;
    std::size_t m_index;
  };

  BeatRows() = default;
  // Takes a reference of its own to `results`.
  explicit BeatRows(Rhyth::IRhythAnalysisResults* results);

  std::size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }
  // Row `index`, below size().
  Rhyth::RhythBeatRow operator[](std::size_t index) const;
  Rhyth::RhythBeatRow back() const { return (*this)[m_count - 1]; }
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, m_count}; }

 private:
  Quor::ComPtr<Rhyth::IRhythAnalysisResults> m_results;
  std::size_t m_count = 0;
};

}  // namespace PendrelHost
