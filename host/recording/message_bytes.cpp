/*
 * Quotes a file's bytes for messages, writing each control byte as a backslash, x and two hex
 * digits, and every other byte as it is.
 */
#include "host/recording/message_bytes.h"

namespace PendrelHost {

std::string BytesInMessage(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      text += c;
    } else {
      // For example, a line feed (0x0A) becomes \x0a.
      text.append("\\x").append({kDigits[byte >> 4], kDigits[byte & 0xF]});
    }
  }
  return text;
}

std::string QuotedBytes(std::string_view bytes) { return "'" + BytesInMessage(bytes) + "'"; }

}  // namespace PendrelHost
