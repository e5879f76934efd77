/*
 * Presents a float sample cursor as the module's IEnumFloatEx. Next reads samples into the
 * caller's array, Skip moves the cursor, GetPosition reports the cursor's index, and Clone makes a
 * second enumerator over the same document. Short reads and short skips answer S_FALSE rather than
 * failing, and they pass back the count actually done.
 */
#include "host/document/float_enumerator.h"

#include <span>
#include <string>

#include "host/framework/call_log.h"
#include "host/framework/guarded_call.h"

namespace PendrelHost {

namespace {
constexpr const char* kFloatEnumeratorService = "FloatEnumerator";
}

HRESULT FloatEnumerator::Clone(IEnumFloatEx** copy) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kFloatEnumeratorService, "Clone");
    if (!copy) return E_POINTER;
    *copy = nullptr;
    *copy = new FloatEnumerator(m_cursor->Clone(), m_document);
    return S_OK;
  });
}

HRESULT FloatEnumerator::Skip(int n, int* skipped) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kFloatEnumeratorService, "Skip", "n=" + std::to_string(n));
    // If the cursor moves fewer than n, say 4 of 10, skipped receives 4 and the answer is S_FALSE.
    const int64_t moved = m_cursor->Skip(n);
    if (skipped) *skipped = static_cast<int>(moved);
    return moved == n ? S_OK : S_FALSE;
  });
}

HRESULT FloatEnumerator::GetPosition(DWORD* position) {
  Tarn::RecordCall(kFloatEnumeratorService, "GetPosition");
  if (!position) return E_POINTER;
  *position = static_cast<DWORD>(m_cursor->Position());
  return S_OK;
}

HRESULT FloatEnumerator::GetReservedWord(DWORD* word) {
  Tarn::RecordCall(kFloatEnumeratorService, "GetReservedWord");
  if (word) *word = 0;
  return E_NOTIMPL;
}

HRESULT FloatEnumerator::Reserved5() {
  Tarn::RecordCall(kFloatEnumeratorService, "Reserved5");
  return E_NOTIMPL;
}

HRESULT FloatEnumerator::Next(int n, float* values, int* fetched) {
  return Tarn::Guarded([&] {
    Tarn::RecordCall(kFloatEnumeratorService, "Next", "n=" + std::to_string(n));
    if (fetched) *fetched = 0;
    if (n < 0) return E_INVALIDARG;
    // With n of zero, values may be null.
    if (n > 0 && !values) return E_POINTER;
    // A span of n floats over the caller's array; a short read is answered as S_FALSE.
    const std::size_t read = m_cursor->Read(std::span<float>(values, static_cast<std::size_t>(n)));
    if (fetched) *fetched = static_cast<int>(read);
    return read == static_cast<std::size_t>(n) ? S_OK : S_FALSE;
  });
}

HRESULT FloatEnumerator::GetDocument(IUnknown** document) {
  Tarn::RecordCall(kFloatEnumeratorService, "GetDocument");
  return m_document.GetDocument(document);
}

}  // namespace PendrelHost
