#!/usr/bin/env bash
# Time of pendrel-cli write + verify through a real Linux kernel (scripts/usbvm: a USB HID gadget,
# the kernel's USB stack, usbhid, hidraw, hidapi) for an 8-byte model (A) and a 64-byte model (D),
# next to the same on the simulated dongle at 1 ms per report; and how long the guest takes to
# start. The guest runs under QEMU without KVM, so its times are those of an emulated CPU.
# Usage: bench/usbvm_write_time.sh [build dir] [runs]   (as root, as scripts/usbvm)
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-10}
cli=$build/bin/pendrel-cli
[ -x "$cli" ] || { echo "no $cli: build the pendrel-cli target first" >&2; exit 2; }

# measure LABEL ARGS...: best and mean wall time of `pendrel-cli ARGS` over the runs.
measure() {
  local label=$1 best=999999 total=0 start end ms
  shift
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$cli" "$@" >/dev/null
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    total=$(( total + ms ))
    (( ms < best )) && best=$ms
  done
  printf '%-58s best %4d ms  mean %4d ms  (%d runs)\n' "$label" "$best" $(( total / runs )) "$runs"
}

if [ "${3:-}" = --in-guest ]; then
  measure "guest: process start (decode, no dongle)" decode 340A4584
  for serial in PD0000031 PD0000034; do
    model=$([ $serial = PD0000031 ] && echo "A, 8-byte" || echo "D, 64-byte")
    measure "guest, model $model: write --block at 0x20" --dongle $serial write --block 340A4584 --address 0x20
    measure "guest, model $model: write --block, Connect scans to 0x20" --dongle $serial write --block 340A4584
  done
  exit 0
fi

claims=$(mktemp -d)
trap 'rm -rf "$claims"' EXIT
export PENDREL_CLAIM_SPACE=$claims
measure "host: process start (decode, no dongle)" decode 340A4584
for product in A D; do
  measure "simulated, model $product, 1 ms per report: write --block at 0x20" \
    --simulate --product $product --latency 1 write --block 340A4584 --address 0x20
  measure "simulated, model $product, 1 ms per report: Connect scans to 0x20" \
    --simulate --product $product --latency 1 write --block 340A4584
done
unset PENDREL_CLAIM_SPACE
cd "$(dirname "$0")/.."
scripts/usbvm --verbose --build "$build" --dongle A:PD0000031 --dongle D:PD0000034 -- \
  bash bench/usbvm_write_time.sh "$build" "$runs" --in-guest 2> >(grep -E '^usbvm: (guest ready|[0-9.]+ s wall)' >&2)
