// The attributes of a marker's use element read straight from its tag's text, as the XML reader
// would give them: a plot of a hundred thousand markers then draws them without making a tree
// node of each (dozens of allocations apiece). Only the plain form the plots write is taken;
// anything else is left to the XML reader. Reused from tag to tag by its owner.
#pragma once

#include <string>
#include <string_view>

namespace Quor {

class SvgUseTag {
 public:
  // Reads `tag` when it is `<use .../>` with the attributes xlink:href, x, y and style, each once
  // and in any order, each value quoted and free of entities and '<', and no other attribute;
  // false for any other text, which leaves the attributes unspecified.
  bool Read(std::string_view tag);

  const std::string& Href() const { return m_href; }
  const std::string& Style() const { return m_style; }
  // The coordinates as a use element's reader takes them (ParseFloatClassic, 0 when unreadable).
  float X() const { return m_x; }
  float Y() const { return m_y; }

 private:
  std::string m_href;
  std::string m_style;
  float m_x = 0.0f;
  float m_y = 0.0f;
};

}  // namespace Quor
