// Asks the host to show a beat of the recording: a show-comment message carrying the comment
// of the beat event at the beat's record and tick in the analysis document's host data, sent by
// the analysis document to the root of its handler tree; nothing while the document hides the
// beats' marks.
#pragma once

#include "platform/win32/types.h"

namespace Rhyth {

class Document;

void ShowBeatInHost(Document& document, LONG record, LONG tick);

}  // namespace Rhyth
