# Shared by the picture scripts, read with `. tools/in_window.sh` from the top
# of the checkout: the program they draw with (MORVA_BIN, else the release
# build) and in_window, which runs a command in a window.
morva=${MORVA_BIN:-./build/release/morva}
# in_window SCREEN COMMAND...: runs COMMAND on the display there is, or without
# one under xvfb-run on a virtual screen of SCREEN (WIDTHxHEIGHT) pixels.
in_window() {
  local screen=$1
  shift
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 ${screen}x24" "$@"; fi
}
