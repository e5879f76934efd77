// Side files: a file that replaces its target is written whole under a name of its own beside
// the target, `.<target's name>.<process>-<n>.partial`, and then moved over the target in one
// step, so that the target's name only ever holds a whole file. Every save has a side file of
// its own: two saves to one name at once (two windows, two scripts) never write into each
// other's file, and the one whose file ends up in place is the one that says it saved. A save
// that was killed leaves its side file behind; the next save or open of the target removes
// the side files of processes that have ended. Names are bytes (any but '/' and NUL). A target
// that is a symbolic link is written through it: the link is followed once, to the file it
// names, and the side file is made and moved beside that file, so the link stays a link.
#pragma once

#include <string>

namespace Quor {

// The file that writing `target` replaces: a symbolic link at `target`, or a chain of them, is
// followed to the file it names (which need not exist yet); any other target is itself. False,
// with `error` set to ELOOP, for a chain that never ends.
bool ResolveLinkedTarget(const std::string& target, std::string& resolved, int& error);

// A name for a new side file of `target` (a path), beside it, that this process has not given
// before; the caller creates it exclusively (O_EXCL) and asks again should that fail with
// EEXIST.
std::string NewSideFileName(const std::string& target);

// Whether `name` (a file name, without its folder) is a side file name of the target named
// `targetName`, and the process that made it.
bool IsSideFileOf(const std::string& name, const std::string& targetName, long& process);

// Removes the side files of `target` whose processes have ended: saves that were killed. Those
// of running processes, this one's among them, are saves under way and stay. Failures are
// ignored: a side file left is only a file too many.
void RemoveAbandonedSideFiles(const std::string& target);

// What moving a finished side file over its target came to.
enum class MoveOutcome {
  kInPlace,            // the side file is now the target
  kFailed,             // not moved (the errno says why); the side file is removed
  kReplacedMeanwhile,  // moved, but another save's file took the target's place at once
};

// Moves `side` over `target` and checks that the target is then the side file's own, as a save
// must before it says it saved. `error` is the errno of a failure.
MoveOutcome MoveSideFileIntoPlace(const std::string& side, const std::string& target, int& error);

}  // namespace Quor
