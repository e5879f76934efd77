/*
 * Serves one in-memory HTML page at exactly the prefix URL, through a single reader that the
 * loader holds a reference to for its whole life.
 */
#include "plotengine/html_loader.h"

#include "plotengine/html_string_reader.h"

namespace Quor {

HtmlLoader::HtmlLoader(const String& html)
    : BrowserLoaderBase(kEtchHtmlPrefix), m_reader(new HtmlStringReader(html)) {
  m_reader->AddRef();
}

HtmlLoader::~HtmlLoader() { m_reader->Release(); }

bool HtmlLoader::LoadResource(const String& url, String& mime, IQuorStreamReader** stream) {
  if (url != Prefix()) return false;
  *stream = m_reader;
  (*stream)->AddRef();
  mime = u"text/html";
  return true;
}

}  // namespace Quor
