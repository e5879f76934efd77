// Document files: a data document with its module documents saved to one file and opened again.
// A save writes the whole file in a side file of its own beside the old one and then puts it in
// the old one's place in one step (core/side_files.h), so that a save that fails half-way leaves
// the earlier file as it was, and of two saves to one name at once the one that says it saved
// is the one in place; a target that is a symbolic link is saved through it, to the file it
// names, and stays a link. Opening reads the file and writes nothing to it; both remove the side
// files that killed saves of the document left, beside the file a link names where saves
// through it made them.
#pragma once

#include <filesystem>

#include "host/documentfile/document_storage.h"

namespace PendrelHost {

// Throws DocumentFileError naming the file and the reason; the earlier file stays.
void SaveDocumentFile(const HostedDocument& document, const std::filesystem::path& path);

// Throws DocumentFileError naming the file and the reason for a file that is not a document,
// is damaged beyond its parts, or is of a newer format. The recording's samples are left in the
// file, which stays open while the document holds them; a save over it puts a new file in its
// place, leaving the open one as it was.
OpenedDocument OpenDocumentFile(const std::filesystem::path& path);

}  // namespace PendrelHost
