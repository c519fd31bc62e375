#!/bin/bash
# In the usbvm guest (tests/usbvm/run.sh wine): pendrel-cli.exe under Wine, with no usbgate.dll
# beside it, reaches a real dongle through Windows' HID functions, Wine's HID bus and hidraw.
# Dongles: A as PD0000031 from the start, E (two interfaces, the program's pipe 2 on interface 1)
# as PD0000035 attached once A is gone. $2: the Windows build, with the Wine prefix its tests used.
winbuild=$2
cd "$(dirname "$0")" && source ./checks.sh
export WINEPREFIX=/tmp/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver
cp -a "$winbuild/wineprefix" "$WINEPREFIX"
# With the SDL bus on (the default), Wine's HID bus never starts its udev bus, which is the one
# that serves hidraw nodes.
"$wine" reg add 'HKLM\System\CurrentControlSet\Services\winebus' /v 'Enable SDL' /t REG_DWORD /d 0 /f > /dev/null 2>&1
# The program alone with its language libraries: the build folder holds our simulated usbgate.dll.
app=$(mktemp -d)
cp "$winbuild"/bin/{pendrel-cli.exe,english.dll,german.dll} "$app/"
cli=$app/pendrel-cli.exe

# Whether a scan lists dongle $2 as model $1.
listed() { run "$wine" "$cli" scan; [ "$status" -eq 0 ] && grep -q "^Dongle $2: model $1" <<< "$out"; }

# Checks the one attached dongle of model $1 with serial number $2. Wine shows a dongle a moment
# after the kernel does, so the first scan may be tried for a while.
model_checks() {
  local model=$1 serial=$2
  await 30 listed "$model" "$serial"
  check "wine $model: scan lists $serial and finds the bridge at 0x20" \
    eval '[ "$status" -eq 0 ] && grep -q "^Dongle $serial: model $model" <<< "$out" && grep -q "^0x20 .*taken as the bridge" <<< "$out"'
  run "$wine" "$cli" write --block 340A4584
  check "wine $model: write verifies" [ "$status" -eq 0 ]
  run "$wine" "$cli" --json read
  check "wine $model: read after write gives the block written" \
    eval '[ "$status" -eq 0 ] && [[ $out == *"\"block\": \"340A4584\""* ]] && [[ $out == *"\"serial\": \"$serial\""* ]]'
}

model_checks A PD0000031
usbvm-ctl detach PD0000031 > /dev/null
usbvm-ctl attach E:PD0000035 > /dev/null && model_checks E PD0000035
"$wineserver" -k 2>/dev/null
summary
