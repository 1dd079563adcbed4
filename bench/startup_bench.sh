#!/usr/bin/env bash
# Start-up of gst-builder beside a minimal Qt Widgets program, each timed as a
# whole process from its start to its exit: `gst-builder --quit-after-load` on
# the demo project, and minimal_qt_app, which shows a window and closes it on
# the first turn of its event loop. Under a virtual X display (Xvfb) and on
# Qt's offscreen platform, in one run: one warm-up each, then RUNS runs taken
# in turn (A B A B ...), and the medians of wall and processor time with their
# ratios, and the median of the ratios run by run (robust to the machine's
# speed drifting while the bench runs).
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

# One run: "wall cpu" in microseconds, the wall time read by the shell itself
# around the process (no helper process in the interval) and the processor
# time it used, user and system. A failing run stops the bench.
TIMEFORMAT='%3U %3S'
run_once() {
  local t start end
  start=$EPOCHREALTIME
  t=$({ time "$@" >/dev/null 2>"$work/err"; } 2>&1) ||
    { echo "failed: $*" >&2; cat "$work/err" >&2; exit 1; }
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" -v t="$t" \
    'BEGIN { split(t, f, " "); printf "%d %d\n", (e - s) * 1e6, (f[1] + f[2]) * 1e6 }'
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

measure() {
  local label=$1
  shift
  local aw=() ac=() bw=() bc=() pair=() a b
  run_once "$builder" "$@" --quit-after-load --project "$demo" "$demo/main.wdl" >/dev/null
  run_once "$minimal" "$@" >/dev/null
  for ((i = 0; i < runs; ++i)); do
    read -r -a a <<<"$(run_once "$builder" "$@" --quit-after-load --project "$demo" "$demo/main.wdl")"
    read -r -a b <<<"$(run_once "$minimal" "$@")"
    aw+=("${a[0]}") ac+=("${a[1]}") bw+=("${b[0]}") bc+=("${b[1]}")
    pair+=("$(awk -v a="${a[0]}" -v b="${b[0]}" 'BEGIN { printf "%.4f", a / b }')")
  done
  local maw mac mbw mbc mp
  maw=$(printf '%s\n' "${aw[@]}" | median)
  mac=$(printf '%s\n' "${ac[@]}" | median)
  mbw=$(printf '%s\n' "${bw[@]}" | median)
  mbc=$(printf '%s\n' "${bc[@]}" | median)
  mp=$(printf '%s\n' "${pair[@]}" | median)
  awk -v l="$label" -v aw="$maw" -v ac="$mac" -v bw="$mbw" -v bc="$mbc" -v mp="$mp" \
    -v ra="${aw[*]}" -v rb="${bw[*]}" 'BEGIN {
    printf "%-10s wall: gst-builder %7.1f ms  minimal Qt app %7.1f ms  ratio %5.2f  (median of the pairs %5.2f)\n", l, aw / 1000, bw / 1000, aw / bw, mp
    printf "%-10s cpu:  gst-builder %7.1f ms  minimal Qt app %7.1f ms  ratio %5.2f\n", "", ac / 1000, bc / 1000, ac / bc
    printf "%-10s   wall of each run (us): gst-builder %s; minimal %s\n", "", ra, rb }'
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

echo "start-up, median of $runs runs after one warm-up, the whole process; load: $(cut -d' ' -f1-3 /proc/loadavg)"
DISPLAY=$display QT_QPA_PLATFORM=xcb measure "Xvfb"
(
  unset DISPLAY
  QT_QPA_PLATFORM=offscreen measure offscreen
)
