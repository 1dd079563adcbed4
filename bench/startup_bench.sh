#!/usr/bin/env bash
# Start-up of gst-builder beside a minimal Qt Widgets program, each timed as a
# whole process from its start to its exit: `gst-builder --quit-after-load` on
# the demo project, and minimal_qt_app, which shows a window and closes it on
# the first turn of its event loop. Under a virtual X display (Xvfb) and on
# Qt's offscreen platform, in one run: one warm-up each, then RUNS runs taken
# in turn (A B A B ...), and the medians with their ratio.
#
#   bench/startup_bench.sh BUILD_DIR [RUNS]     e.g. taskset -c 3 bench/startup_bench.sh build-release
set -euo pipefail

build=${1:?usage: startup_bench.sh BUILD_DIR [RUNS]}
runs=${2:-5}
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
builder="$build/bin/gst-builder"
minimal="$build/bin/minimal_qt_app"
for program in "$builder" "$minimal"; do
  [[ -x $program ]] || { echo "missing $program (configure with -DVELKORA_BUILD_BENCH=ON and build)" >&2; exit 1; }
done
demo="$root/examples/demo"

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Settings and caches of the runs stay out of the user's.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"

# Wall time of one run in milliseconds; a failing run stops the bench.
time_ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>"$work/err" || { echo "failed: $*" >&2; cat "$work/err" >&2; exit 1; }
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

measure() {
  local label=$1
  shift
  local a=() b=()
  time_ms "$builder" "$@" --quit-after-load --project "$demo" "$demo/main.wdl" >/dev/null
  time_ms "$minimal" "$@" >/dev/null
  for ((i = 0; i < runs; ++i)); do
    a+=("$(time_ms "$builder" "$@" --quit-after-load --project "$demo" "$demo/main.wdl")")
    b+=("$(time_ms "$minimal" "$@")")
  done
  local ma mb
  ma=$(printf '%s\n' "${a[@]}" | median)
  mb=$(printf '%s\n' "${b[@]}" | median)
  awk -v l="$label" -v a="$ma" -v b="$mb" -v ra="${a[*]}" -v rb="${b[*]}" 'BEGIN {
    printf "%-10s gst-builder %8.1f ms  minimal Qt app %8.1f ms  ratio %5.2f\n", l, a / 1000, b / 1000, a / b
    printf "%-10s   runs (us): gst-builder %s; minimal %s\n", "", ra, rb }'
}

# A display of its own, so no window manager or compositor of the user's
# takes part.
for n in $(seq 90 140); do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  display=":$n"
  break
done
[[ -n $xvfb_pid ]] || { echo "no free display number for Xvfb" >&2; exit 1; }
for _ in $(seq 50); do
  [[ -e /tmp/.X11-unix/X${display#:} ]] && break
  sleep 0.1
done

echo "start-up, median of $runs runs after one warm-up, wall time of the whole process"
DISPLAY=$display QT_QPA_PLATFORM=xcb measure "Xvfb"
(
  unset DISPLAY
  QT_QPA_PLATFORM=offscreen measure offscreen
)
