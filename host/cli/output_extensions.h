// The kinds of file the command line writes, and the name extensions that say what a file holds:
// an output whose name says it holds another kind of file (beats written as x.png, a trace as
// x.pdf) is refused before anything is written, so that no program later opens the bytes as what
// the name promised. A name whose extension says nothing of its kind (none, .dat, .out) is
// taken for any output. Pure functions.
#pragma once

#include <filesystem>
#include <string>

namespace PendrelHost {

enum class WrittenKind {
  kCsv,       // CSV text: the beats
  kText,      // text, one value a line: the RR intervals, which are a CSV column as well
  kSvg,       // an SVG picture: the trace
  kDocument,  // a saved document, whose name is the user's to choose
};

// Throws SessionError "cannot write PATH: it would hold KIND, but .EXT names ANOTHER" when the
// extension of `path` names a kind of file other than `kind`, and for a picture whose name does
// not end in its extension.
void CheckOutputExtension(const std::filesystem::path& path, WrittenKind kind);

}  // namespace PendrelHost
