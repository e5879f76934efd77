// The words of the lines and options a person gives the command line: texts without the blanks
// around them, names compared as a person types them (case and blanks do not matter), and the
// UTF-16 the host's dialogs take, a file's extension as a person may type it, and numbers as the
// lines print them. Free functions over plain text; nothing is kept.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/quor_string.h"

namespace PendrelHost {

// The text without the blanks (and a line end) around it.
inline std::string Trimmed(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// "large dog", "LargeDog" and "Large Dog" are one name.
inline std::string Folded(const std::string& text) {
  std::string folded;
  for (const unsigned char c : text) {
    if (!std::isspace(c)) folded.push_back(char(std::tolower(c)));
  }
  return folded;
}

inline std::u16string Wide(const std::string& text) {
  return Quor::String::FromUtf8(text).ToStdWString();
}

// ".PDF" and ".pdf" are one extension: the extension in lower case, with its point.
inline std::string LowerExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return extension;
}

// A number as the lines print it: six significant digits.
inline std::string NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace PendrelHost
