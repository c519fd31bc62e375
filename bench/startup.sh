#!/usr/bin/env bash
# Start-up of pendrel-programmer against a bare Qt 6 dialog with one button, started alternately
# on a virtual display under a window manager (openbox): the median time until the first window
# is mapped and the median peak resident memory of each, and their ratios.
# Usage: bench/startup.sh [build dir] [runs of each, at least 9]
# Needs the targets pendrel-programmer, bare_dialog and startup_probe, and xvfb-run and openbox.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
for exe in pendrel-programmer bare_dialog startup_probe; do
  [ -x "$build/bin/$exe" ] || { echo "no $build/bin/$exe: build it first" >&2; exit 2; }
done
command -v openbox >/dev/null || { echo "openbox is missing (apt-get install openbox)" >&2; exit 2; }
(( runs >= 9 )) || { echo "at least 9 runs of each" >&2; exit 2; }

# Inside the virtual display: the window manager, then the runs, one line each.
inside() {
  local build=$1 runs=$2
  export XDG_RUNTIME_DIR; XDG_RUNTIME_DIR=$(mktemp -d)
  openbox --sm-disable >/dev/null 2>&1 &
  local wm=$!
  sleep 1
  # One start of each first, so that both find the same warm file cache.
  "$build/bin/startup_probe" --settle 100 "$build/bin/pendrel-programmer" >/dev/null
  "$build/bin/startup_probe" --settle 100 "$build/bin/bare_dialog" >/dev/null
  for _ in $(seq "$runs"); do
    echo "program $("$build/bin/startup_probe" "$build/bin/pendrel-programmer")"
    echo "bare $("$build/bin/startup_probe" "$build/bin/bare_dialog")"
  done
  kill "$wm"
}
results=$(xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f inside); inside \"\$@\"" inside "$build" "$runs")
[ -z "${STARTUP_RAW:-}" ] || echo "$results"

median() {  # kind, column
  awk -v kind="$1" -v column="$2" '$1 == kind { print $column }' <<<"$results" | sort -n |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
program_ms=$(median program 2); bare_ms=$(median bare 2)
program_kb=$(median program 3); bare_kb=$(median bare 3)
printf 'runs of each:            %d, alternately, under openbox on Xvfb\n' "$runs"
printf 'time to mapped window:   program %6.1f ms   bare dialog %6.1f ms   ratio %.2f\n' \
  "$program_ms" "$bare_ms" "$(echo "$program_ms / $bare_ms" | bc -l)"
printf 'peak RSS:                program %6.1f MB   bare dialog %6.1f MB   ratio %.2f\n' \
  "$(echo "$program_kb / 1024" | bc -l)" "$(echo "$bare_kb / 1024" | bc -l)" "$(echo "$program_kb / $bare_kb" | bc -l)"
