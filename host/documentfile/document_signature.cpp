/*
 * Classifies a file by its first bytes without opening it as storage. It reads up to the end of
 * the compound-file header's cluster-size word, counts how many UTF-16 units of the title (with
 * its NUL) match, and checks the header's three fixed words. A full title match is intact, a
 * partial resemblance is damaged, and anything else, including a file too short to hold the title,
 * is no document.
 */
#include "host/documentfile/document_signature.h"

#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "core/storage/compound_file_format.h"

namespace PendrelHost {

namespace {

namespace Format = QuorCompoundFile;

constexpr std::size_t kSignatureBytes = offsetof(Format::Header, log2ClusterSize) + sizeof(DWORD);

DWORD WordAt(const std::string& bytes, std::size_t offset) {
  DWORD word = 0;
  std::memcpy(&word, bytes.data() + offset, sizeof word);
  return word;
}

// How many units of the title stand where a document's title does.
std::size_t TitleUnitsInPlace(const std::string& bytes) {
  const std::u16string_view title = Format::kTitle;
  std::size_t same = 0;
  for (std::size_t i = 0; i <= title.size(); ++i) {  // with its closing NUL
    // Each unit is built little-endian from a byte pair, so the result does not depend on the
    // buffer's alignment.
    const char16_t unit = char16_t(static_cast<unsigned char>(bytes[2 * i]) |
                                   static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    if (unit == (i < title.size() ? title[i] : u'\0')) ++same;
  }
  return same;
}

bool FixedWordsInPlace(const std::string& bytes) {
  return WordAt(bytes, offsetof(Format::Header, version)) == Format::kVersion &&
         WordAt(bytes, offsetof(Format::Header, headerSize)) == Format::kHeaderSize &&
         WordAt(bytes, offsetof(Format::Header, log2ClusterSize)) == Format::kLog2ClusterSize;
}

}  // namespace

DocumentSignature ReadDocumentSignature(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(kSignatureBytes, '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(std::size_t(in.gcount()));
  const std::size_t titleUnits = std::u16string_view(Format::kTitle).size() + 1;
  if (bytes.size() < 2 * titleUnits) return DocumentSignature::kNone;
  const std::size_t same = TitleUnitsInPlace(bytes);
  if (same == titleUnits) return DocumentSignature::kIntact;
  const bool fixedWords = bytes.size() == kSignatureBytes && FixedWordsInPlace(bytes);
  // Half the title's units or more, or all three fixed words, count as damaged. With a title of
  // eight units plus its NUL (nine), five matches give 10 >= 9, while four give 8 < 9.
  return same * 2 >= titleUnits || fixedWords ? DocumentSignature::kDamaged
                                              : DocumentSignature::kNone;
}

}  // namespace PendrelHost
