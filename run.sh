#!/usr/bin/env bash
# Installs what is missing, builds in Release and runs the host's `pendrel` command with the
# arguments, in the folder it was called from: relative paths mean what they mean there. Without
# arguments it analyses the built-in sample, prints the measurements, and writes the report to
# out/report.html and out/report.pdf and the six plots to out/plots/ (PNG and SVG), in the
# caller's folder. What the set-up and the build print goes to standard error, so that standard
# output is pendrel's alone.
set -euo pipefail
checkout=$(cd "$(dirname "$0")" && pwd)
build="$checkout/build/release"

{
  "$checkout/scripts/ensure-packages.sh"
  "$checkout/scripts/ensure-npm-packages.sh"
  # Configured once; the build itself notices later changes of the CMake files.
  if [[ ! -f "$build/CMakeCache.txt" || ! -f "$build/build.ninja" ]]; then
    cmake -S "$checkout" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
  fi
  cmake --build "$build" --target pendrel
} >&2

if [[ $# -eq 0 ]]; then
  mkdir -p out
  set -- analyse --report out/report.html --report out/report.pdf --plots out/plots
fi
exec "$build/bin/pendrel" "$@"
