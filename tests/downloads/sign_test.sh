#!/usr/bin/env bash
# The throwaway certificate is private and leaves no key behind, also when openssl fails; a signed
# library, its signature removed, is told apart from another build.
#   sign_test.sh SIGN_SCRIPT PE_FILE
set -euo pipefail
sign=$(realpath "$1") pe=$(realpath "$2")
command -v osslsigncode >/dev/null && command -v python3 >/dev/null || { echo "no osslsigncode or python3: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { if eval "$2"; then echo "ok    $1"; else echo "FAIL  $1"; failures=$((failures + 1)); fi; }
mode() { stat -c %a "$1"; }

# Under the loosest umask, what is made is the owner's alone, and the plain key is gone.
(umask 000 && "$sign" --throwaway "$work/cert" >"$work/exports")
check "folder 700" '[ "$(mode "$work/cert")" = 700 ]'
check "password 600" '[ "$(mode "$work/cert/password")" = 600 ]'
check "PKCS#12 600" '[ "$(mode "$work/cert/signing.p12")" = 600 ]'
check "no plain key left" '[ ! -e "$work/cert/key.pem" ]'

# An openssl that fails at the PKCS#12 step, after the key is written: nothing secret stays.
mkdir "$work/bin"
printf '#!/bin/sh\n[ "$1" = pkcs12 ] && exit 1\nexec %s "$@"\n' "$(command -v openssl)" >"$work/bin/openssl"
chmod +x "$work/bin/openssl"
check "failed openssl is reported" '! PATH="$work/bin:$PATH" "$sign" --throwaway "$work/broken" >/dev/null 2>&1'
check "failed openssl leaves no key or password" '[ -z "$(ls -A "$work/broken" 2>/dev/null)" ]'

# A signed copy matches its unsigned build; a copy changed outside the signature does not.
eval "$(cat "$work/exports")"
mkdir "$work/unsigned" "$work/signed" "$work/changed"
cp "$pe" "$work/unsigned/lib.dll"
cp "$pe" "$work/signed/lib.dll"
"$sign" "$work/signed/lib.dll" >/dev/null
check "signed copy verifies" '"$sign" --verify "$work/signed/lib.dll" >/dev/null'
check "signed copy matches the unsigned build" '"$sign" --matches "$work/unsigned" "$work/signed/lib.dll" >/dev/null'
cp "$work/signed/lib.dll" "$work/changed/lib.dll"
printf '\x5a' | dd of="$work/changed/lib.dll" bs=1 seek=$(($(stat -c %s "$pe") - 1)) conv=notrunc status=none
check "changed copy does not match" '! "$sign" --matches "$work/unsigned" "$work/changed/lib.dll" 2>/dev/null'
check "unsigned file does not count as signed" '! "$sign" --matches "$work/unsigned" "$work/unsigned/lib.dll" 2>/dev/null'
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
