/*
 * Reads a marker's `<use .../>` tag in one pass over its text. Each name="value" pair is cut from
 * the front of the remaining text, matched against the four known names and stored. Any other
 * shape, a repeated or unknown attribute, or a value holding '&' or '<' makes the read return
 * false, so the tag is left to the XML reader.
 */
#include "plotengine/svg/svg_use_tag.h"

#include "plotengine/svg/svg_style.h"

namespace Quor {

namespace {

bool IsTagSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool SvgUseTag::Read(std::string_view tag) {
  constexpr std::string_view kStart = "<use";
  constexpr std::string_view kEnd = "/>";
  // The shortest tag accepted is "<use", one space and "/>", seven characters. The space test
  // keeps a name such as "<user" from matching.
  if (tag.size() < kStart.size() + 1 + kEnd.size() || tag.substr(0, kStart.size()) != kStart ||
      !IsTagSpace(tag[kStart.size()]) || tag.substr(tag.size() - kEnd.size()) != kEnd) {
    return false;
  }
  std::string_view rest = tag.substr(kStart.size(), tag.size() - kStart.size() - kEnd.size());
  bool href = false, x = false, y = false, style = false;
  for (;;) {
    std::size_t at = 0;
    while (at < rest.size() && IsTagSpace(rest[at])) ++at;
    if (at == rest.size()) break;
    // Each attribute stands apart from the one before.
    if (at == 0 && (href || x || y || style)) return false;
    const std::size_t equals = rest.find('=', at);
    if (equals == std::string_view::npos || equals + 1 >= rest.size()) return false;
    const std::string_view name = rest.substr(at, equals - at);
    const char quote = rest[equals + 1];
    if (quote != '"' && quote != '\'') return false;
    const std::size_t close = rest.find(quote, equals + 2);
    if (close == std::string_view::npos) return false;
    const std::string_view value = rest.substr(equals + 2, close - equals - 2);
    // Without '&', no value holds an entity the XML reader would decode, so the raw text stored
    // here equals what that reader would give.
    if (value.find_first_of("&<") != std::string_view::npos) return false;
    rest = rest.substr(close + 1);
    bool* seen = name == "xlink:href" ? &href
                 : name == "x"        ? &x
                 : name == "y"        ? &y
                 : name == "style"    ? &style
                                      : nullptr;
    if (!seen || *seen) return false;
    *seen = true;
    if (seen == &href) m_href.assign(value);
    if (seen == &style) m_style.assign(value);
    if (seen == &x) m_x = ParseFloatClassic(value, 0.0f);
    if (seen == &y) m_y = ParseFloatClassic(value, 0.0f);
  }
  return href && x && y && style;
}

}  // namespace Quor
