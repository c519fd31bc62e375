#!/bin/bash
# In the usbvm guest (tests/usbvm/run.sh lines): a production line of three units on every model,
# four lines side by side (then E alone), each on its own dongle (--dongle) with its own log. Each
# firmware has the same three units: the second one corrupts what is written to it.
build=$1
cd "$(dirname "$0")" && source ./checks.sh
cli=$build/bin/pendrel-cli
work=$(mktemp -d)
$cli --simulate --block 340A4584 read --save "$work/office.cfg" > /dev/null

# Runs a line of three on each dongle given (MODEL:SERIAL), side by side, and checks each.
lines_side_by_side() {
  local pids=() entry i model serial
  for entry in "$@"; do
    serial=${entry#*:}
    "$cli" --dongle "$serial" write "$work/office.cfg" --repeat --log "$work/$serial.csv" --count 3 \
      > "$work/$serial.out" 2> "$work/$serial.err" &
    pids+=($!)
  done
  for ((i = 1; i <= $#; i++)); do
    entry=${!i} model=${entry%%:*} serial=${entry#*:}
    await_exit "${pids[$((i - 1))]}" 240
    out=$(cat "$work/$serial.out") err=$(cat "$work/$serial.err")
    check "$model: the line of three ends with the corrupt unit's status (1)" [ "$status" = 1 ]
    out=$(cut -d, -f2- "$work/$serial.csv" 2>/dev/null)
    expected="dongle,bridge,before,written,verified,message
$serial,0x20,00FF0000,340A4584,yes,Transfer settings successfully
$serial,0x20,11223344,340A4584,no,Error when transferring the settings
$serial,0x20,3A0A45FF,340A4584,yes,Transfer settings successfully"
    check "$model: the log has one line per unit, the corrupt one not verified" [ "$out" = "$expected" ]
  done
}

# A to D from the start; E has two HID interfaces, of the kernel's 4, so it comes after them.
lines_side_by_side A:PD0000021 B:PD0000022 C:PD0000023 D:PD0000024
for serial in PD0000021 PD0000022 PD0000023 PD0000024; do usbvm-ctl detach "$serial" > /dev/null; done
usbvm-ctl attach E:PD0000025 > /dev/null
lines_side_by_side E:PD0000025
rm -rf "$work"
summary
