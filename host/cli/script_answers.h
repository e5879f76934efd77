// The answers a session script's `answer` lines queued for the module's message boxes, by the
// line that queued each, until a box takes them: an answer that no box took by the end of the
// script was meant for a box that never came, which the script's author is told. One per
// script run.
#pragma once

#include <vector>

namespace PendrelHost {

class PendingAnswers {
 public:
  // The answer of line `line` was queued.
  void Queued(int line) { m_lines.push_back(line); }
  // Forgets those a box took: the oldest, as boxes take answers in the order they came.
  void Update();
  // Throws std::runtime_error naming the line of the first answer left.
  void CheckNoneLeft() const;

 private:
  std::vector<int> m_lines;
};

}  // namespace PendrelHost
