#!/usr/bin/env bash
# The instructions pendrel-programmer and a bare Qt 6 dialog with one button carry out until their
# window is mapped, counted by valgrind's callgrind under openbox on Xvfb, and their ratio. Unlike
# the times of bench/startup.sh, which move by several per cent from run to run on a shared
# machine, the count moves by a few tenths of a per cent at most: the figure to compare builds by.
#
# Usage: bench/startup_instructions.sh [build dir]
#   PROGRAM=path  count another build of the programmer against the same bare dialog
# Needs the targets pendrel-programmer, bare_dialog and startup_probe, valgrind, xvfb-run, openbox.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
program=${PROGRAM:-$build/bin/pendrel-programmer}
window=635x413  # the programmer's window at 96 dpi, as in bench/startup.sh
for exe in "$program" "$build/bin/bare_dialog" "$build/bin/startup_probe"; do
  [ -x "$exe" ] || { echo "no $exe: build it first" >&2; exit 2; }
done
for tool in valgrind xvfb-run openbox; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install valgrind xvfb openbox)" >&2; exit 2; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# On the virtual display: each program once under callgrind, which writes what was counted
# before Qt handled the map notification into <file>.1.
count_each() {
  local probe=$1 program=$2 bare=$3 window=$4 out=$5
  local count=(valgrind --tool=callgrind "--dump-before=QXcbWindow::handleMapNotifyEvent*")
  "$probe" --settle 100 "${count[@]}" --callgrind-out-file="$out/program" "$program" >/dev/null
  "$probe" --settle 100 "${count[@]}" --callgrind-out-file="$out/bare" "$bare" "$window" >/dev/null
}
source "$(dirname "$0")/desktop.sh"
on_desktop count_each "$build/bin/startup_probe" "$program" "$build/bin/bare_dialog" "$window" "$out" >/dev/null 2>&1

counted() {  # kind
  [ -f "$out/$1.1" ] || { echo "callgrind wrote no count up to the map for the $1 run" >&2; exit 1; }
  awk -F': ' '$1 == "summary" { print $2; exit }' "$out/$1.1"
}
p=$(counted program)
b=$(counted bare)
printf 'instructions until the window is mapped, under openbox on Xvfb\n'
printf '%-34s %14d\n' "pendrel-programmer" "$p" "bare dialog at $window" "$b"
printf '%-34s %14.3f\n' "ratio to the bare dialog" "$(echo "scale=4; $p / $b" | bc)"
