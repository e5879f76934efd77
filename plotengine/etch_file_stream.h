// Quor::EtchFileStream: a reader over one file of the plot page's pseudo-URL prefix: the page
// "local.html", an embedded script, or a script set. It is read once: from the read that
// reaches the end on, it stays at its end whatever a seek does, and IsEnd says so with 1
// (S_FALSE), where it says 0 (S_OK) before. Made for each request; lives as long as the browser
// holds it.
#pragma once

#include <string>

#include "plotengine/byte_string_reader.h"

namespace Quor {

class EtchFileStream : public ByteStringReader {
 public:
  // The file's bytes; `mime` receives its MIME type, or is left empty (with no bytes) for a
  // name whose extension has none.
  EtchFileStream(const std::string& name, std::string& mime);

  // Reads elementSize x count bytes at most; nothing once the end has been read.
  HRESULT Read(void* target, DWORD elementSize, DWORD count, DWORD* read) override;
  HRESULT IsEnd() override { return m_atEnd ? S_FALSE : S_OK; }

 private:
  bool m_atEnd = false;
};

}  // namespace Quor
