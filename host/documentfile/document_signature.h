// What a file's first bytes say it is: a saved document (a compound file, whose header opens
// with its title in UTF-16, its version, its header's size and its cluster size), a damaged one,
// or another file (a recording). A document whose signature was damaged (a byte flipped, its
// start overwritten) still shows it: most of its title, or its header's fixed words, are a
// document's, which no recording's first bytes are. Reading a signature changes nothing.
#pragma once

#include <filesystem>

namespace PendrelHost {

enum class DocumentSignature {
  kNone,     // not a document: read it as a recording
  kIntact,
  kDamaged,  // a document whose signature is not as it was saved
};

DocumentSignature ReadDocumentSignature(const std::filesystem::path& path);

}  // namespace PendrelHost
