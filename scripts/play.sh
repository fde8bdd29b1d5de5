#!/usr/bin/env bash
# Starts the game: in a window where there is a display, headless otherwise.
# Extra arguments go to the morva program (e.g. --scene Scene --seconds 30).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/morva "$@"
else
  echo "play: no display found, running headless"
  exec ./build/release/morva --headless --seconds 12 "$@"
fi
