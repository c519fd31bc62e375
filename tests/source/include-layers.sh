#!/bin/sh
# The layers' one-way rule, read from the sources: no front end (cli, qt, win32) includes from
# another, the core (app, panels, config, device) from none, and the device layer with its kits
# from nothing above it. Prints each include that breaks the rule; fails when there is one.
# Usage: include-layers.sh SOURCE_DIR
src=${1:?usage: include-layers.sh SOURCE_DIR}/src
found=0
check() {  # check FOLDER PATTERN: includes in FOLDER whose path matches PATTERN break the rule
  if hits=$(grep -rEn "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($2)/" "$src/$1"); then
    printf '%s\n' "$hits"
    found=1
  fi
}
check cli 'qt|win32'
check qt 'cli|win32'
check win32 'cli|qt'
for core in app panels config; do check "$core" 'cli|qt|win32'; done
check device 'app|cli|qt|win32'
[ "$found" -eq 0 ] || echo "include-layers: the includes above cross the layers the wrong way" >&2
exit "$found"
