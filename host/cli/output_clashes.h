// Outputs of one command that would land in one file: each output is written whole over what
// stood there, so of two such outputs only the one written last would be kept, with no word of
// the other. They are refused before anything is analysed. Two names are one file when their
// destinations are (output_files.h: links followed, "." and ".." resolved) or when both files
// exist and are one (hard links). Pure checks over the file system as it stands.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace PendrelHost {

struct NamedOutput {
  std::string option;          // as the user gave it, in messages: "--beats b.csv"
  std::filesystem::path path;  // the file written
};

// Throws std::invalid_argument "A and B name one file: only the one written last would be kept"
// for the first two of `outputs` that land in one file.
void CheckOutputsApart(const std::vector<NamedOutput>& outputs);

}  // namespace PendrelHost
