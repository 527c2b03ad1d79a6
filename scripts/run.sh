#!/usr/bin/env bash
# Sets up the machine, builds the program and starts it; arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup-debian.sh"
bash "$root/scripts/build.sh" build
exec "$root/build/src/vx200-evm-gui" "$@"
