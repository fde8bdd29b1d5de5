#!/usr/bin/env bash
# Builds Morva and runs every test, headless (null audio, no window needed).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
./scripts/build.sh "$preset"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
ctest --preset "$preset" -j "$(nproc)"
