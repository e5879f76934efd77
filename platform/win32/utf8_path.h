// File names cross into POSIX as UTF-8 paths. A POSIX name is any bytes, and UTF-16 cannot
// hold bytes that are no UTF-8: each byte of an ill-formed sequence crosses as the lone low
// surrogate U+DC00 + byte (U+DC80 to U+DCFF), which no text holds, and back as that byte, so a
// name read from the file system names the same file after a trip through UTF-16.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/win32/types.h"

namespace win32 {

// False for a null name or one that is not valid UTF-16 (a lone surrogate other than an
// escaped byte).
bool Utf8PathFromName(LPCWSTR name, std::string& path);
std::u16string NameFromUtf8Path(const std::string& path);

// The length of the well-formed UTF-8 sequence at the start of `bytes` and its code point;
// 0 when it is ill-formed (or `bytes` is empty).
std::size_t Utf8SequenceAt(std::string_view bytes, char32_t& codePoint);

// Bytes (a file's name, or bytes read from a file) as text for a message: well-formed UTF-8 of
// printable characters as it is, every other byte as \xNN (control characters, line breaks,
// bytes that are no UTF-8).
std::string PrintableBytes(std::string_view bytes);

}  // namespace win32
