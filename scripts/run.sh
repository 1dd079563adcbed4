#!/usr/bin/env bash
# Set-up and build, then load the plug-in into the scripted test host and print
# what it registered (until the gst-builder application takes this place).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
exec "$VELKORA_BUILD/bin/velkora-probe" "$@"
