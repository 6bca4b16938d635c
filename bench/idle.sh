#!/usr/bin/env bash
# What the program costs while it sits idle with its clock and headline
# ticker running: processor time and wake-ups over a stretch of seconds, of
# its main thread and of the whole process, on an X display under a window
# manager and offscreen.
#   bench/idle.sh [build folder] [seconds]
# Needs xvfb, xauth and openbox for the X display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
self=$root/bench/$(basename "$0")

if [ "${1:-}" = "--measure" ]; then
  # --measure <label> <program folder> <seconds>: one run, one line.
  label=$2 program=$3 seconds=$4
  work=$(mktemp -d)
  trap 'kill "$pid" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
  cp -r "$program"/. "$work"
  # A runtime folder of its own, so a copy running elsewhere on this machine
  # does not turn this one away as a second instance.
  mkdir -m 700 "$work/.run"
  export XDG_RUNTIME_DIR=$work/.run
  (cd "$work" && exec ./tidewatch) >/dev/null 2>&1 &
  pid=$!
  sleep 5  # start-up over, the first headline shown
  # One line per thread: its id, CPU nanoseconds and voluntary sleeps.
  sample() {
    for task in /proc/"$pid"/task/*; do
      echo "${task##*/} $(cut -d' ' -f1 "$task/schedstat")" \
        "$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status")"
    done
  }
  sample > "$work/.before"
  sleep "$seconds"
  sample > "$work/.after"
  # A thread that ended meanwhile (an idle pool thread retires) counts with
  # nothing; one that began counts whole.
  awk -v l="$label" -v s="$seconds" -v main="$pid" '
    NR == FNR { ns[$1] = $2; sleeps[$1] = $3; next }
    {
      dn = $2 - ns[$1]; dw = $3 - sleeps[$1]
      all += dn; allWakes += dw
      if ($1 == main) { m = dn; w = dw }
    }
    END {
      printf "%-10s main thread %.3f %% of a core, %d wake-ups, %.2f ms each;", l, m / (s * 1e7), w, (w ? m / w / 1e6 : 0)
      printf " all threads %.3f %%, %d wake-ups\n", all / (s * 1e7), allWakes
    }' "$work/.before" "$work/.after"
  exit 0
fi

build=${1:-build-bench}
seconds=${2:-30}
cd "$root"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDEWATCH_BENCH=ON -DTIDEWATCH_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target tidewatch program_data >/dev/null
program=$(cd "$build/program" && pwd)
echo "idle over $seconds s, clock and headline ticker running"
QT_QPA_PLATFORM=xcb "$root/tests/desktop/on-x11-desktop" "$self" --measure "X display" "$program" "$seconds"
QT_QPA_PLATFORM=offscreen "$self" --measure offscreen "$program" "$seconds"
