#!/usr/bin/env bash
# dist/SHA256SUMS vouches for the files one build made: not an older version's download lying in
# dist/, not a file the build did not name; a name that is not there is an error.
#   checksums_test.sh CHECKSUMS_SCRIPT
set -euo pipefail
script=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/dist"
cd "$work/dist"
echo new >pendrel-programmer-1.2.0.0-win64.zip
echo deb >pendrel-programmer_1.2.0.0_amd64.deb
echo old >pendrel-programmer-1.1.0.0-win64.zip
"$script" . pendrel-programmer-1.2.0.0-win64.zip ./pendrel-programmer_1.2.0.0_amd64.deb >/dev/null
listed=$(cut -c67- SHA256SUMS)
expected=$'pendrel-programmer-1.2.0.0-win64.zip\npendrel-programmer_1.2.0.0_amd64.deb'
[ "$listed" = "$expected" ] || { echo "SHA256SUMS lists other files than the two made:"; echo "$listed"; exit 1; }
sha256sum --check --strict --quiet SHA256SUMS || { echo "SHA256SUMS does not check"; exit 1; }
if "$script" . missing.zip 2>/dev/null; then echo "a missing download was not reported"; exit 1; fi
echo "SHA256SUMS lists exactly the downloads made"
