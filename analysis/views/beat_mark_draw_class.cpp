#include "analysis/views/beat_mark_draw_class.h"

namespace Rhyth {

namespace {

// Constant-initialised: a maker set by static construction in another unit is never lost.
BeatMarkDrawClassMaker g_beatMarkDrawClassMaker = nullptr;

}  // namespace

bool SetBeatMarkDrawClassMaker(BeatMarkDrawClassMaker make) {
  g_beatMarkDrawClassMaker = make;
  return true;
}

ITarnClassObject* NewBeatMarkDrawClass() {
  return g_beatMarkDrawClassMaker ? g_beatMarkDrawClassMaker() : nullptr;
}

}  // namespace Rhyth
