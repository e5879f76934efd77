// How far the recent complexes the fiducial search marked stand from the level around them: the
// median of the last eight. A wave far smaller than the beats, before a complex of their size,
// is taken for the wave before a beat, not for a beat. The search's state holds one, copied with
// it at every checkpoint.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace Rhyth {

class RecentComplexSizes {
 public:
  void Add(float size);
  // Nothing before any complex is known.
  std::optional<float> Median() const;

 private:
  static constexpr std::size_t kComplexes = 8;
  std::array<float, kComplexes> m_sizes{};  // a ring, the newest at m_next - 1
  std::size_t m_next = 0;
  std::size_t m_count = 0;
};

}  // namespace Rhyth
