#include "host/cli/script_lines.h"

#include <sstream>
#include <stdexcept>

namespace PendrelHost {

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The blanks that words are split at.
constexpr const char* kBlanks = " \t\n\v\f\r";

}  // namespace

// Blanks are those words are split at, so that a carriage return or a form feed never begins or
// ends a file's name.
std::string TextAfterWords(const std::string& line, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t word = 0; word < count && at != std::string::npos; ++word) {
    at = line.find_first_not_of(kBlanks, at);
    if (at != std::string::npos) at = line.find_first_of(kBlanks, at);
  }
  const std::size_t begin = at == std::string::npos ? at : line.find_first_not_of(kBlanks, at);
  if (begin == std::string::npos) return {};
  return line.substr(begin, line.find_last_not_of(kBlanks) - begin + 1);
}

std::string ScriptLine::After(std::size_t count) const { return TextAfterWords(text, count); }

void CheckNoNulByte(const ScriptLine& line) {
  if (line.text.find('\0') == std::string::npos) return;
  std::string quoted;
  for (const char c : TextAfterWords(line.text, 0)) quoted += c == '\0' ? std::string("\\x00") : std::string(1, c);
  throw std::invalid_argument("a line cannot hold a NUL byte: '" + quoted + "'");
}

bool ScriptReader::Next(ScriptLine& line) {
  std::string text;
  while (std::getline(m_script, text)) {
    ++m_number;
    // Editors that save UTF-8 with a byte order mark put it before the first action.
    if (m_number == 1 && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    const std::size_t comment = text.find('#');
    if (comment != std::string::npos) text.erase(comment);
    std::vector<std::string> words = Words(text);
    if (words.empty()) continue;
    line.rest = TextAfterWords(text, 1);
    line.number = m_number;
    line.text = std::move(text);
    line.words = std::move(words);
    return true;
  }
  return false;
}

}  // namespace PendrelHost
