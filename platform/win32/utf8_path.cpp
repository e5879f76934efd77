/*
 * Converts file names between UTF-16 and UTF-8 so that any bytes survive the trip.
 * Utf8PathFromName splits a UTF-16 name into runs of text that the system converter turns into
 * UTF-8 strictly, and writes each escaped unit between those runs back as its raw byte.
 * NameFromUtf8Path walks the bytes with Utf8SequenceAt, writing each well-formed sequence as
 * UTF-16 and each other byte as an escaped unit. PrintableBytes uses the same decoder to render
 * bytes for messages.
 */
#include "platform/win32/utf8_path.h"

#include "platform/win32/code_pages.h"

namespace win32 {

namespace {

// Only bytes 0x80 to 0xFF are ever escaped, because an ASCII byte always decodes; byte 0xFF, for
// example, becomes U+DCFF.
constexpr char16_t kEscapedBytes = 0xDC00;  // + the byte, for bytes 0x80 to 0xFF

// Units U+DC00 to U+DC7F are not escapes, so a lone one fails the strict conversion instead.
bool IsEscapedByte(char16_t unit) { return unit >= kEscapedBytes + 0x80 && unit <= kEscapedBytes + 0xFF; }

void AppendUtf16(char32_t codePoint, std::u16string& name) {
  if (codePoint < 0x10000) {
    name.push_back(static_cast<char16_t>(codePoint));
    return;
  }
  // Worked example for U+1F600: 0x1F600 - 0x10000 = 0xF600, so the high unit is 0xD800 + 0x3D =
  // 0xD83D and the low unit is 0xDC00 + 0x200 = 0xDE00.
  codePoint -= 0x10000;
  name.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
  name.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

// The UTF-8 of `count` units of UTF-16 without escaped bytes; false for a lone surrogate.
bool AppendStrictUtf8(const char16_t* units, std::size_t count, std::string& path) {
  // An empty run, as between two adjacent escapes, adds nothing and counts as valid; passing a
  // zero length to the converter would return 0, which is read below as failure.
  if (count == 0) return true;
  const int size = static_cast<int>(count);
  // The first call only measures. WC_ERR_INVALID_CHARS makes a lone surrogate fail with 0 rather
  // than turn into a replacement character.
  const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, units, size, nullptr, 0,
                                        nullptr, nullptr);
  if (bytes <= 0) return false;
  const std::size_t at = path.size();
  path.resize(at + static_cast<std::size_t>(bytes));
  // The second call writes into the space just added after the bytes already in `path`.
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, units, size, path.data() + at, bytes, nullptr,
                      nullptr);
  return true;
}

// Keeps out the C0 controls, DEL, the C1 controls and the line and paragraph separators, so a
// message stays on one line.
bool IsPrintable(char32_t codePoint) {
  return codePoint >= 0x20 && codePoint != 0x7F && !(codePoint >= 0x80 && codePoint < 0xA0) &&
         codePoint != 0x2028 && codePoint != 0x2029;
}

}  // namespace

std::size_t Utf8SequenceAt(std::string_view bytes, char32_t& codePoint) {
  if (bytes.empty()) return 0;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  // The well-formed sequences: the second byte's range depends on the lead byte, so that no
  // code point has two encodings and none is a surrogate or lies past U+10FFFF.
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  char32_t value = 0;
  // 0xC0 and 0xC1 could only start overlong ASCII, 0xF5 and above would pass U+10FFFF, and 0x80 to
  // 0xBF are continuation bytes; all of them fall to the final else and return 0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F;
    // 0xE0 needs 0xA0 or more to keep out overlong forms; 0xED stops at 0x9F to keep out the
    // surrogates U+D800 to U+DFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07;
    // 0xF0 needs 0x90 or more to keep out overlong forms; 0xF4 stops at 0x8F to cap the result at
    // U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A truncated sequence is ill-formed. The caller then escapes only its lead byte and tries the
  // remaining bytes on their own.
  if (bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
    // Worked example for E2 82 AC: value starts at 2, becomes 0x82, then 0x20AC.
    value = (value << 6) | (next & 0x3F);
  }
  codePoint = value;
  return length;
}

bool Utf8PathFromName(LPCWSTR name, std::string& path) {
  path.clear();
  if (!name) return false;
  // Runs of text between escaped bytes; a surrogate pair is text, whatever its low half.
  const char16_t* run = name;
  for (const char16_t* unit = name;; ++unit) {
    // A surrogate pair is skipped whole even when its low half lies in the escape range, so it
    // stays text.
    if (*unit >= 0xD800 && *unit <= 0xDBFF && unit[1] >= 0xDC00 && unit[1] <= 0xDFFF) {
      ++unit;
      continue;
    }
    if (*unit != 0 && !IsEscapedByte(*unit)) continue;
    // Any invalid run clears `path`, so a failure never leaves partial output.
    if (!AppendStrictUtf8(run, static_cast<std::size_t>(unit - run), path)) {
      path.clear();
      return false;
    }
    if (*unit == 0) return true;
    // U+DCE9 becomes the byte 0xE9.
    path.push_back(static_cast<char>(*unit - kEscapedBytes));
    run = unit + 1;
  }
}

std::u16string NameFromUtf8Path(const std::string& path) {
  std::u16string name;
  // Each byte yields at most one unit (a four-byte sequence yields two), so the name never grows
  // past this reservation.
  name.reserve(path.size());
  for (std::string_view rest = path; !rest.empty();) {
    char32_t codePoint = 0;
    const std::size_t length = Utf8SequenceAt(rest, codePoint);
    // Only the first byte of an ill-formed sequence is escaped. For example, C3 28 becomes U+DCC3
    // followed by '('.
    if (length == 0) {
      name.push_back(static_cast<char16_t>(kEscapedBytes + static_cast<unsigned char>(rest[0])));
      rest.remove_prefix(1);
      continue;
    }
    AppendUtf16(codePoint, name);
    rest.remove_prefix(length);
  }
  return name;
}

std::string PrintableBytes(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size());
  for (std::string_view rest = bytes; !rest.empty();) {
    char32_t codePoint = 0;
    std::size_t length = Utf8SequenceAt(rest, codePoint);
    if (length > 0 && IsPrintable(codePoint)) {
      text.append(rest.substr(0, length));
    } else {
      // An ill-formed byte is escaped alone, while an unprintable well-formed sequence has every
      // byte escaped; U+0085, for example, becomes "\xc2\x85".
      length = length > 0 ? length : 1;
      for (const char byte : rest.substr(0, length)) {
        const auto value = static_cast<unsigned char>(byte);
        text.append("\\x").push_back(kDigits[value >> 4]);
        text.push_back(kDigits[value & 0xF]);
      }
    }
    rest.remove_prefix(length);
  }
  return text;
}

}  // namespace win32
