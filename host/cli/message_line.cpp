/*
 * Escapes the line's bytes first, then appends the line end, so the line end itself is never
 * escaped.
 */
#include "host/cli/message_line.h"

#include "platform/win32/utf8_path.h"

namespace PendrelHost {

void PrintLine(std::FILE* stream, const std::string& line) {
  const std::string printable = win32::PrintableBytes(line) + "\n";
  std::fputs(printable.c_str(), stream);
}

}  // namespace PendrelHost
