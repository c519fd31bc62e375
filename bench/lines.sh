#!/usr/bin/env bash
# Several production lines on one PC, one per simulated dongle (--dongle), each with its own log
# on the disk (fsync per bridge): bridges per second of 1, 2, 4 and 8 lines side by side, added
# up, at 0 ms and at 1 ms per report. Then how long a second program takes to be turned away from
# a dongle that a running line holds (exit status 6), beside the time the program takes to start
# and end at all. The lines take each unit at once and count it gone at its first silence
# (--gone-after 0 --steady-for 0): the program's cost is measured, not the settle times.
# Usage: bench/lines.sh [build dir] [bridges per line] [refused runs]
set -euo pipefail
build=${1:-build}
cli=$build/bin/pendrel-cli
units=${2:-100}
runs=${3:-30}
[ -x "$cli" ] || { echo "no $cli: build the pendrel-cli target first" >&2; exit 2; }
# On the build's disk, not a memory file system: the logs' fsync is part of the cost.
work=$(mktemp -d "$build/bench-lines.XXXXXX")
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
# Claims of their own: the runs meet neither a program the user has open nor another bench.
export PENDREL_CLAIM_SPACE=$work/claims
printf '[switch_0]\r\naddress_type=1\r\naddress=5\r\nmode=4\r\nscene=3\r\n' > "$work/unit.cfg"
line=$(printf '3A0A45FF,%.0s' $(seq "$units")); line=${line%,}
nproc_=$(nproc)

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Lines side by side on dongles PD0000042 onwards of one world of 8; prints bridges per second.
run_lines() {  # count latency
  local count=$1 latency=$2 pids=() start end bridges=0
  rm -f "$work"/line-*.csv
  start=$(now_ms)
  for i in $(seq 0 $((count - 1))); do
    "$cli" --simulate --dongles 8 --latency "$latency" --line "$line" --line-gap 1 \
      --dongle "PD00000$((42 + i))" write "$work/unit.cfg" --repeat --log "$work/line-$i.csv" \
      --count "$units" --poll 0 --gone-after 0 --steady-for 0 >/dev/null &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || { echo "a line failed (status $?)" >&2; exit 1; }
  done
  end=$(now_ms)
  for i in $(seq 0 $((count - 1))); do
    bridges=$(( bridges + $(grep -c ',yes,' "$work/line-$i.csv") ))
  done
  [ "$bridges" -eq $((count * units)) ] || { echo "$bridges bridges verified, $((count * units)) expected" >&2; exit 1; }
  awk -v b="$bridges" -v ms=$((end - start)) -v n="$count" -v l="$latency" \
    'BEGIN { f = "%d line%s, %d ms per report: %5d bridges in %6d ms = %7.1f bridges/s (%.1f per line)\n";
             printf f, n, (n > 1 ? "s" : " "), l, b, ms, b * 1000 / ms, b * 1000 / ms / n }'
}

echo "== $units bridges per line, logs with fsync on $(df --output=source "$work" | tail -1), $nproc_ CPUs"
for latency in 0 1; do
  for count in 1 2 4 8; do run_lines "$count" "$latency"; done
done

# A line that waits for a bridge holds PD0000042 from its first Connect on; --verbose shows that
# Connect's first report.
"$cli" --verbose --simulate --bridge none write "$work/unit.cfg" --repeat --log "$work/held.csv" --poll 50 \
  >/dev/null 2>"$work/held.err" &
holder=$!
for _ in $(seq 500); do grep -q '^> pipe' "$work/held.err" && break; sleep 0.01; done
grep -q '^> pipe' "$work/held.err" || { echo "the holding line did not connect" >&2; exit 1; }

stats() {  # label, then times in ms
  local label=$1; shift
  local sorted n
  sorted=$(printf '%s\n' "$@" | sort -n); n=$#
  printf '%-44s min %3d ms  median %3d ms  max %3d ms  (%d runs)\n' "$label" \
    "$(head -1 <<<"$sorted")" "$(sed -n "$(( (n + 1) / 2 ))p" <<<"$sorted")" "$(tail -1 <<<"$sorted")" "$n"
}
refused=() started=()
for _ in $(seq "$runs"); do
  start=$(now_ms)
  status=0; "$cli" --simulate read >/dev/null 2>&1 || status=$?
  end=$(now_ms)
  [ "$status" -eq 6 ] || { echo "the second program ended with $status, not 6" >&2; exit 1; }
  refused+=($((end - start)))
  start=$(now_ms); "$cli" decode 340A4584 >/dev/null; end=$(now_ms)
  started+=($((end - start)))
done
kill -INT "$holder"; wait "$holder" || true
stats "second program turned away (exit status 6)" "${refused[@]}"
stats "program start and end alone (decode)" "${started[@]}"
