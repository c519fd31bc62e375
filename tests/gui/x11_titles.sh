#!/usr/bin/env bash
# The window titles as a user sees them: the real program on a virtual X display under a real
# window manager (openbox), each title read from the window's X properties. Qt's offscreen
# platform cannot show what Qt adds to a title on X11.
# Usage: x11_titles.sh <pendrel-programmer-demo>. Exit status 77 (skipped) without the tools.
set -uo pipefail
demo=$1
for tool in xvfb-run openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done

inside() {
  local demo=$1 failures=0
  export XDG_RUNTIME_DIR; XDG_RUNTIME_DIR=$(mktemp -d)
  unset QT_QPA_PLATFORM  # the test runner's offscreen platform: here the real one
  openbox --sm-disable >/dev/null 2>&1 &
  local wm=$!
  sleep 0.5

  title() { xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
  expect() {  # what, window id, expected title
    local got; got=$(title "$2")
    if [ "$got" = "$3" ]; then echo "ok: $1: \"$got\""; else echo "FAIL: $1: \"$got\", expected \"$3\""; failures=$((failures + 1)); fi
  }
  window() { timeout 10 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

  for lang in en_US.UTF-8 de_DE.UTF-8; do
    echo "== LANG=$lang"
    # No dongle: Connect shows a message box.
    LANG=$lang LC_ALL= LC_MESSAGES= "$demo" --dongles 0 >/dev/null 2>&1 &
    local pid=$!
    local main; main=$(window '^Pendrel Programmer')
    if [ -z "$main" ]; then echo "FAIL: no main window"; failures=$((failures + 1)); kill "$pid"; continue; fi
    expect "main dialog" "$main" "Pendrel Programmer"
    local class; class=$(xprop -id "$main" WM_CLASS)
    [[ $class == *'"pendrel-programmer"'* ]] && echo "ok: $class" || { echo "FAIL: $class"; failures=$((failures + 1)); }

    xdotool windowactivate --sync "$main" key space  # Connect has the focus
    local box; box=$(window '^Ravelin')
    expect "message box" "$box" "Ravelin-DALI-Gateway Programmer"
    xdotool key Return
    sleep 0.3

    xdotool windowactivate --sync "$main" key F10 Right Down Return  # ? > About
    local about; about=$(window '^(About|Über)')
    expect "About box" "$about" "About"
    xdotool key Return
    kill "$pid"; wait "$pid" 2>/dev/null
  done
  kill "$wm"
  rm -rf "$XDG_RUNTIME_DIR"
  return $((failures > 0))
}
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f inside); inside \"\$@\"" inside "$demo"
