#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ into build-fuzz and runs each for SECONDS (default 60)
# on a scratch copy of its corpus, so the committed corpus stays as it is. Any crash, sanitizer
# report, timeout or memory blow-up fails the run; its input and log stay in build-fuzz/findings/.
# VX_JOBS limits the parallel compile jobs (default 2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
bash "$root/scripts/setup-debian.sh"

build=$root/build-fuzz
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DVX_FUZZ=ON >/dev/null
fi
cmake --build "$build" -j"${VX_JOBS:-2}"

# Leaks count as findings; the suppressions name the few outside our code.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1:allocator_may_return_null=0
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen

findings=$build/findings
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
rm -rf "$findings"
passed=0
failed=0
for corpus in "$root"/fuzz/corpus/*/; do
  name=$(basename "$corpus")
  mkdir -p "$scratch/$name" "$findings/$name"
  cp "$corpus"* "$scratch/$name/"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$findings/$name/")
  [ -f "$root/fuzz/$name.dict" ] && options+=(-dict="$root/fuzz/$name.dict")
  log=$findings/$name.log
  status=ok
  "$build/fuzz/$name" "${options[@]}" "$scratch/$name" >"$log" 2>&1 || status=FAILED
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 || true)
  if [ "$status" = ok ]; then
    passed=$((passed + 1))
    echo "$name: ok, ${runs:-?} runs in ${seconds}s, ${coverage:-cov: ?}, corpus $(ls "$scratch/$name" | wc -l) inputs"
  else
    failed=$((failed + 1))
    echo "$name: FAILED, input and log in $findings/$name (log $log):"
    grep -m 5 -E 'ERROR|runtime error|Test unit written|==[0-9]+==' "$log" | sed 's/^/  /' || true
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
