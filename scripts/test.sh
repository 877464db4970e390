#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
# Tests run headless: SDL's offscreen video driver on Mesa, OpenAL without a device.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
for t in scripts/test.d/*.sh; do
  [ -e "$t" ] && bash "$t"
done
ctest --test-dir build/release --output-on-failure -j "$jobs"
