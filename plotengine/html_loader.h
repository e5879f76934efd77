// Quor::HtmlLoader: serves one HTML text held in memory (the report's page) at exactly the HTML
// prefix "http://etch-html.invalid/". Made by the browser host for each page it shows, so each
// showing reads the page afresh; lives as long as the browser holds it.
#pragma once

#include "plotengine/browser_loader_base.h"

namespace Quor {

inline constexpr char16_t kEtchHtmlPrefix[] = u"http://etch-html.invalid/";

class HtmlStringReader;

class HtmlLoader : public BrowserLoaderBase {
 public:
  explicit HtmlLoader(const String& html);
  ~HtmlLoader() override;

 protected:
  // Every request gets the loader's one reader where the last request left it: the page is read
  // once per loader.
  bool LoadResource(const String& url, String& mime, IQuorStreamReader** stream) override;

 private:
  HtmlStringReader* m_reader;  // one reference
};

}  // namespace Quor
