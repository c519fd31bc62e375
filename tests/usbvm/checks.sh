# Helpers of the checks that run in the usbvm guest: each check prints one line, a failed one
# what it saw; `summary` ends the script with "N passed, N failed" and a status to match.
passed=0
failed=0
out= err= status=0

# Runs a command, keeping its output, errors and exit status for the checks that follow. A
# command that takes over 60 s is stopped (status 124): a hang fails its check, not the batch.
run() {
  local errfile
  errfile=$(mktemp)
  out=$(timeout -k 5 60 "$@" 2>"$errfile")
  status=$?
  err=$(cat "$errfile")
  rm -f "$errfile"
}

# check NAME TEST...: TEST is a command (often [[ ... ]]) that holds when the check passes.
check() {
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok    $name"
  else
    failed=$((failed + 1))
    echo "FAIL  $name"
    echo "      last command: status $status"
    [ -n "$out" ] && sed 's/^/      out: /' <<< "$out"
    [ -n "$err" ] && sed 's/^/      err: /' <<< "$err"
  fi
  return 0
}

# Waits up to `seconds` for a command to hold, checking every 0.1 s.
await() {
  local seconds=$1 tries
  shift
  for ((tries = 0; tries < seconds * 10; tries++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to `seconds` for a background process to end; kills it when it does not.
# Its exit status lands in `status`.
await_exit() {
  local pid=$1 seconds=$2
  if await "$seconds" eval "! kill -0 $pid 2>/dev/null"; then
    wait "$pid"
    status=$?
    return 0
  fi
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  status=hung
  return 1
}

# The hidraw nodes of the dongle with serial number $1.
hidraw_of() {
  local uevent
  for uevent in /sys/class/hidraw/*/device/uevent; do
    grep -qx "HID_UNIQ=$1" "$uevent" && echo "/dev/$(basename "$(dirname "$(dirname "$uevent")")")"
  done
}

summary() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}
