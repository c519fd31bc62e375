#!/bin/bash
# The usbvm guest's first process, on the host's root: starts systemd-udevd with the package's rule,
# attaches the dongles (usbvm-ctl attach: a configfs HID gadget on a dummy UDC and its firmware,
# until the kernel shows it as hidraw nodes), then runs the command.
# What scripts/usbvm told the guest, and what goes back, is in /run/usbvm/io.
set -uo pipefail
export PATH=/run/usbvm/bin:/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export HOME=/tmp TMPDIR=/tmp LANG=C.UTF-8
unset LC_ALL LC_MESSAGES
io=/run/usbvm/io
run=/run/usbvm
repo=$(cat "$io/repo")
gadget=$(cat "$io/gadget")
# A line on the guest's console (scripts/usbvm --verbose shows it), with the time since boot.
mark() { echo "usbvm: $(cut -d' ' -f1 /proc/uptime) s $*" > /dev/console; }
udevd_pid=

# A failure before the command ran: say what and why on the command's error output.
setup_failed() {
  { echo "usbvm: $*"; echo "usbvm: the kernel's last words:"; dmesg | tail -n 8; } >> "$io/stderr"
  finish 125
}

finish() {
  local pidfile
  # The guest is going: the firmware gets its SIGTERM, and a second to end.
  for pidfile in "$run"/*.pid; do [ -e "$pidfile" ] && kill -TERM "$(cat "$pidfile")" 2>/dev/null; done
  sleep 1
  [ -n "$udevd_pid" ] && kill -TERM "$udevd_pid" 2>/dev/null
  echo "$1" > "$io/status.part" && mv "$io/status.part" "$io/status"
  sync
  # The first process may not end: the kernel would panic. Power off instead (sysrq o).
  echo o > /proc/sysrq-trigger
  sleep 30
}

# --- udev with the package's rule (the host's rules, and ours from the tree) ------------------
mkdir -p /run/udev/rules.d "$run/bin"
cp "$repo/res/udev/70-pendrel-programmer.rules" /run/udev/rules.d/
ln -sf "$repo/scripts/usbvm.d/usbvm-ctl" "$run/bin/usbvm-ctl"
echo "$gadget" > "$run/gadget"
udevd=$(command -v systemd-udevd || echo /lib/systemd/systemd-udevd)
if [ -x "$udevd" ]; then
  "$udevd" 2>"$run/udevd.log" &
  udevd_pid=$!
else
  echo "usbvm: no systemd-udevd on the host: the udev rule is not in force" >> "$io/stderr"
fi

mark "udevd started"
# --- the dongles, attached as usbvm-ctl attaches them -------------------------------------------
cp "$io/world" "$run/world"
mapfile -t dongles < "$io/dongles"
for spec in "${dongles[@]}"; do
  message=$(usbvm-ctl attach "$spec" 2>&1) || setup_failed "$message"
done
[ -n "$udevd_pid" ] && udevadm settle --timeout=30
cut -d' ' -f1 /proc/uptime > "$io/ready"
mark "ready"

# --- the command -------------------------------------------------------------------------------
mapfile -d '' -t command < "$io/command"
cd "$(cat "$io/cwd")" 2>/dev/null || cd /
"${command[@]}" < /dev/null >> "$io/stdout" 2>> "$io/stderr"
status=$?
mark "command ended with status $status"
finish "$status"
