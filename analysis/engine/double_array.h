// The engine's series, histogram counts and periodogram: growable arrays of doubles whose new
// elements are 0, keeping their capacity when emptied.
#pragma once

#include <algorithm>

#include "core/array_ctor.h"

namespace Rhyth {

using DoubleArray = CArrayCtorInit<double, 64, 1>;

// `to` holds the values of `from`.
inline void CopyValues(DoubleArray& to, const DoubleArray& from) {
  to.RemoveAll();
  to.SetSize(from.GetCount());
  std::copy(from.begin(), from.end(), to.begin());
}

}  // namespace Rhyth
