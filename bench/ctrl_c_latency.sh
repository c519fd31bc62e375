#!/usr/bin/env bash
# How long Ctrl-C takes to end a production line on the simulated dongle with 1 ms per report:
# the line runs over many bridges, SIGINT comes at a different moment each run, and the time
# from the signal to the program's end is measured (it finishes the bridge in work first). Also
# checks that the log then holds only whole lines.
# Usage: bench/ctrl_c_latency.sh [build dir] [runs]
set -euo pipefail
cli=${1:-build}/bin/pendrel-cli
runs=${2:-20}
[ -x "$cli" ] || { echo "no $cli: build the pendrel-cli target first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PENDREL_CLAIM_SPACE=$work/claims  # not the claims of a program the user has open
printf '[switch_0]\r\naddress_type=1\r\naddress=5\r\nmode=4\r\nscene=3\r\n' > "$work/unit.cfg"
units=$(printf '3A0A45FF,%.0s' $(seq 200)); units=${units%,}

times=()
for run in $(seq "$runs"); do
  log="$work/line-$run.csv"
  "$cli" --simulate --latency 1 --line "$units" write "$work/unit.cfg" --repeat --log "$log" --poll 50 >/dev/null &
  pid=$!
  # A moment spread over about two bridges and the wait between them.
  sleep "0.$(printf '%03d' $(( (run * 397) % 1000 )))"
  sleep 0.3
  start=$(date +%s%N)
  kill -INT "$pid"
  wait "$pid" || true
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 )))
  # Every line whole: 7 fields and its line end.
  if [ -n "$(tail -c 1 "$log")" ] || awk -F, 'NF != 7 { bad = 1 } END { exit !bad }' "$log"; then
    echo "run $run: the log holds a line that is not whole" >&2
    exit 1
  fi
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
total=0; for t in "${times[@]}"; do total=$((total + t)); done
printf 'Ctrl-C to end of line at --latency 1 (%d runs): min %d ms, median %d ms, mean %d ms, max %d ms\n' \
  "$runs" "$(head -1 <<<"$sorted")" "$(sed -n "$(( (runs + 1) / 2 ))p" <<<"$sorted")" $((total / runs)) "$(tail -1 <<<"$sorted")"
