#!/usr/bin/env bash
# The MSI of the x86-64 programs from the staged folder (scripts/dev windows):
#   make-msi.sh STAGE VERSION ICON OUT [SALT]
# Every staged file goes in, subfolders too, with no list to keep by hand (msi-files.sh). The
# same staged files, version and sources give the same MSI byte for byte: its product code
# follows from what goes in, its package code from the finished database, its times from
# SOURCE_DATE_EPOCH. SALT, mixed into the product code, stands for other content (the installer
# test's rebuild of the same version).
set -euo pipefail
stage=$1 version=$2 icon=$3 out=$4 salt=${5:-}
stage=$(realpath --relative-to=. "$stage")  # wixl 0.101 finds no file by an absolute Source
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# An RFC 4122 name-based GUID from a hexadecimal digest.
guid() {
  local h=$1
  printf '%s-%s-5%s-%x%s-%s\n' "${h:0:8}" "${h:8:4}" "${h:13:3}" $(((0x${h:16:1} & 3) | 8)) "${h:17:3}" "${h:20:12}" |
    tr a-f A-F
}
digest() { sha256sum | cut -c1-64; }

"$here/msi-files.sh" "$stage" >"$work/files.wxs"
product=$(guid "$({
  echo "$version $salt"
  cat "$here/pendrel-programmer.wxs" "$icon"
  (cd "$stage" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
} | digest)")
wixl -a x64 -D Version="$version" -D ProductCode="$product" -D Icon="$icon" -o "$out" \
  "$here/pendrel-programmer.wxs" "$work/files.wxs"

mkdir "$work/fixed"
# wixl 0.101 drops IncludeMaximum: the row that finds installed versions is made to take this
# version too (768: minimum and maximum inclusive), so a rebuild replaces what is installed.
msiinfo export "$out" Upgrade >"$work/Upgrade.idt"
awk -F'\t' 'BEGIN { OFS = "\t" } NR > 3 && $7 ~ /^OLDERINSTALLED\r?$/ { $5 = 768 } { print }' \
  "$work/Upgrade.idt" >"$work/fixed/Upgrade.idt"
# wixl 0.101 knows no Environment element: the row that appends the folder to the machine's PATH
# (=: set at install, -: taken out at uninstall, *: the machine's, [~];: after what is there) and
# the two standard actions that carry it out are added here. The component PathEntry is in the wxs.
printf '%s\r\n' $'Environment\tName\tValue\tComponent_' $'s72\tl255\tL255\ts72' $'Environment\tEnvironment' \
  $'PathEntry\t=-*PATH\t[~];[INSTALLDIR]\tPathEntry' >"$work/fixed/Environment.idt"
msiinfo export "$out" InstallExecuteSequence >"$work/fixed/InstallExecuteSequence.idt"
printf '%s\r\n' $'RemoveEnvironmentStrings\t\t3300' $'WriteEnvironmentStrings\t\t5200' \
  >>"$work/fixed/InstallExecuteSequence.idt"
for table in Upgrade Environment InstallExecuteSequence; do
  msibuild "$out" -i "$work/fixed/$table.idt"
done

# wixl makes up a package code and the times at each run: they are set from the content.
"$here/msi-summary.py" "$out" 00000000-0000-0000-0000-000000000000 "$SOURCE_DATE_EPOCH"
"$here/msi-summary.py" "$out" "$(guid "$(digest <"$out")")" "$SOURCE_DATE_EPOCH"
