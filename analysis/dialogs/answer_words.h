// The words of a dialog answered with lines of text ("NAME=VALUE") instead of clicks: names
// compared as a person types them (case and blanks do not matter) and values with the blanks
// around them dropped. Free functions over plain text; nothing is kept.
#pragma once

#include <string>
#include <utility>

namespace Rhyth {

// "large dog", "LargeDog" and "Large Dog" fold to one name.
std::string FoldedName(const std::string& text);
// The text without the blanks (and a line end) around it.
std::string TrimmedText(const std::string& text);

// The two halves of a "LOW-HIGH" pair, the smaller number first: a pair typed the other way
// round ("0.3-0.04") means the same range, as the dialog reads its limit pairs. Halves that
// are not both numbers stay as they are, for the field to refuse.
std::pair<std::string, std::string> LowFirst(std::pair<std::string, std::string> halves);

}  // namespace Rhyth
