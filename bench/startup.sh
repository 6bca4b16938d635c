#!/usr/bin/env bash
# Start-up time and memory of the program beside its floor, a bare Qt window
# showing the program's first screen (feed 01's titles, the first item's
# page) in the program's fonts, both run offscreen from a program folder;
# each figure is printed beside the floor's and their ratio.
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
figures=$(mktemp)
# A runtime folder of its own, so a copy running elsewhere on this machine
# does not turn the probe away as a second instance.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$figures" "$XDG_RUNTIME_DIR" probe_tidewatch probe_floor' EXIT

probe() {  # probe <name> <seconds to stay>: "<name> <field> <value>" lines
  ./"$1" "$(date +%s%N)" "$2" 2>/dev/null | awk -v n="$1" '{print n, $1, $2}'
}

# One run of each first, so both start from a warm file cache.
for name in probe_floor probe_tidewatch; do ./"$name" "$(date +%s%N)" 0 >/dev/null; done
for _ in $(seq "$runs"); do
  probe probe_floor 0 | grep -v rss_kib >> "$figures"
  probe probe_tidewatch 0 | grep -v rss_kib >> "$figures"
done
for _ in 1 2 3; do
  probe probe_floor 5 | grep rss_kib >> "$figures"
  probe probe_tidewatch 5 | grep rss_kib >> "$figures"
done

median() {  # median <name> <field>
  awk -v n="$1" -v f="$2" '$1 == n && $2 == f {print $3}' "$figures" | sort -n |
    awk '{a[NR] = $1} END {print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2)}'
}
line() {  # line <label> <field> <unit> <divisor>
  awk -v l="$1" -v u="$3" -v d="$4" -v p="$(median probe_tidewatch "$2")" \
    -v f="$(median probe_floor "$2")" 'BEGIN {
    printf "%-38s tidewatch %7.1f %s, floor %7.1f %s, ratio %.2f\n", l, p / d, u, f / d, u, p / f
  }'
}
line "launch to mapped with the list built:" mapped_ms ms 1
line "launch to first complete paint:" shown_ms ms 1
line "resident 5 s after start:" rss_kib MiB 1024
