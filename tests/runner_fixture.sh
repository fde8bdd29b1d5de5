# Shared by the runner's shell tests, read with `. "$2/tests/runner_fixture.sh"`
# under their own three arguments: the morva program, the source folder and a
# work folder, emptied here with a fresh settings folder in it. fail() counts a
# failure and says what went wrong; the test exits 1 when any were counted.
morva="$1"
source_dir="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work/data"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
