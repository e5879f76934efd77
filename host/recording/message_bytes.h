// Bytes read from a recording file (a field, a label, a header's line), as the readers' messages
// quote them. A message travels as a C string: a NUL byte in it would end the message where it
// stands, and a line break would split one line of message in two, so every control byte is
// shown as \xNN. Other bytes stay as they are: whoever prints the message shows those that are no
// UTF-8 as \xNN in turn. Plain functions, shared by every reader.
#pragma once

#include <string>
#include <string_view>

namespace PendrelHost {

// The bytes with each control byte (below 0x20, and 0x7F) as \xNN.
std::string BytesInMessage(std::string_view bytes);

// The same in single quotes.
std::string QuotedBytes(std::string_view bytes);

}  // namespace PendrelHost
