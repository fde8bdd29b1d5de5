#!/bin/sh
# The morva program's command line: nonsense values exit with 2 and say what
# is wrong, --help names every option the program reads, and a scene that
# breaks when the game loads it later (the splash loading the menu) exits
# with 2 and prints its error once, headless and in a window.
set -u
. "$2/tests/runner_fixture.sh"

# Each line: arguments that must be refused.
while IFS= read -r args; do
  [ -z "$args" ] && continue
  # shellcheck disable=SC2086
  out=$("$morva" --data-dir "$work/data" $args 2>&1)
  code=$?
  [ "$code" -eq 2 ] || fail "morva $args exited with $code, not 2"
  echo "$out" | grep -q "^morva: " || fail "morva $args gave no message: $out"
done <<EOF
--headless --seconds 1e10
--headless --seconds inf
--headless --seconds nan
--headless --seconds -1
--headless --seconds 0x10
--headless --seconds 1000001
--headless --seconds 5s
--headless --view 1,2,3,4,5junk
--headless --view 1,2,3,4,5,6
--headless --view nan,0,0,0,0
--headless --view 1,2,3,4
--headless --play $work
--headless --screenshot $work/shot.png
--seconds inf --screenshot $work/shot.png
--size 10x10
EOF

# The boundaries themselves are fine.
"$morva" --headless --seconds 0 --scene "$source_dir/tests/fixtures/render_room.json" --data-dir "$work/data" \
  --view 0,1.5,-3,10,0 >/dev/null 2>&1 || fail "--seconds 0 with a good --view was refused"

# --help names every option the parser reads.
help=$("$morva" --help)
for option in $(grep -o 'arg == "--[a-z-]*"' "$source_dir/app/runner.cpp" | sed 's/arg == "//; s/"//'); do
  echo "$help" | grep -q -- "$option" || fail "--help does not list $option"
done

# A copy of the content whose menu has a number beyond any double.
mkdir -p "$work/content"
cp -r "$source_dir/content/scenes" "$source_dir/content/sounds" "$source_dir/content/textures" \
  "$source_dir/content/clips" "$work/content/"
sed -i '0,/"position": \[/s//"position": [1e309, /' "$work/content/scenes/Menu.json"
grep -q 1e309 "$work/content/scenes/Menu.json" || fail "the broken menu was not written"
export MORVA_CONTENT_DIR="$work/content"

check_later_failure() {
  mode="$1"
  shift
  out=$("$@" 2>&1)
  code=$?
  [ "$code" -eq 2 ] || fail "$mode: a menu that fails to load exited with $code, not 2"
  count=$(echo "$out" | grep -c "Menu.json: near line [0-9]*: the number 1e309")
  [ "$count" -eq 1 ] || fail "$mode: the load error was printed $count times: $out"
}
check_later_failure headless "$morva" --headless --scene Splash --seconds 15 --data-dir "$work/data"
if [ -n "${DISPLAY:-}" ]; then
  check_later_failure windowed timeout 60 "$morva" --scene Splash --data-dir "$work/data"
elif command -v xvfb-run >/dev/null 2>&1; then
  check_later_failure windowed timeout 60 xvfb-run -a "$morva" --scene Splash --data-dir "$work/data"
else
  echo "no display and no xvfb-run: the windowed run is not checked"
fi

[ "$failures" -eq 0 ] || exit 1
echo "command line ok"
