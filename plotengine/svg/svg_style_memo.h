// What each style attribute of a render did to the style it met. Applying an attribute depends
// only on its text and the style before it, and a plot's markers repeat one or two attributes
// over the same styles a hundred thousand times: the outcome of the last application of each
// text is kept, and taken again when the text meets the style it met then. Owned by the
// renderer, for one render.
#pragma once

#include <string>
#include <unordered_map>

#include "plotengine/svg/svg_style.h"

namespace Quor {

class SvgStyleMemo {
 public:
  // As ApplySvgStyle(style, text), which it calls for a text or style not met before.
  void Apply(SvgStyle& style, const std::string& text);

 private:
  struct Outcome {
    SvgStyle before;
    SvgStyle after;
  };
  std::unordered_map<std::string, Outcome> m_outcomes;
};

}  // namespace Quor
