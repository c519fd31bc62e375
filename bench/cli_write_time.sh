#!/usr/bin/env bash
# Time of pendrel-cli write + verify on the simulated dongle with 1 ms per report, against the
# floor of the reports it sends (each report, out or in, waits the latency once).
# Usage: bench/cli_write_time.sh [build dir] [runs]
set -euo pipefail
cli=${1:-build}/bin/pendrel-cli
runs=${2:-10}
[ -x "$cli" ] || { echo "no $cli: build the pendrel-cli target first" >&2; exit 2; }
claims=$(mktemp -d)
trap 'rm -rf "$claims"' EXIT
export PENDREL_CLAIM_SPACE=$claims  # not the claims of a program the user has open

measure() {  # label, then the arguments after --simulate --latency 1
  local label=$1; shift
  local reports best=999999 total=0
  reports=$("$cli" --verbose --simulate --latency 1 "$@" 2>&1 >/dev/null | grep -c '^[<>] pipe')
  for _ in $(seq "$runs"); do
    local start end ms
    start=$(date +%s%N)
    "$cli" --simulate --latency 1 "$@" >/dev/null
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    total=$(( total + ms ))
    (( ms < best )) && best=$ms
  done
  printf '%-44s %4d reports  floor %4d ms  best %4d ms  mean %4d ms  (%d runs)\n' \
    "$label" "$reports" "$reports" "$best" $(( total / runs )) "$runs"
}

# The cost of starting the program at all, with no report sent.
start=$(date +%s%N); for _ in $(seq "$runs"); do "$cli" decode 340A4584 >/dev/null; done; end=$(date +%s%N)
printf '%-44s %4d reports  floor %4d ms  mean %4d ms  (%d runs)\n' "process start (decode, no dongle)" 0 0 \
  $(( (end - start) / 1000000 / runs )) "$runs"
measure "write --block at a known address"    write --block 340A4584 --address 0x20
measure "write --block, Connect scans to 0x20"  write --block 340A4584
measure "write --block, Connect scans to 0x7F" --bridge 0x7F write --block 340A4584
measure "read at a known address"              read --address 0x20
