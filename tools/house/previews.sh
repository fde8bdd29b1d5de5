#!/usr/bin/env bash
# Renders the preview pictures of the house into content/preview/: each floor
# from above (the floors over it hidden, the house filling the frame) and a few
# views at eye height.
# Needs a display or xvfb-run; run after ./scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=content/preview
mkdir -p "$out"
. tools/in_window.sh
run() {
  local name=$1; shift
  local cmd=("$morva" --scene Scene --seconds 0.5 --size 640x360 --data-dir "$(mktemp -d)" --hide HUD "$@" --screenshot "$out/$name.png")
  in_window 1280x720 "${cmd[@]}"
}
above=(--hide House/Backyard)
run basement    --view 8,9.5,6,90,0 --hide House/GroundFloor --hide House/UpperFloor --hide House/Attic --hide House/Garage "${above[@]}"
run ground      --view 11,13,6,90,0 --hide House/UpperFloor --hide House/Attic --hide House/Garage/Roof_1 --hide House/Garage/Roof
run upper       --view 8,16.5,6,90,0 --hide House/Attic
run attic       --view 8,18.6,6,90,0 --hide House/Attic/Roof
run bedroom     --view 5.2,5.6,5,12,-130
run hall        --view 8,2.2,1.2,10,0
run kitchen     --view 5.2,2.2,6.8,12,-45
run backyard    --view 8,3,29,12,180
