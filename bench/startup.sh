#!/usr/bin/env bash
# Start-up time and memory of the program beside a bare Qt window holding a
# list and a text browser, both run offscreen from a program folder.
#   bench/startup.sh [build folder] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
runs=${2:-15}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDEWATCH_BENCH=ON -DTIDEWATCH_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target probe_tidewatch probe_floor program_data >/dev/null
program="$build/program"
cp "$build/bench/probe_tidewatch" "$build/bench/probe_floor" "$program/"
cd "$program"
export QT_QPA_PLATFORM=offscreen

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
probe() {  # probe <name> <seconds to stay> <field>
  ./"$1" "$(date +%s%N)" "$2" | awk -v f="$3" '$1==f {print $2}'
}

for name in probe_floor probe_tidewatch; do ./"$name" "$(date +%s%N)" 0 >/dev/null; done
: > /tmp/tw_floor_ms; : > /tmp/tw_prog_ms
for _ in $(seq "$runs"); do
  probe probe_floor 0 shown_ms >> /tmp/tw_floor_ms
  probe probe_tidewatch 0 shown_ms >> /tmp/tw_prog_ms
done
floor_ms=$(median < /tmp/tw_floor_ms)
prog_ms=$(median < /tmp/tw_prog_ms)
floor_rss=$(for _ in 1 2 3; do probe probe_floor 5 rss_kib; done | median)
prog_rss=$(for _ in 1 2 3; do probe probe_tidewatch 5 rss_kib; done | median)
rm -f probe_tidewatch probe_floor

awk -v fm="$floor_ms" -v pm="$prog_ms" -v fr="$floor_rss" -v pr="$prog_rss" 'BEGIN {
  printf "start to first paint: tidewatch %.1f ms, bare window %.1f ms, ratio %.2f\n", pm, fm, pm / fm
  printf "resident after 5 s:   tidewatch %.1f MiB, bare window %.1f MiB, ratio %.2f\n", pr / 1024, fr / 1024, pr / fr
}'
