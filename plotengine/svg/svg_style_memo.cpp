#include "plotengine/svg/svg_style_memo.h"

namespace Quor {

namespace {

// Plots use a few dozen distinct style texts; past this many, the kept outcomes start over so
// that a picture of all-different styles does not keep them all.
constexpr std::size_t kMaxKeptTexts = 256;

}  // namespace

void SvgStyleMemo::Apply(SvgStyle& style, const std::string& text) {
  const auto kept = m_outcomes.find(text);
  if (kept != m_outcomes.end() && kept->second.before == style) {
    style = kept->second.after;
    return;
  }
  SvgStyle before = style;
  ApplySvgStyle(style, text);
  if (kept != m_outcomes.end()) {
    kept->second = {std::move(before), style};
    return;
  }
  if (m_outcomes.size() >= kMaxKeptTexts) m_outcomes.clear();
  m_outcomes.emplace(text, Outcome{std::move(before), style});
}

}  // namespace Quor
