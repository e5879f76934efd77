#include "host/cli/script_lines.h"

#include <sstream>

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

// What follows the first word, without the blanks around it: the blanks words are split at,
// so that a carriage return or a form feed never begins or ends a file's name.
std::string Rest(const std::string& line, const std::string& first) {
  std::string rest = line.substr(line.find(first) + first.size());
  const auto begin = rest.find_first_not_of(kBlanks);
  if (begin == std::string::npos) return {};
  return rest.substr(begin, rest.find_last_not_of(kBlanks) - begin + 1);
}

}  // namespace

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
    line.rest = Rest(text, words[0]);
    line.number = m_number;
    line.text = std::move(text);
    line.words = std::move(words);
    return true;
  }
  return false;
}

}  // namespace PendrelHost
