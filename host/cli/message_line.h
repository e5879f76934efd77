// The command line's messages: one line each, on standard error (or, for what a script line
// did, standard output). A message may name a file or quote bytes read from one, and names and
// files may hold any bytes: every byte that is no printable text (a control character, a line
// break, a byte that is no UTF-8) is shown as \xNN, so that a message stays one line and the
// terminal shows what it says.
#pragma once

#include <cstdio>
#include <string>

namespace PendrelHost {

// `line` and a line end, its bytes escaped as above.
void PrintLine(std::FILE* stream, const std::string& line);

}  // namespace PendrelHost
