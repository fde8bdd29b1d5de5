#!/usr/bin/env bash
# Renders the reference pictures the house's render test compares against
# (tests/fixtures/house_views/VIEW_qLEVEL.png): three views at eye height at
# each quality level, as `morva --screenshot` draws them. Run it after the
# house's look changes on purpose; MORVA_BIN picks the program that draws them.
# Needs a display or xvfb-run; run after ./scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=tests/fixtures/house_views
mkdir -p "$out"
. tools/in_window.sh
# graphSettings is the options menu's choice: 1 low, 0 medium, 2 high.
choice=(1 0 2)
run() {
  local name=$1 level=$2; shift 2
  local cmd=("$morva" --scene Scene --seed 1 --seconds 0.5 --size 320x180 --data-dir "$(mktemp -d)"
             --set "graphSettings=${choice[$level]}" --hide HUD "$@" --screenshot "$out/${name}_q${level}.png")
  in_window 1280x720 "${cmd[@]}"
}
for level in 0 1 2; do
  run bedroom "$level" --view 5.2,5.6,5,12,-130
  run hall "$level" --view 8,2.2,1.2,10,0
  run basement "$level" --view 1.0,-1.9,6.0,5,90
done
