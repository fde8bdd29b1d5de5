#!/bin/sh
# The real house from the command line: `morva --play` replays the scripted
# first morning, and the bedroom door opens after the first press and is
# closed again after the second.
set -u
. "$2/tests/runner_fixture.sh"
out=$("$morva" --headless --scene Scene --seconds 30 --data-dir "$work/data" \
  --play "$source_dir/tests/fixtures/play/bedroom_door.txt" \
  --watch bedroomDoor:OpenCloseDoors.DoorOpen --watch bedroomDoor:OpenCloseDoors.DoorMoving 2>&1) || {
  echo "FAIL: morva exited with $?: $out"
  exit 1
}
changes=$(echo "$out" | grep "OpenCloseDoors.DoorOpen=" | sed 's/.*DoorOpen=//' | tr '\n' ' ')
[ "$changes" = "false true false " ] || { echo "FAIL: the bedroom door went $changes"; echo "$out"; exit 1; }
opened=$(echo "$out" | grep "DoorOpen=true" | sed 's/^t=\([0-9.]*\).*/\1/')
closed=$(echo "$out" | grep "DoorOpen=false" | tail -1 | sed 's/^t=\([0-9.]*\).*/\1/')
awk -v o="$opened" -v c="$closed" 'BEGIN { exit !(o >= 23 && o < 23.5 && c >= 28 && c < 28.5) }' ||
  { echo "FAIL: opened at $opened, closed at $closed (the presses are at 23 and 28)"; exit 1; }
echo "the bedroom door opened at $opened and closed at $closed"
