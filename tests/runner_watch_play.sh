#!/bin/sh
# --watch and --play in every mode of the morva program: a watch names an
# unknown type or field at start (exit 2); it reads script fields, engine
# components' fields and an object's world pose; an object not there yet is
# reported once as absent and watched from when it appears; --play replays
# input headless, before a screenshot (fixed clock) and in a window (real
# clock). The picture and window parts run under xvfb-run without a display.
set -u
. "$2/tests/runner_fixture.sh"
play="$source_dir/tests/fixtures/play"
run() { "$morva" --data-dir "$work/data" "$@" 2>&1; }

# Unknown types and fields stop the run before it starts, naming them.
for spec in "Player:Nope.x|type \"Nope\"" "Player:Transform.speed|no field \"speed\"" \
            "Player:CharacterController.nope|no field \"nope\"" "MenuController:BackToMenu.nope|no field \"nope\""; do
  watch="${spec%%|*}"
  want="${spec#*|}"
  out=$(run --headless --scene Menu --seconds 1 --watch "$watch")
  code=$?
  [ "$code" -eq 2 ] || fail "--watch $watch exited with $code, not 2"
  echo "$out" | grep -q "^morva: --watch $watch: .*$want" || fail "--watch $watch did not name the problem: $out"
done

# Headless: a later scene's object is absent once, then watched; engine components and poses read.
out=$(run --headless --scene Splash --seconds 11 --watch MenuController:Transform.position \
  --watch "Main Camera:Camera.fieldOfView" --watch Nobody:Transform.rotation)
[ "$(echo "$out" | grep -c '^t=0.00 MenuController:Transform.position=<absent>$')" -eq 1 ] ||
  fail "the menu's object was not reported absent once at the start: $out"
[ "$(echo "$out" | grep -c 'MenuController:Transform.position=(')" -eq 1 ] ||
  fail "the menu's object was not watched once it appeared: $out"
[ "$(echo "$out" | grep -c 'Nobody:Transform.rotation=')" -eq 1 ] || fail "an object never there was reported more than once"
echo "$out" | grep -q 'Main Camera:Camera.fieldOfView=[0-9]' || fail "an engine component's field was not read: $out"

# Headless --play: the replayed taps switch the toggle at 3 s.
out=$(run --headless --scene Menu --seconds 4 --play "$play/menu_darker_toggle.txt" --watch DarkerToggle:Toggle.isOn)
echo "$out" | grep -q '^t=3.0[0-9] DarkerToggle:Toggle.isOn=true$' || fail "headless --play did not switch the toggle: $out"

if [ -n "${DISPLAY:-}" ]; then
  gui=""
elif command -v xvfb-run >/dev/null 2>&1; then
  gui="xvfb-run -a"
else
  echo "no display and no xvfb-run: the screenshot and window runs are not checked"
  [ "$failures" -eq 0 ] || exit 1
  exit 0
fi

# A screenshot after a replayed walk: the walk shows in the watch and in the picture.
walk=$($gui "$morva" --data-dir "$work/data" --scene Scene --seconds 25 --size 320x180 \
  --play "$play/walk_out_of_bed.txt" --watch Player:Transform.position --screenshot "$work/walk.png" 2>&1) ||
  fail "the screenshot run with --play failed: $walk"
$gui "$morva" --data-dir "$work/data" --scene Scene --seconds 25 --size 320x180 --screenshot "$work/still.png" \
  >/dev/null 2>&1 || fail "the screenshot run without --play failed"
[ "$(echo "$walk" | grep -c '^t=2[2-5]\.[0-9]* Player:Transform.position=')" -gt 10 ] ||
  fail "the walk before the screenshot was not watched: $walk"
cmp -s "$work/walk.png" "$work/still.png" && fail "the replayed walk left the picture as it was"

# In a window, on its real clock: the replayed taps reach the menu. (SIGINT closes the window.) A
# fresh settings folder: the headless run above left the toggle's setting switched on.
mkdir -p "$work/window-data"
out=$($gui timeout -s INT 12 "$morva" --data-dir "$work/window-data" --scene Menu \
  --play "$play/menu_darker_toggle.txt" --watch DarkerToggle:Toggle.isOn 2>&1)
echo "$out" | grep -q '^t=0.00 DarkerToggle:Toggle.isOn=false$' || fail "the window run did not watch the toggle: $out"
echo "$out" | grep -q 'DarkerToggle:Toggle.isOn=true$' || fail "the window run did not replay the taps: $out"

[ "$failures" -eq 0 ] || exit 1
