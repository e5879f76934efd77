/*
 * Builds all of one pseudo-URL file's bytes when the stream is made (the generated local page, an
 * assembled script set, or a single embedded script) and hands them to ByteStringReader. Read then
 * marks the stream finished as soon as its position reaches the end of the data.
 */
#include "plotengine/etch_file_stream.h"

#include "plotengine/local_page.h"
#include "plotengine/scripts/embedded_scripts.h"
#include "plotengine/scripts/script_sets.h"

namespace Quor {
namespace {

// For "local.html", `mime` is set only when the page came out non-empty. A name with no known MIME
// type yields no bytes.
std::string FileBytes(const std::string& name, std::string& mime) {
  std::string data;
  if (name == "local.html") {
    data = BuildLocalPage();
    if (!data.empty()) mime = "text/html";
    return data;
  }
  if (!GetMimeTypeForName(name, mime)) return data;
  unsigned flags = 0;
  if (ParseScriptSetName(name, flags)) {
    AssembleScriptSet(flags, data);
  } else {
    AppendEmbeddedScript(name, data);
  }
  return data;
}

}  // namespace

EtchFileStream::EtchFileStream(const std::string& name, std::string& mime)
    : ByteStringReader(FileBytes(name, mime), E_INVALIDARG) {}

HRESULT EtchFileStream::Read(void* target, DWORD elementSize, DWORD count, DWORD* read) {
  if (!target || !read) return E_INVALIDARG;
  // Once the end has been read, reads return nothing even after a Seek back.
  if (m_atEnd) {
    *read = 0;
    return S_OK;
  }
  *read = CopyOut(target, static_cast<unsigned long long>(elementSize) * count);
  DWORD position = 0;
  GetPosition(&position);
  // With empty data, the first read copies 0 bytes and already sets the end.
  m_atEnd = position >= Data().size();
  return S_OK;
}

}  // namespace Quor
