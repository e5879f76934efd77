/*
 * Creates beat-mark draw class objects and passes their maker to SetBeatMarkDrawClassMaker while
 * this file's statics initialize.
 */
#include "views/marks/beat_mark_draw_class.h"

#include "analysis/views/beat_mark_draw_class.h"

namespace Rhyth {

// The new object is returned with one reference, which the caller owns.
ITarnClassObject* NewBeatMarkDrawClassObject() {
  auto* classObject = new BeatMarkDrawClass;
  classObject->AddRef();
  return classObject;
}

namespace {
const bool kDrawClassMakerSet = SetBeatMarkDrawClassMaker(&NewBeatMarkDrawClassObject);
}  // namespace

}  // namespace Rhyth

extern "C" {
int RhythBeatMarkDrawClassAnchor = 0;
}
