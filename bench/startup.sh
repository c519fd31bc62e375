#!/usr/bin/env bash
# Start-up of pendrel-programmer against a bare Qt 6 dialog with one button, started alternately
# on a virtual display under a window manager (openbox). For each: the median time until its
# first window is mapped, the median CPU time it used until then, and the median peak resident
# memory (half a second after the map, once the window is painted); then the program's ratios.
#
# The bare dialog runs twice per round: at the size of the programmer's window (the yardstick: a
# window's backing store grows with its area, and that is not start-up work) and at its own small
# size (for reference).
#
# Usage: bench/startup.sh [build dir] [runs of each, at least 9]
#   PROGRAM=path  measure another build of the programmer against the same bare dialog
# Needs the targets pendrel-programmer, bare_dialog and startup_probe, xvfb-run and openbox.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
program=${PROGRAM:-$build/bin/pendrel-programmer}
window=635x413  # the programmer's window at 96 dpi, without the frame
for exe in "$program" "$build/bin/bare_dialog" "$build/bin/startup_probe"; do
  [ -x "$exe" ] || { echo "no $exe: build it first" >&2; exit 2; }
done
command -v openbox >/dev/null || { echo "openbox is missing (apt-get install openbox)" >&2; exit 2; }
(( runs >= 9 )) || { echo "at least 9 runs of each" >&2; exit 2; }

# On the virtual display: the runs, one line each.
runs_of_each() {
  local probe=$1 program=$2 bare=$3 window=$4 runs=$5
  # One start of each first, so that both find the same warm file cache.
  "$probe" --settle 100 "$program" >/dev/null
  "$probe" --settle 100 "$bare" "$window" >/dev/null
  for _ in $(seq "$runs"); do
    echo "program $("$probe" "$program")"
    echo "bare $("$probe" "$bare" "$window")"
    echo "small $("$probe" "$bare")"
  done
}
source "$(dirname "$0")/desktop.sh"
results=$(on_desktop runs_of_each "$build/bin/startup_probe" "$program" "$build/bin/bare_dialog" "$window" "$runs" 2>/dev/null)
[ -z "${STARTUP_RAW:-}" ] || echo "$results"

median() {  # kind, column
  awk -v kind="$1" -v column="$2" '$1 == kind { print $column }' <<<"$results" | sort -n |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { echo "scale=3; $1 / $2" | bc; }
printf '%d runs of each, alternately, under openbox on Xvfb; medians\n' "$runs"
printf '%-34s %14s %12s %12s\n' "" "mapped after" "CPU until" "peak RSS"
for kind in program bare small; do
  case $kind in
    program) label="pendrel-programmer" ;;
    bare) label="bare dialog at $window" ;;
    small) label="bare dialog, its own size" ;;
  esac
  printf '%-34s %11.1f ms %9.1f ms %9.1f MB\n' "$label" "$(median $kind 2)" "$(median $kind 4)" \
    "$(echo "scale=2; $(median $kind 3) / 1024" | bc)"
done
for kind in bare small; do
  printf 'ratio to the bare dialog%-10s %14.2f %12.2f %12.2f\n' "$([ $kind = small ] && echo ', small')" \
    "$(ratio "$(median program 2)" "$(median $kind 2)")" "$(ratio "$(median program 4)" "$(median $kind 4)")" \
    "$(ratio "$(median program 3)" "$(median $kind 3)")"
done
