#!/usr/bin/env bash
# Start-up of the Windows program under Wine beside a bare Win32 dialog with one button, in the
# same run: both are started alternately on one virtual display (Xvfb), each until its dialog
# shows; prints both medians and their ratio. pendrel-programmer.exe runs on our usbgate.dll (the
# simulated kit), as the GUI tests run it. For reference, the bare dialog with eight drop-down
# lists and the programmer's window alone (its template, no program behind it) join the runs.
# Usage: bench/win32_startup.sh [cross build dir, default build-win64] [runs of each, default 11]
#        [another cross build dir, whose program joins the alternation: a build before a change]
# (scripts/dev windows builds the cross build; the targets needed are startup_timer and its deps.)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-win64}
runs=${2:-11}
other=${3:-}
timer=$dir/tests/win32/gui/startup_timer.exe
bare=$dir/tests/win32/gui/bare_dialog.exe
for f in "$timer" "$bare" "$dir/bin/pendrel-programmer.exe" "$dir/bin/usbgate.dll"; do
  [ -f "$f" ] || { echo "no $f: cmake --build $dir --target startup_timer" >&2; exit 2; }
done
export WINEPREFIX="$PWD/$dir/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
# Wine's programs talk to its server for nearly every window call: thousands of round trips while
# a dialog's controls are made. On an otherwise idle (virtual) machine each of them waits for an
# idle CPU to wake, which tripled the program's start-up here (and made it bimodal) while the bare
# dialog, with few calls, hardly noticed. A spinner at the lowest priority keeps a CPU awake, as a
# desktop in use has; it yields to everything else. WAKE_SPINNER=0 measures without it.
if [ "${WAKE_SPINNER:-1}" != 0 ]; then
  nice -n 19 sh -c 'while :; do :; done' &
  spinner=$!
  trap 'kill "$spinner" 2>/dev/null' EXIT
fi
# Wine sees the Linux root as drive Z:.
zpath() { local p=$1; echo "Z:${p//\//\\}"; }
# The Wine server and the programs live on the one virtual display; the server stays up between
# the starts, as it does on a desktop where Wine already runs.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$1" -p
  "$2" cmd /c exit >/dev/null 2>&1 || true
  "$2" "$3" "$4" "$5" "$6" ${7:+"$7"}
  status=$?
  "$1" -k || true
  exit "$status"' win32-startup "$wineserver" "$wine" "$timer" "$(zpath "$PWD/$dir/bin")" "$(zpath "$PWD/$bare")" "$runs" \
  ${other:+"$(zpath "$(cd "$other" && pwd)/bin")"}
