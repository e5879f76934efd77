// Text placed in markup the command line writes (an SVG trace, an HTML page): the characters
// that markup gives meaning to written as character references, so that the text shows as
// written. A free function over plain text.
#pragma once

#include <string>

namespace PendrelHost {

// `text` (UTF-8) with &, <, > and " written as character references.
std::string EscapeMarkup(const std::string& text);

}  // namespace PendrelHost
