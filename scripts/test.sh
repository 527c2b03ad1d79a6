#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test headless, fast tiers first: the unit
# tests in parallel, then the end-to-end tests and the soak tests one at a time (they stream in
# real time; only the parts of a long end-to-end test run side by side, as they mostly wait),
# then the install tree and package check (of the plain build only).
# --sanitize builds and runs them with AddressSanitizer and UndefinedBehaviorSanitizer instead.
# VX_WERROR=ON in the environment turns compiler warnings into errors (CI does); VX_JOBS limits
# the parallel build and test jobs (default: one a core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup-debian.sh"

dir=build
flags=(-DVX_WERROR="${VX_WERROR:-OFF}")
tiers=(e2e soak package)
if [ "${1:-}" = "--sanitize" ]; then
  tiers=(e2e soak)
  dir=build-sanitize
  flags+=(-DVX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
bash "$root/scripts/build.sh" "$dir" "${flags[@]}"
cd "$root/$dir"
export QT_QPA_PLATFORM=offscreen
failed=()
jobs=${VX_JOBS:-$(nproc)}
ctest --output-on-failure -L '^unit$' -j"$jobs" || failed+=(unit)
parts=$(( jobs > 4 ? jobs : 4 ))
for tier in "${tiers[@]}"; do
  side=1
  [ "$tier" = e2e ] && side=$parts
  ctest --output-on-failure -L "^$tier\$" -j"$side" || failed+=("$tier")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed tiers: ${failed[*]}" >&2
  exit 1
fi
