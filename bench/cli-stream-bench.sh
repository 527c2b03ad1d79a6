#!/usr/bin/env bash
# Streams 20,000 samples per second from the virtual board (vx-evm-sim, a process of its own) into
# a CSV log with "vx200-evm stream" for 30 s (or the first argument) and prints the tool's CPU use,
# the samples received against the rate asked for, the samples lost and the rows in the file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
bash "$root/scripts/build.sh" build >/dev/null
work=$(mktemp -d)
trap 'kill "$sim" 2>/dev/null || true; rm -rf "$work"' EXIT
mkfifo "$work/in"
# The board serves its port until its input closes.
sleep infinity >"$work/in" &
keeper=$!
"$root/build/sim/vx-evm-sim" <"$work/in" >"$work/port" 2>&1 &
sim=$!
until [ -s "$work/port" ]; do sleep 0.1; done
port=$(head -1 "$work/port")

TIMEFORMAT='%U %S %R'
{ time XDG_CONFIG_HOME="$work" "$root/build/src/vx200-evm" stream --port "$port" --seconds "$seconds" \
    --interval 0.05 --out "$work/log.csv" --json >"$work/summary.json"; } 2>"$work/time"
kill "$keeper"
read -r user system wall <"$work/time"
python3 - "$work/summary.json" "$work/log.csv" "$user" "$system" "$wall" <<'PY'
import json, sys
summary = json.load(open(sys.argv[1]))
rows = sum(1 for _ in open(sys.argv[2]))
user, system, wall = map(float, sys.argv[3:6])
streamed = summary["seconds"]
print(f"vx200-evm stream, 20000 samples/s into a CSV log for {streamed:.1f} s")
print(f"  CPU seconds per wall second (whole process, start to end): {(user + system) / wall:.3f}"
      f"  (user {user:.2f} s, system {system:.2f} s, wall {wall:.2f} s)")
print(f"  samples received {summary['received']}, per second {summary['received'] / streamed:.0f}"
      f" (asked 20000), known lost {summary['lost']}, rows in the file {rows}")
PY
