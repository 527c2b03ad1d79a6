#!/usr/bin/env bash
# Checks that no default password of the test-window accounts lies in the clear anywhere in the
# source tree. Every candidate word costs a full-strength hash check, so this runs in CI rather
# than with the everyday tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" build
cd "$root/build"
ctest --output-on-failure -L '^scan$'
