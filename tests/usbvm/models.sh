#!/bin/bash
# In the usbvm guest (tests/usbvm/run.sh models): every model through the kernel's USB stack,
# usbhid, hidraw and hidapi; several dongles and their claims; node permissions with and without
# the udev rule; the Qt dialog; a dongle unplugged in the middle of a write.
# Dongles: A..E as PD0000011..PD0000015 at the default world (A and B from the start, the others
# attached here), PD0000019 (model A) with its bridge at 0x01 and 0.75 s per report, so that a
# write can be caught in its middle.
build=$1
cd "$(dirname "$0")" && source ./checks.sh
cli=$build/bin/pendrel-cli
work=$(mktemp -d)
$cli --simulate --block 340A4584 read --save "$work/office.cfg" > /dev/null

# --- every model: listed with its serial, read, write with verify ------------------------------
# Checks one attached dongle of model $1 with serial number $2.
model_checks() {
  local model=$1 serial=$2
  run "$cli" scan
  check "$model: scan lists $serial as model $model" \
    grep -qx "Dongle $serial: model $model, this user may open it, free" <<< "$out"
  run "$cli" --dongle "$serial" scan
  check "$model: --dongle $serial scan finds the bridge at 0x20" \
    eval '[ "$status" -eq 0 ] && grep -q "^0x20 .*taken as the bridge" <<< "$out"'
  run "$cli" --dongle "$serial" --json read
  check "$model: read gives the bridge's block" eval '[ "$status" -eq 0 ] && [[ $out == *"\"block\": \"3A0A45FF\""* ]]'
  run "$cli" --dongle "$serial" write "$work/office.cfg"
  check "$model: write verifies" [ "$status" -eq 0 ]
  run "$cli" --dongle "$serial" --json read
  check "$model: read after write gives the block written" \
    eval '[ "$status" -eq 0 ] && [[ $out == *"\"block\": \"340A4584\""* ]] && [[ $out == *"\"serial\": \"$serial\""* ]]'
}

# The guest starts with A and B; the kernel serves 4 HID interfaces, so C and D come and go
# before E (two interfaces) comes.
run "$cli" scan
check "scan without --dongle lists both dongles and says how to choose one" \
  eval '[ "$status" -eq 0 ] && grep -q "^Dongle PD0000011: model A" <<< "$out" && grep -q "^Dongle PD0000012: model B" <<< "$out" && grep -q "^2 dongles are attached" <<< "$out"'
model_checks A PD0000011
model_checks B PD0000012
usbvm-ctl attach C:PD0000013 > /dev/null && model_checks C PD0000013
usbvm-ctl attach D:PD0000014 > /dev/null && model_checks D PD0000014
usbvm-ctl detach PD0000013 > /dev/null
usbvm-ctl detach PD0000014 > /dev/null
usbvm-ctl attach E:PD0000015 > /dev/null && model_checks E PD0000015

# --- one dongle, one program -------------------------------------------------------------------
usbvm-ctl bridge-out PD0000011 > /dev/null
"$cli" --dongle PD0000011 write "$work/office.cfg" --repeat --log "$work/held.csv" > /dev/null 2>&1 &
line=$!
held() { "$cli" scan 2>/dev/null | grep -q "^Dongle PD0000011: .*in use by another program"; }
await 20 held
run "$cli" --dongle PD0000011 read
check "a second program on a held dongle is refused (exit 6)" \
  eval '[ "$status" -eq 6 ] && [[ $err == *"in use by another program"* ]]'
run "$cli" --dongle PD0000012 read
check "the other dongle serves meanwhile" [ "$status" -eq 0 ]
kill -INT "$line"
await_exit "$line" 20
check "the waiting line ends on Ctrl-C" [ "$status" -eq 0 ]
usbvm-ctl bridge-in PD0000011 > /dev/null

# --- permissions: root-only node, then the rule with a seat's user -----------------------------
node=$(hidraw_of PD0000012)
as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
run stat -c '%U %a' "$node"
check "without a seat, $node stays root's alone (0600)" [ "$out" = "root 600" ]
run udevadm info --query=property "$node"
check "the rule tags the dongle's node for the seat's user (uaccess)" grep -q '^CURRENT_TAGS=.*:uaccess:' <<< "$out"
run "${as_nobody[@]}" "$cli" --dongle PD0000012 read
check "nobody may not open it: exit 3, the node named" eval '[ "$status" -eq 3 ] && [[ $err == *"$node"* ]]'
run "${as_nobody[@]}" "$cli" scan
check "scan shows nobody may not open it" grep -q "^Dongle PD0000012: model B, this user may not open it" <<< "$out"
# What logind would say: nobody is the active user at seat0. udev's uaccess builtin reads this.
mkdir -p /run/systemd/seats
printf 'ACTIVE=c1\nACTIVE_UID=65534\n' > /run/systemd/seats/seat0
udevadm trigger --action=change --subsystem-match=hidraw && udevadm settle --timeout=20
run "${as_nobody[@]}" "$cli" --dongle PD0000012 read
check "with the rule in force the seat's user reads the bridge" [ "$status" -eq 0 ]
rm -rf /run/systemd/seats
udevadm trigger --action=change --subsystem-match=hidraw && udevadm settle --timeout=20

# --- the Qt dialog: Connect, Write and Read on model E (pipe 2 is its second interface) --------
usbvm-ctl unplug PD0000011 > /dev/null
usbvm-ctl unplug PD0000012 > /dev/null
if [ -x "$build/bin/usbvm_dialog_check" ]; then
  run env QT_QPA_PLATFORM=offscreen USBVM_SERIAL=PD0000015 "$build/bin/usbvm_dialog_check" --gtest_brief=1
  check "the dialog's Connect, Write and Read over USB" [ "$status" -eq 0 ]
fi
usbvm-ctl detach PD0000015 > /dev/null
usbvm-ctl detach PD0000012 > /dev/null

# --- unplugged in the middle of a write --------------------------------------------------------
usbvm-ctl attach "A:PD0000019:--bridge 0x01 --latency 750" > /dev/null
log=$work/unplug.csv
"$cli" --verbose --dongle PD0000019 write "$work/office.cfg" --repeat --log "$log" > "$work/unplug.out" 2> "$work/unplug.err" &
line=$!
# The trace shows the block's write report once it went out; the verify still needs three
# replies of 0.75 s each (within the read time-out of 1 s), time enough to pull the plug
# meanwhile, straight at the gadget's UDC file (no script to start), as a hand pulls it: the
# program's wait ends because the dongle went, not because a reply was late.
grep -m1 -q '^> pipe 1: 02 C6' < <(timeout 90 tail -n +1 -f "$work/unplug.err")
echo "" > "$(cat /run/usbvm/PD0000019.gadget)/UDC"
await_exit "$line" 20
out=$(cat "$work/unplug.out") err=$(grep -v '^[<>] pipe' "$work/unplug.err")
check "unplugged mid-write: the line ends, nothing hangs" [ "$status" != hung ]
check "unplugged mid-write: the program says the dongle is gone (exit 3)" \
  eval '[ "$status" = 3 ] && [[ $err == *"No USB-Dongle with the serial number PD0000019 is attached."* ]]'
out=$(cat "$log")
check "unplugged mid-write: the unit's record says not verified, none says verified" \
  eval '[ "$(grep -c ",340A4584,no," "$log")" = 1 ] && ! grep -q ",yes," "$log"'
check "unplugged mid-write: the record and the terminal say the dongle is gone, not the bridge" \
  eval 'grep -q "The USB-Dongle PD0000019 is gone" "$log" && [[ $err == *"The USB-Dongle PD0000019 is gone"* ]]'
usbvm-ctl replug PD0000019 > /dev/null
run "$cli" --dongle PD0000019 --json read
check "after replug a new Connect reads the bridge" [ "$status" -eq 0 ]

rm -rf "$work"
summary
