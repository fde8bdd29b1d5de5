#!/bin/sh
# Runs `morva --screenshot` on the lit-room fixture and checks that a PNG of
# the asked size came out. Without a display it runs under xvfb-run; with no
# display server at all it reports a skip (exit 77).
set -u
morva="$1"
out="${2:-/tmp/morva-screenshot-$$.png}"
scene="$(dirname "$0")/fixtures/render_room.json"
rm -f "$out"
if [ -z "${DISPLAY:-}" ]; then
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "skip: no DISPLAY and no xvfb-run (install xvfb and xauth)"
    exit 77
  fi
  xvfb-run -a "$morva" --scene "$scene" --seconds 0.2 --size 640x360 --screenshot "$out" || exit 1
else
  "$morva" --scene "$scene" --seconds 0.2 --size 640x360 --screenshot "$out" || exit 1
fi
# PNG signature, then the IHDR width and height (640 = 0x280, 360 = 0x168).
head=$(od -An -tx1 -N24 "$out" | tr -d ' \n')
case "$head" in
  89504e470d0a1a0a*0000028000000168) echo "screenshot ok: $out"; rm -f "$out"; exit 0 ;;
  *) echo "not a 640x360 PNG: $head"; exit 1 ;;
esac
