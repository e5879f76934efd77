// A document file that cannot be saved or opened: the message says which file and why, in words
// a user can act on.
#pragma once

#include <stdexcept>
#include <string>

namespace PendrelHost {

class DocumentFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Refuses a file that is no document this host can open, saying why.
[[noreturn]] inline void NotADocument(const std::string& why) {
  throw DocumentFileError("the file is not a document the host can open: " + why);
}

}  // namespace PendrelHost
