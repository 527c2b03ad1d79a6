#!/usr/bin/env bash
# Sets up the machine, builds the program and starts it. Without arguments it runs on the
# virtual board; any arguments go to the program instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup-debian.sh"
bash "$root/scripts/build.sh" build
[ $# -gt 0 ] || set -- --simulate
exec "$root/build/src/vx200-evm-gui" "$@"
