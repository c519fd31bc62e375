#!/bin/bash
# The usbvm guest, in a chroot of the host's root: starts systemd-udevd with the package's rule,
# makes one configfs HID gadget per dongle on its own dummy UDC, starts each dongle's firmware,
# waits until the kernel shows every dongle as hidraw nodes, then runs the command.
# What scripts/usbvm told the guest, and what goes back, is in /run/usbvm/io.
set -uo pipefail
export PATH=/run/usbvm/bin:/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export HOME=/tmp TMPDIR=/tmp LANG=C.UTF-8
unset LC_ALL LC_MESSAGES
io=/run/usbvm/io
run=/run/usbvm
repo=$(cat "$io/repo")
gadget=$(cat "$io/gadget")
firmware_pids=()
# A line on the guest's console (scripts/usbvm --verbose shows it), with the time since boot.
mark() { echo "usbvm: $(cut -d' ' -f1 /proc/uptime) s $*" > /dev/console; }
udevd_pid=

# A failure before the command ran: say what and why on the command's error output.
setup_failed() {
  echo "usbvm: $*" >> "$io/stderr"
  finish 125
}

finish() {
  local pid
  for pid in "${firmware_pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
  for pid in "${firmware_pids[@]}"; do wait "$pid" 2>/dev/null; done
  [ -n "$udevd_pid" ] && kill -TERM "$udevd_pid" 2>/dev/null
  echo "$1" > "$io/status.part" && mv "$io/status.part" "$io/status"
  exit 0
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
# --- the gadgets -------------------------------------------------------------------------------
mapfile -t dongles < "$io/dongles"
mapfile -d '' -t world < "$io/world"
configfs=/sys/kernel/config/usb_gadget
index=0
for spec in "${dongles[@]}"; do
  model=${spec%%:*}
  rest=${spec#*:}
  serial=${rest%%:*}
  own=()
  [ "$rest" != "$serial" ] && read -r -a own <<< "${rest#*:}"
  description=$("$gadget" --describe "$model" 2>&1) || setup_failed "pendrel-gadget --describe $model: $description"
  declare -A d=()
  while IFS='=' read -r key value; do [ -n "$key" ] && d[$key]=$value; done <<< "$description"
  for key in vendor product manufacturer product_name interfaces report_length protocol subclass report_desc; do
    [ -n "${d[$key]:-}" ] || setup_failed "pendrel-gadget --describe $model gave no $key"
  done
  g=$configfs/g$index
  udc=dummy_udc.$index
  mkdir "$g" || setup_failed "cannot make the gadget of $serial"
  echo "${d[vendor]}" > "$g/idVendor"
  echo "${d[product]}" > "$g/idProduct"
  mkdir "$g/strings/0x409"
  printf '%s' "${d[manufacturer]}" > "$g/strings/0x409/manufacturer"
  printf '%s' "${d[product_name]}" > "$g/strings/0x409/product"
  printf '%s' "$serial" > "$g/strings/0x409/serialnumber"
  mkdir "$g/configs/c.1"
  hidg=()
  for ((n = 0; n < d[interfaces]; n++)); do
    f=$g/functions/hid.usb$n
    mkdir "$f"
    echo "${d[protocol]}" > "$f/protocol"
    echo "${d[subclass]}" > "$f/subclass"
    echo "${d[report_length]}" > "$f/report_length"
    # The descriptor's hex as bytes: every pair becomes a \xHH escape for printf.
    printf "$(sed 's/../\\x&/g' <<< "${d[report_desc]}")" > "$f/report_desc"
    ln -s "$f" "$g/configs/c.1/"
    hidg+=(--hidg "/dev/hidg$(cut -d: -f2 < "$f/dev")")
  done
  echo "$udc" > "$g/UDC" || setup_failed "cannot bind the gadget of $serial to $udc"
  printf '%s\n' "$g" > "$run/$serial.gadget"
  printf '%s\n' "$udc" > "$run/$serial.udc"
  printf '%s\n' "${d[interfaces]}" > "$run/$serial.interfaces"
  for ((n = 0; n < 100; n++)); do
    ok=1
    for node in "${hidg[@]}"; do [ "$node" = --hidg ] || [ -c "$node" ] || ok=0; done
    [ "$ok" -eq 1 ] && break
    sleep 0.05
  done
  "$gadget" run --model "$model" --serial "$serial" "${hidg[@]}" --control "$run/$serial.sock" "${world[@]}" "${own[@]}" \
    > "$run/$serial.out" 2> "$run/$serial.log" &
  firmware_pids+=($!)
  echo $! > "$run/$serial.pid"
  unset d
  index=$((index + 1))
done

mark "gadgets bound, firmware started"
# --- ready: every firmware serving, every interface a hidraw node ------------------------------
interfaces_of() { grep -l "^HID_UNIQ=$1\$" /sys/class/hidraw/*/device/uevent 2>/dev/null | wc -l; }
deadline=$((SECONDS + 60))
for spec in "${dongles[@]}"; do
  rest=${spec#*:}
  serial=${rest%%:*}
  pid=$(cat "$run/$serial.pid")
  until grep -qx ready "$run/$serial.out" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || setup_failed "the firmware of $serial ended: $(cat "$run/$serial.log")"
    [ $SECONDS -lt $deadline ] || setup_failed "the firmware of $serial is not ready after 60 s"
    sleep 0.05
  done
  until [ "$(interfaces_of "$serial")" -eq "$(cat "$run/$serial.interfaces")" ]; do
    [ $SECONDS -lt $deadline ] || setup_failed "the kernel shows no hidraw node of $serial after 60 s"
    sleep 0.05
  done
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
