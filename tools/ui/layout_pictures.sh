#!/usr/bin/env bash
# Renders the touch controls in the house after waking, as on a touchscreen of
# each size the layout is checked at, into content/preview/touch_WxH.png: a
# 19.5:9 phone (with its cut-out and gesture bar as safe-area margins), full
# HD, 720p and a 4:3 tablet. Needs a display or xvfb-run; run after a build.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=content/preview
mkdir -p "$out"
. tools/in_window.sh
run() {
  local size=$1 insets=$2
  local cmd=("$morva" --scene Scene --seconds 28 --seed 1 --size "$size" --touch --safe-insets "$insets"
             --data-dir "$(mktemp -d)" --screenshot "$out/touch_$size.png")
  in_window 2400x1600 "${cmd[@]}"
}
run 2340x1080 96,96,0,36
run 1920x1080 0,0,0,0
run 1280x720 0,0,0,0
run 2048x1536 0,0,0,30
