#!/usr/bin/env bash
# Measures the GUI thread idle after connecting (1 ms packets, one chart) for 10 s (or the second
# argument), then streaming 20,000 samples per second for 30 s (or the first argument) with all three
# charts shown at depth 60,000; prints CPU use, redraws per second per chart and samples received
# against sent and lost.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" build >/dev/null
QT_QPA_PLATFORM=offscreen "$root/build/bench/vx-stream-bench" "${1:-30}" "${2:-10}"
