/*
 * Makes the enumerators the view bases hand their plots. Each shares the document's view-data
 * state and leaves here with the one reference the caller takes over.
 */
#include "views/data/view_enumerators.h"

namespace Rhyth {

namespace {

template <class Enum>
IEnumFloatEx* Created(Enum* created) {
  // The enumerators count references from 0, so this AddRef is the caller's reference.
  created->AddRef();
  return created;
}

}  // namespace

IEnumFloatEx* CreateSeriesEnum(const DoubleArray* data, const AxisData& axis,
                               const ViewDataStatePtr& state) {
  return Created(new SeriesEnum(axis.id, data, axis.unit, axis.scale, state));
}

ScatterEnums CreateScatterEnums(const PlotPointArray* data, const AxisData& x, const AxisData& y,
                                const ViewDataStatePtr& state) {
  return {Created(new ScatterXEnum(x.id, data, x.unit, x.scale, state)),
          Created(new ScatterYEnum(y.id, data, y.unit, y.scale, state))};
}

IEnumFloatEx* CreateMarkEnum(const PlotPointArray* data, const Quor::String& id,
                             const ViewDataStatePtr& state) {
  return Created(new ScatterMarkEnum(id, data, nullptr, 1.0, state));
}

}  // namespace Rhyth
