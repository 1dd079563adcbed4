#!/usr/bin/env bash
# Set-up and build what gst-builder needs, then start it on a working copy of
# the demo project in the build folder (made once and kept, so saving there
# leaves the tracked files alone; delete it to start afresh). Further
# arguments go to gst-builder, e.g. --engine-version "A5 Pro" or more scripts.
set -euo pipefail
VELKORA_BUILD_TARGETS="gst-builder"
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]]; then
  echo "No display: run this in a desktop session (or set QT_QPA_PLATFORM)." >&2
  exit 1
fi
demo="$VELKORA_BUILD/demo"
if [[ ! -f "$demo/main.wdl" ]]; then
  mkdir -p "$demo"
  cp -R "$VELKORA_ROOT/examples/demo/." "$demo/"
  echo "Made a working copy of the demo in $demo"
fi
exec "$VELKORA_BUILD/bin/gst-builder" --project "$demo" "$@" "$demo/main.wdl"
