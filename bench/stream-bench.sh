#!/usr/bin/env bash
# Streams 20,000 samples per second from the virtual board for 30 s (or the given seconds) with all
# three charts at depth 60,000; prints CPU use of the GUI thread and samples received against sent.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" build >/dev/null
QT_QPA_PLATFORM=offscreen "$root/build/bench/vx-stream-bench" "${1:-30}"
