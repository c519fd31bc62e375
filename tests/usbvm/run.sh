#!/bin/bash
# Runs one batch of checks in a usbvm guest: run.sh models|lines|timeout BUILD, or run.sh wine BUILD
# WINBUILD (pendrel-cli.exe of the Windows build WINBUILD under Wine in the guest; BUILD is the
# native build, whose firmware the dongles run). One boot per batch.
# Skipped (77) where the guest cannot be had: not root, or no firmware built.
set -u
check=$1 build=$2
memory=()
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
if [ "$(id -u)" -ne 0 ]; then echo "usbvm checks need root (scripts/usbvm)"; exit 77; fi
if [ ! -x "${PENDREL_GADGET:-$build/bin/pendrel-gadget}" ]; then echo "no pendrel-gadget built"; exit 77; fi
case $check in
  models)
    dongles=(--dongle A:PD0000011 --dongle B:PD0000012)
    world=() ;;
  lines)
    dongles=(--dongle A:PD0000021 --dongle B:PD0000022 --dongle C:PD0000023 --dongle D:PD0000024)
    world=(--line 00FF0000,11223344:corrupts,3A0A45FF) ;;
  wine)
    winbuild=$3
    if [ ! -d "$winbuild/wineprefix" ]; then echo "no Wine prefix in $winbuild (its tests make it)"; exit 77; fi
    dongles=(--dongle A:PD0000031)
    world=()
    # The guest's /tmp takes a copy of the Wine prefix (700 MB).
    memory=(--memory 3072) ;;
  timeout)
    # A guest that cannot finish in time is stopped, with a message and status 124, not waited for.
    cd "$repo" && message=$(scripts/usbvm --build "$build" --timeout 3 -- true 2>&1)
    status=$?
    echo "$message"
    [ "$status" -eq 124 ] && grep -q "^usbvm: the guest did not finish within 3 s; stopped" <<< "$message"
    exit ;;
  *) echo "run.sh models|lines|timeout BUILD, or run.sh wine BUILD WINBUILD" >&2; exit 2 ;;
esac
cd "$repo" && exec scripts/usbvm --build "$build" --timeout 840 "${memory[@]}" "${dongles[@]}" "${world[@]}" -- \
  bash "$here/$check.sh" "$build" "${winbuild:-}"
