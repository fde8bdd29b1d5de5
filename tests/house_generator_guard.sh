#!/bin/sh
# The house generator stops, naming the function, when a part replaces a function of another part or of
# the shared helpers, whether while it is loaded or in its adjust step, and naming the asset when a part
# defines one again, differently, under a name another part gave; without such a part it builds.
set -u
python="$1"
source_dir="$2"
work="$3"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A copy of the generator, its helpers and parts, with one more part written by each case.
fresh() {
  rm -rf "$work"
  mkdir -p "$work/tools" "$work/content/scenes"
  cp -R "$source_dir/tools/house" "$work/tools/house"
  rm -rf "$work/tools/house/parts/__pycache__" "$work/tools/house/__pycache__"
}

# Each case: the offending part's body, then the function the generator must name.
check() {
  fresh
  printf '%b\n' "$1" > "$work/tools/house/parts/zz_offender.py"
  out=$("$python" "$work/tools/house/build_house.py" 2>&1)
  code=$?
  [ "$code" -ne 0 ] || fail "a part that replaces $2 was let through"
  echo "$out" | grep -q "^$2 was replaced" || fail "replacing $2 was not named: $out"
}

check 'import parts.enemy\ndef adjust(scene, find, component):\n    parts.enemy.clips = lambda: {}' "parts.enemy.clips"
check 'import parts.daycycle\nparts.daycycle.hud = lambda: {}' "parts.daycycle.hud"
check 'import kit\nkit.source = lambda *a, **k: {}' "kit.source"
check 'import kit\ndef adjust(scene, find, component):\n    kit.walk = lambda o, path="": iter(())' "kit.walk"

# A part that defines an asset under a name another part gave, differently, stops the build, naming it.
fresh
printf '%b\n' 'def assets():\n    return {"sound": {"DoorOpen": {"synth": "noise", "seconds": 0.1}}}' \
  > "$work/tools/house/parts/zz_offender.py"
out=$("$python" "$work/tools/house/build_house.py" 2>&1)
[ $? -ne 0 ] || fail "a part that redefines the sound DoorOpen was let through"
echo "$out" | grep -q 'parts.zz_offender defines the sound "DoorOpen" again' || fail "the redefined sound was not named: $out"

# A part that only changes the scene, or adds assets under new names, is fine.
fresh
printf '%b\n' 'def adjust(scene, find, component):\n    component(find(scene["objects"], "GameController"), "Probe")' \
  > "$work/tools/house/parts/zz_offender.py"
"$python" "$work/tools/house/build_house.py" > /dev/null 2>&1 || fail "a part that changes only the scene was stopped"
fresh
printf '%b\n' 'def assets():\n    return {"sound": {"ZzProbe": {"synth": "noise", "seconds": 0.1}}}' \
  > "$work/tools/house/parts/zz_offender.py"
"$python" "$work/tools/house/build_house.py" > /dev/null 2>&1 || fail "a part that adds a new sound was stopped"

rm -rf "$work"
[ "$failures" -eq 0 ] || exit 1
echo "house generator guard: all cases passed"
