#include "host/framework/host_text.h"

#include "platform/win32/bstr.h"
#include "platform/win32/code_pages.h"

namespace Tarn {

namespace {

// What `read` makes of the object's text, read from a copy the object makes, freed after; empty
// for null.
template <class Text, class Read>
Text ReadText(IAutoQuorString* text, Read read) {
  BSTR copy = nullptr;
  if (!text || FAILED(text->GetBSTR(&copy)) || !copy) return {};
  Text result = read(std::u16string_view(copy, SysStringLen(copy)));
  SysFreeString(copy);
  return result;
}

}  // namespace

std::u16string TextOf(IAutoQuorString* text) {
  return ReadText<std::u16string>(text,
                                  [](std::u16string_view units) { return std::u16string(units); });
}

std::string Utf8(std::u16string_view text) {
  if (text.empty()) return {};
  const int units = static_cast<int>(text.size());
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text.data(), units, result.data(), bytes, nullptr, nullptr);
  }
  return result;
}

std::string Utf8Of(IAutoQuorString* text) {
  if (!text) return {};
  IQuorStringText* faces = nullptr;
  if (SUCCEEDED(text->QueryInterface(IQuorStringText::iid, reinterpret_cast<void**>(&faces))) && faces) {
    const char* narrow = nullptr;
    DWORD length = 0;
    const bool got = SUCCEEDED(faces->GetNarrow(&narrow, &length)) && narrow;
    std::string result = got ? std::string(narrow, length) : std::string();
    faces->Release();
    if (got) return result;
  }
  // Converted from the object's copy: a text of megabytes is not copied once more.
  return ReadText<std::string>(text, Utf8);
}

}  // namespace Tarn
