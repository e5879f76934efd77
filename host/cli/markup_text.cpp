/*
 * Replaces the four markup characters with character references byte by byte; every other byte,
 * UTF-8 included, passes unchanged.
 */
#include "host/cli/markup_text.h"

namespace PendrelHost {

std::string EscapeMarkup(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace PendrelHost
