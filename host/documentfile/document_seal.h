// The seal of a document file: the "Checksums" stream at the file's root names every other
// stream of the file by its path ("Modules/Rhyth2 Document/Part0") with the length and CRC-32 of
// what it holds, and ends with the CRC-32 of its own bytes before it. The host seals a document
// as the last step of writing it and checks the seal before reading anything else, so that a
// file changed after it was written (a flipped byte, a stream gone, lost or added) is refused,
// naming the part, instead of being read as other data. The module's parts keep their own
// layout: the seal lies beside them.
#pragma once

#include "platform/win32/storage.h"

namespace PendrelHost {

// Writes the seal of every stream under `root` as it stands. Throws DocumentFileError.
void SealDocument(IStorage* root);

// True when `root` has a seal and every stream matches it; false when it has none (a file
// written before documents were sealed). Throws DocumentFileError naming the part, for a seal
// that is damaged, a stream it names that is missing or holds other bytes, or a stream it does
// not name.
bool CheckDocumentSeal(IStorage* root);

}  // namespace PendrelHost
