#!/usr/bin/env bash
# build.sh [TARGET...]: builds the targets named into build/ (or $DOMUSTERRA_BUILD_DIR), by
# default all of them: both programs, the tests and the benchmarks. The target `programs` is
# both programs and the files shipped beside them, all the run command needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DOMUSTERRA_BUILD_DIR:-$root/build}
# Configured once; a configured tree configures itself again when its CMake files change.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if [ "$#" -gt 0 ]; then
  cmake --build "$build" --target "$@"
else
  cmake --build "$build"
fi
