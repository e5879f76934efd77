// A hosted document written into a compound file's root storage and read back from one: the
// recording with its samples, the persistent parts of every module document, and the child
// data the modules keep with the file, under a seal that tells whether the file is as written.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/document/hosted_document.h"
#include "platform/win32/storage.h"

namespace PendrelHost {

// Writes the document into `root` and commits it; the parts keep their dirty flags (a file
// save clears them once the file is safely in place). Throws DocumentFileError.
void WriteDocument(const HostedDocument& document, IStorage* root);

// Clears the dirty flags of every persistent part and stored child data: they are saved.
void MarkSaved(const HostedDocument& document);

struct OpenedDocument {
  std::unique_ptr<HostedDocument> document;
  // What could not be read and was started new instead, one sentence each.
  std::vector<std::string> problems;
};

// Reads a document from `root`, reading nothing but the root (and, for a document of the first
// version, the recording file it names): its module documents are created through the
// registered document classes and their parts loaded (a part that its module cannot read, as
// one a newer module wrote, starts new and is named in the problems), then they are told they
// are attached. Throws DocumentFileError when the file is not a document, is of a newer format,
// does not match its seal (naming the part), or its recording cannot be had. With
// SampleHolding::kInFiles the recording's samples stay in `root`'s file and are read from it when
// asked for (see ReadRecording); the file must then stay as it is while the document lives.
OpenedDocument ReadDocument(IStorage* root, SampleHolding holding = SampleHolding::kInMemory);

}  // namespace PendrelHost
