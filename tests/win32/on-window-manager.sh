#!/bin/sh
# Runs a command (a Windows test program under Wine) on an X display of its own under the openbox
# window manager, and passes on its exit status. Wine waits up to 2 s at each hide of a window
# with a caption for a window manager to take note of it; on a bare Xvfb none does, and a test
# that times how fast a window goes would time those waits instead of the program.
for tool in xvfb-run openbox; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install xvfb openbox)" >&2; exit 2; }
done
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  XDG_RUNTIME_DIR=$(mktemp -d); export XDG_RUNTIME_DIR
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  sleep 1  # the window manager takes over the display
  status=0
  "$@" || status=$?
  kill "$wm"
  rm -rf "$XDG_RUNTIME_DIR"
  exit "$status"' on-window-manager "$@"
