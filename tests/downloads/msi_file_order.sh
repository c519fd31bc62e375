#!/usr/bin/env bash
# The MSI's file list comes out in one order whatever the builder's locale: the staged names below
# sort B, _c, a in byte order and a, B, _c in German or English collation.
#   msi_file_order.sh MSI_FILES_SCRIPT
set -euo pipefail
script=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A German locale of our own (LOCPATH), so that the system's locales are not needed or changed.
localedef -i de_DE -f UTF-8 "$work/de_DE.UTF-8" 2>/dev/null || { echo "no localedef or de_DE source: skipped"; exit 77; }
mkdir -p "$work/stage/guide"
touch "$work/stage/a.txt" "$work/stage/B.txt" "$work/stage/_c.txt" "$work/stage/guide/x.html"

names() { sed -n 's/.*<File Id="[^"]*" Name="\([^"]*\)".*/\1/p'; }
(cd "$work" && LC_ALL=C "$script" stage) >"$work/c.wxs"
(cd "$work" && LOCPATH="$work" LC_ALL=de_DE.UTF-8 "$script" stage) >"$work/de.wxs"
expected=$'B.txt\n_c.txt\na.txt\nx.html'
[ "$(names <"$work/c.wxs")" = "$expected" ] ||
  { echo "files not in byte order under LC_ALL=C:"; names <"$work/c.wxs"; exit 1; }
cmp -s "$work/c.wxs" "$work/de.wxs" ||
  { echo "the file list under de_DE.UTF-8 differs from the one under C:"; diff "$work/c.wxs" "$work/de.wxs"; exit 1; }
echo "one file list under C and de_DE.UTF-8"
