/*
 * Converts between the page's JSON form of script values and the native values of script_value.h,
 * each value being a one-key object whose key names its kind. DecodeScriptArguments turns a call's
 * argument list into ScriptValue objects, and EncodeScriptValue turns any IQuorV8Variant result
 * back into that form. Numbers JSON cannot hold travel under names, and a number array result as
 * the base64 of its doubles. UTF-8 is widened through an ASCII fast path ahead of the code page
 * decoder.
 */
#include "host/browser/script_value_json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "host/browser/base64.h"
#include "host/browser/script_value.h"
#include "host/framework/host_text.h"
#include "platform/win32/code_pages.h"

namespace PendrelBrowser {

using nlohmann::json;

namespace {

// How many bytes `text` begins with below 0x80, eight at a time.
std::size_t AsciiPrefix(const std::string& text) {
  // One high bit in each of eight bytes; a block of ASCII has none set.
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t at = 0;
  for (std::uint64_t eight; at + 8 <= text.size(); at += 8) {
    std::memcpy(&eight, text.data() + at, 8);
    if (eight & kHighBits) break;
  }
  while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  return at;
}

// The UTF-16 units of UTF-8 `text`, written by `fill(units)` into the buffer of that many it
// gives. A call's text (a plot's SVG of megabytes) is ASCII nearly throughout: its ASCII start is
// widened as it is, and only the rest, from the first other byte on, goes through the code page
// decoder. That start ends on a character's boundary, so the halves decode as the whole would.
template <class Fill>
void WidenUtf8(const std::string& text, Fill fill) {
  const std::size_t ascii = AsciiPrefix(text);
  const int restBytes = int(text.size() - ascii);
  const char* rest = text.data() + ascii;
  // The first call, with no buffer, only counts the UTF-16 units of the rest; the second writes
  // them after the widened ASCII start.
  const int restUnits = restBytes ? MultiByteToWideChar(CP_UTF8, 0, rest, restBytes, nullptr, 0) : 0;
  char16_t* out = fill(ascii + std::size_t(restUnits));
  // Bytes below 0x80 have the same value as UTF-16 units, so a plain copy widens them.
  std::copy(text.data(), rest, out);
  if (restBytes) MultiByteToWideChar(CP_UTF8, 0, rest, restBytes, out + ascii, restUnits);
}

}  // namespace

std::u16string Utf16FromUtf8(const std::string& text) {
  std::u16string out;
  WidenUtf8(text, [&](std::size_t units) {
    out.resize(units);
    return out.data();
  });
  return out;
}

std::string Utf8FromUtf16(const std::u16string& text) { return Tarn::Utf8(text); }

// An empty text returns a string with no buffer prepared; otherwise the buffer is filled first and
// its length set after.
Quor::String StringFromUtf8(const std::string& text) {
  Quor::String out;
  if (text.empty()) return out;
  std::size_t length = 0;
  WidenUtf8(text, [&](std::size_t units) {
    length = units;
    return out.PrepareBuffer(DWORD(units));
  });
  out.SetLength(DWORD(length));
  return out;
}

// NaN and the infinities have no JSON form, so they go by name, and -0 does too, as in the page's
// own encoding.
json EncodeNumber(double number) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  if (number == 0 && std::signbit(number)) return "-0";
  return number;
}

bool DecodeNumber(const json& encoded, double* number) {
  if (encoded.is_number()) {
    *number = encoded.get<double>();
    return true;
  }
  if (!encoded.is_string()) return false;
  const std::string& name = encoded.get_ref<const std::string&>();
  if (name == "NaN") *number = std::nan("");
  else if (name == "Infinity") *number = HUGE_VAL;
  else if (name == "-Infinity") *number = -HUGE_VAL;
  else if (name == "-0") *number = -0.0;
  else return false;
  return true;
}

namespace {

IQuorV8Variant* NewValue(ScriptContent content) {
  IQuorV8Variant* value = new ScriptValue(std::move(content));
  value->AddRef();
  return value;
}

// The value must have exactly one key. "z" leaves *content as the caller had it, and a known key
// whose body is of the wrong kind falls through to failure.
bool DecodeContent(const json& encoded, ScriptContent* content) {
  if (!encoded.is_object() || encoded.size() != 1) return false;
  const auto only = encoded.begin();
  const std::string& kind = only.key();
  const json& body = only.value();
  if (kind == "z") return true;
  if (kind == "d") {
    double number;
    if (!DecodeNumber(body, &number)) return false;
    *content = number;
    return true;
  }
  if (kind == "b" && body.is_boolean()) {
    *content = body.get<bool>();
    return true;
  }
  if (kind == "s" && body.is_string()) {
    *content = StringFromUtf8(body.get_ref<const std::string&>());
    return true;
  }
  if (kind == "a" && body.is_array()) {
    std::vector<double> numbers(body.size());
    for (size_t i = 0; i < body.size(); ++i) {
      if (!DecodeNumber(body[i], &numbers[i])) return false;
    }
    *content = std::move(numbers);
    return true;
  }
  // The bytes are the doubles in machine byte order; a trailing part shorter than eight bytes is
  // dropped, so 20 bytes give 2 numbers.
  if (kind == "f" && body.is_string()) {
    const std::string bytes = Base64Decode(body.get_ref<const std::string&>());
    std::vector<double> numbers(bytes.size() / sizeof(double));
    if (!numbers.empty()) std::memcpy(numbers.data(), bytes.data(), numbers.size() * sizeof(double));
    *content = std::move(numbers);
    return true;
  }
  if (kind == "t" && body.is_array()) {
    std::vector<std::u16string> texts;
    for (const json& text : body) {
      if (!text.is_string()) return false;
      texts.push_back(Utf16FromUtf8(text.get_ref<const std::string&>()));
    }
    *content = std::move(texts);
    return true;
  }
  if (kind == "o" && body.is_object()) {
    StringMap map;
    for (const auto& [key, text] : body.items()) {
      if (!text.is_string()) return false;
      map[Utf16FromUtf8(key)] = Utf16FromUtf8(text.get_ref<const std::string&>());
    }
    *content = std::move(map);
    return true;
  }
  return false;
}

json EncodeTexts(IEnumIAutoQuorString* strings) {
  json texts = json::array();
  for (const std::u16string& text : DrainStrings(strings)) texts.push_back(Utf8FromUtf16(text));
  return texts;
}

}  // namespace

// An object with a "u" key is undefined and comes back as null with no problem set, like a missing
// argument; a value that cannot be decoded also gives null but sets *problem, so callers tell the
// two apart by it.
IQuorV8Variant* DecodeScriptValue(const json& encoded, std::string* problem) {
  if (encoded.is_object() && encoded.contains("u")) return nullptr;
  ScriptContent content;
  if (!DecodeContent(encoded, &content)) {
    if (problem) *problem = "a value of a kind that cannot cross to native code";
    return nullptr;
  }
  return NewValue(std::move(content));
}

// On failure the entries already pushed stay in *values for the caller to release, the failing one
// as null: [{"d": 1}, {"x": 2}] leaves one value and a null and reports argument 2.
bool DecodeScriptArguments(const json& encoded, std::vector<IQuorV8Variant*>* values,
                           std::string* problem) {
  if (!encoded.is_array()) {
    if (problem) *problem = "no argument list";
    return false;
  }
  for (size_t i = 0; i < encoded.size(); ++i) {
    std::string valueProblem;
    values->push_back(DecodeScriptValue(encoded[i], &valueProblem));
    if (!valueProblem.empty()) {
      if (problem) *problem = "argument " + std::to_string(i + 1) + " is " + valueProblem;
      return false;
    }
  }
  return true;
}

json EncodeScriptValue(IQuorV8Variant* value) {
  int type = kV8Empty;
  // A null value or one whose type cannot be read goes out as {"z": 1}, which the page decodes as
  // undefined; so does a getter that fails, through the break, and any type not listed.
  if (!value || FAILED(value->GetType(&type))) return {{"z", 1}};
  switch (type) {
    case kV8String: {
      IAutoQuorString* text = nullptr;
      if (FAILED(value->GetString(&text))) break;
      const std::u16string units = Tarn::TextOf(text);
      if (text) text->Release();
      return {{"s", Utf8FromUtf16(units)}};
    }
    case kV8Double: {
      double number = 0;
      if (FAILED(value->GetDouble(&number))) break;
      return {{"d", EncodeNumber(number)}};
    }
    case kV8Int: {
      int number = 0;
      if (FAILED(value->GetInt(&number))) break;
      // An int goes as a plain JSON number, since it cannot be NaN, an infinity or -0.
      return {{"d", number}};
    }
    case kV8Bool: {
      VARIANT_BOOL flag = VARIANT_FALSE;
      if (FAILED(value->GetBool(&flag))) break;
      return {{"b", flag != VARIANT_FALSE}};
    }
    case kV8DoubleArray: {
      const double* data = nullptr;
      ULONG count = 0;
      if (FAILED(value->GetDoubleArray(&data, &count))) break;
      // As the doubles' own bytes: a day's tachogram is read in the page without parsing
      // 100,000 numbers, and NaN and -0 need no names.
      const std::string bytes =
          data ? std::string(reinterpret_cast<const char*>(data), size_t(count) * sizeof(double)) : "";
      // The bytes are taken only when data is non-null, so an empty array gives an empty base64
      // text.
      return {{"f", Base64Encode(bytes)}};
    }
    case kV8StringArray: {
      IEnumIAutoQuorString* strings = nullptr;
      if (FAILED(value->GetStringArray(&strings))) break;
      json texts = EncodeTexts(strings);
      if (strings) strings->Release();
      return {{"t", std::move(texts)}};
    }
    case kV8Object: {
      IEnumIAutoQuorString* keys = nullptr;
      IEnumIAutoQuorString* values = nullptr;
      if (FAILED(value->GetObject(&keys, &values))) break;
      const std::vector<std::u16string> keyTexts = DrainStrings(keys);
      const std::vector<std::u16string> valueTexts = DrainStrings(values);
      if (keys) keys->Release();
      if (values) values->Release();
      json object = json::object();
      // Keys and values are paired by position; entries past the shorter list are dropped, and
      // keys equal in UTF-8 keep the last value.
      for (size_t i = 0; i < keyTexts.size() && i < valueTexts.size(); ++i) {
        object[Utf8FromUtf16(keyTexts[i])] = Utf8FromUtf16(valueTexts[i]);
      }
      return {{"o", std::move(object)}};
    }
    default:
      break;
  }
  return {{"z", 1}};
}

}  // namespace PendrelBrowser
