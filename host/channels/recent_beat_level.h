// How tall the recent beats stand on the smoothed QRS envelope that the beat peak selector
// weighs candidates on: the median of the hump heights of the last eight beats. A candidate's
// height over it tells a low beat, whose hump stands a fair part as high as the beats' (a wide
// complex's broad hump keeps its height when smoothed, where a narrow one's loses some), from
// a T wave or the noise between beats, which stand at a few hundredths of it. The selector
// keeps one for as long as it reads a record and adds each beat's height as it takes the beat.
#pragma once

#include <array>
#include <cstddef>

namespace PendrelHost {

class RecentBeatLevel {
 public:
  void Add(double height);
  // `height` over the median of the recent beats' heights; 0 before any beat is known, or
  // while their median is 0.
  double Relative(double height) const;

 private:
  static constexpr std::size_t kBeats = 8;
  std::array<double, kBeats> m_heights{};  // a ring, the newest at m_next - 1
  std::size_t m_next = 0;
  std::size_t m_count = 0;
};

}  // namespace PendrelHost
