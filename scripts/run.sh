#!/usr/bin/env bash
# Set-up and build, then start gst-builder on the demo project. Further
# arguments go to gst-builder, e.g. --engine-version "A5 Pro" or more scripts.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]]; then
  echo "No display: run this in a desktop session (or set QT_QPA_PLATFORM)." >&2
  exit 1
fi
demo="$VELKORA_ROOT/examples/demo"
exec "$VELKORA_BUILD/bin/gst-builder" --project "$demo" "$@" "$demo/main.wdl"
