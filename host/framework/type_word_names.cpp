// The id registry's names of type words: the class names of the registered class objects, or
// numbers.
#include <charconv>
#include <string>

#include "core/quor_string.h"
#include "host/framework/call_arguments.h"
#include "host/framework/call_log.h"
#include "host/framework/framework_object.h"
#include "host/framework/guarded_call.h"
#include "host/framework/host_text.h"
#include "host/framework/name_folding.h"

namespace Tarn {

namespace {

constexpr const char* kTypeWordNamesService = "IdRegistry";

// A type word written as a number: decimal, or hexadecimal after "0x".
bool ReadNumber(const std::u16string& text, DWORD* value) {
  std::string narrow;
  for (char16_t c : text) {
    // Any non-ASCII character means the text is not a number.
    if (c > 0x7F) return false;
    narrow.push_back(char(c));
  }
  int base = 10;
  std::size_t start = 0;
  // "0x1F" reads in base 16 from index 2, giving 31. "0x" alone is too short for the prefix, so it
  // is read as decimal and fails at the 'x'.
  if (narrow.size() > 2 && narrow[0] == '0' && (narrow[1] == 'x' || narrow[1] == 'X')) {
    base = 16;
    start = 2;
  }
  const char* first = narrow.data() + start;
  const char* last = narrow.data() + narrow.size();
  DWORD parsed = 0;
  const auto result = std::from_chars(first, last, parsed, base);
  // Empty digits, a value above a DWORD, a sign or trailing text ("12a", "-1") all fail, and
  // *value is left untouched.
  if (first == last || result.ec != std::errc() || result.ptr != last) return false;
  *value = parsed;
  return true;
}

std::u16string ClassName(ITarnClassObject* classObject) {
  IQuorString* name = nullptr;
  // A class whose name cannot be read gets an empty name.
  if (FAILED(classObject->GetClassName(&name))) return {};
  // Releases the reference GetClassName returned once its text has been copied.
  HeldReference<IQuorString> held(name);
  return TextOf(name);
}

}  // namespace

HRESULT GuidIdRegistry::GetTypeWordOfName(IQuorString* name, DWORD* type) {
  return Guarded([&] {
    RecordCall(kTypeWordNamesService, "GetTypeWordOfName", "name=" + QuotedText(name));
    if (!type) return E_POINTER;
    *type = 0;
    const std::u16string wanted = TextOf(name);
    for (const auto& classObject : FrameworkObject::Instance().ClassObjects()) {
      // Names are compared folded, and the first matching class in the framework's order answers
      // with its own GetTypeId result.
      if (FoldedName(ClassName(classObject.get())) != FoldedName(wanted)) continue;
      return classObject->GetTypeId(type);
    }
    // When no class has the name, the text is tried as a number; if it is neither, S_FALSE is
    // returned with *type left at 0.
    return ReadNumber(wanted, type) ? S_OK : S_FALSE;
  });
}

HRESULT GuidIdRegistry::GetNameOfTypeWord(DWORD type, IQuorString** name) {
  return Guarded([&] {
    RecordCall(kTypeWordNamesService, "GetNameOfTypeWord", "type=" + HexWord(type));
    if (!name) return E_POINTER;
    *name = nullptr;
    for (const auto& classObject : FrameworkObject::Instance().ClassObjects()) {
      DWORD classType = 0;
      // Classes whose type id cannot be read are skipped.
      if (FAILED(classObject->GetTypeId(&classType)) || classType != type) continue;
      // The first class with this type answers. If none has it, S_FALSE is returned with *name
      // left null.
      return classObject->GetClassName(name);
    }
    return S_FALSE;
  });
}

}  // namespace Tarn
