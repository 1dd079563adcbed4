#!/usr/bin/env bash
# Installs what is missing from Debian's packages and builds Velkora into build/.
# Sourced by run.sh and test.sh; safe to run again.
set -euo pipefail

VELKORA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VELKORA_BUILD="${VELKORA_BUILD:-$VELKORA_ROOT/build}"

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev   # widgets, OpenGL context and widgets
  libqscintilla2-qt6-dev                              # the host's code-editor control
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri          # OpenGL 1.1, GLU, Mesa's software renderer
  xvfb xauth libx11-dev openbox                       # tests on a virtual display, a stand-in and a real window manager
  libgtest-dev libgmock-dev libbenchmark-dev          # tests and benchmarks
  libpixman-1-dev                                     # the preview benchmark's yardstick
  libdeflate-dev                                      # the gallery's fast PNG compression
  libstb-dev libmagick++-6.q16-dev                    # the decode benchmark's yardsticks (stb_image, ImageMagick)
  fonts-dejavu-core                                   # a TrueType font for the text preview
  desktop-file-utils                                  # the install test checks the .desktop file
  locales                                             # locale sources: the tests build a comma locale
  valgrind                                            # the BMP corpus replays under it (uninitialised pixels)
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$VELKORA_ROOT" -B "$VELKORA_BUILD" -G Ninja ${VELKORA_CMAKE_ARGS:-}
# VELKORA_BUILD_TARGETS (run.sh) builds only those targets and what they need.
cmake --build "$VELKORA_BUILD" --parallel "$(nproc)" ${VELKORA_BUILD_TARGETS:+--target $VELKORA_BUILD_TARGETS}
