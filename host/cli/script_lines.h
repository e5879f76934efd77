// The lines of a session script as `pendrel run` reads them: a byte order mark before the first
// line is dropped, '#' starts a comment that runs to the end of its line, and a line without
// words is skipped. The reader reads its stream line by line as the script runs, and is one
// per run.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace PendrelHost {

struct ScriptLine {
  int number = 0;                  // in the file, from 1, blank and comment lines counted
  std::string text;                // without its comment
  std::vector<std::string> words;  // separated by blanks; at least one
  std::string rest;                // after the first word, without the blanks around it

  // What follows the first `count` words, without the blanks around it: a file's name that may
  // hold blanks of its own.
  std::string After(std::size_t count) const;
};

// The same for any line's text.
std::string TextAfterWords(const std::string& line, std::size_t count);

// Throws std::invalid_argument quoting the line, each NUL byte shown as \x00, when the line holds
// one: a file's name would end at it, and so would any message that quoted it.
void CheckNoNulByte(const ScriptLine& line);

class ScriptReader {
 public:
  explicit ScriptReader(std::istream& script) : m_script(script) {}

  // The next line with words; false at the end of the script.
  bool Next(ScriptLine& line);
  // The number of the last line read, blank and comment lines counted.
  int LastLineNumber() const { return m_number; }

 private:
  std::istream& m_script;
  int m_number = 0;
};

}  // namespace PendrelHost
