# Sourced by the Qt start-up benchmarks. on_desktop FUNCTION [ARGUMENTS...] runs the shell function
# FUNCTION with the arguments on a virtual X display (Xvfb) under the openbox window manager, with
# a runtime folder of its own, and passes on what it prints and its exit status.
on_desktop() {
  local function=$1
  shift
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f "$function")"'
    export XDG_RUNTIME_DIR; XDG_RUNTIME_DIR=$(mktemp -d)
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    sleep 1  # the window manager takes over the display
    status=0
    "$0" "$@" || status=$?
    kill "$wm"
    rm -rf "$XDG_RUNTIME_DIR"
    exit "$status"' "$function" "$@"
}
