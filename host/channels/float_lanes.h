// Eight floats handled side by side in one vector register where the processor has them: the
// stages that scan every sample take them eight at a time.
#pragma once

namespace PendrelHost {

using FloatLanes = float __attribute__((vector_size(8 * sizeof(float))));

}  // namespace PendrelHost
