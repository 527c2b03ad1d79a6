#!/usr/bin/env bash
# Configures and builds into the given directory; extra arguments go to cmake (and configure
# an existing build directory again). VX_JOBS limits the parallel compile jobs (default: one a core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$root/$dir/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$root/$dir" "${generator[@]}" "$@" >/dev/null
elif [ $# -gt 0 ]; then
  cmake -S "$root" -B "$root/$dir" "$@" >/dev/null
fi
cmake --build "$root/$dir" -j"${VX_JOBS:-$(nproc)}"
