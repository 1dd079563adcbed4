#!/usr/bin/env bash
# Set-up, build, and the whole test suite.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
ctest --test-dir "$VELKORA_BUILD" --output-on-failure --parallel "$(nproc)" "$@"
