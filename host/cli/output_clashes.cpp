/*
 * Refuses two outputs that would land in one file, comparing each pair once, first by resolved
 * destination and then by file identity.
 */
#include "host/cli/output_clashes.h"

#include <stdexcept>
#include <system_error>

#include "host/cli/output_files.h"

namespace PendrelHost {

namespace fs = std::filesystem;

namespace {

bool OneFile(const fs::path& a, const fs::path& destinationOfA, const fs::path& b, const fs::path& destinationOfB) {
  // An empty destination is a standard stream, which takes several outputs in turn, so it clashes
  // with nothing.
  if (destinationOfA.empty() || destinationOfB.empty()) return false;
  if (destinationOfA == destinationOfB) return true;
  std::error_code missing;
  // With the error code, a missing file makes this false instead of throwing, so hard links count
  // only when both files exist.
  return fs::equivalent(a, b, missing);
}

}  // namespace

void CheckOutputsApart(const std::vector<NamedOutput>& outputs) {
  std::vector<fs::path> destinations;
  for (const NamedOutput& output : outputs) destinations.push_back(OutputDestination(output.path));
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      if (OneFile(outputs[i].path, destinations[i], outputs[j].path, destinations[j])) {
        throw std::invalid_argument(outputs[i].option + " and " + outputs[j].option +
                                    " name one file: only the one written last would be kept");
      }
    }
  }
}

}  // namespace PendrelHost
