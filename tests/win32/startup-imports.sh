#!/bin/sh
# The libraries a Windows program loads before its first window: only those the window needs.
# The file dialogs', the browser's, COM's and the HID kit's libraries are delay-imported (loaded
# at their first call); linking one of them the ordinary way again fails here.
# Usage: startup-imports.sh <objdump> <program.exe>
set -eu
objdump=$1
program=$2
allowed="kernel32.dll user32.dll gdi32.dll comctl32.dll msvcrt.dll"
status=0
for dll in $("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z'); do
  case " $allowed " in
    *" $dll "*) ;;
    *) echo "$program loads $dll at start: link it through pendrel_delay_import" >&2; status=1 ;;
  esac
done
exit "$status"
