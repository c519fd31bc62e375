#!/usr/bin/env bash
# CI removes its throwaway certificate on every exit: here the Windows build fails (a stand-in
# scripts/dev whose every other verb passes) and the certificate's folder must be gone after it.
#   ci_certificate_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(realpath "$1")
command -v openssl >/dev/null || { echo "no openssl: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/.ci" "$work/tree/scripts"
cp "$source_dir/.ci/run" "$work/tree/.ci/run"
cp "$source_dir/scripts/sign" "$source_dir/scripts/checksums" "$work/tree/scripts/"
cat >"$work/tree/scripts/dev" <<STUB
#!/usr/bin/env bash
case "\$1" in
  windows) dirname "\$PENDREL_SIGN_PKCS12" >"$work/certificate-folder"; echo "cross build failed" >&2; exit 1 ;;
  package) mkdir -p dist && touch dist/stand-in.deb ;;
esac
STUB
chmod +x "$work/tree/scripts/dev"
if "$work/tree/.ci/run" >"$work/ci.log" 2>&1; then echo "CI passed although its Windows build failed"; exit 1; fi
[ -s "$work/certificate-folder" ] || { echo "the Windows build was not reached:"; cat "$work/ci.log"; exit 1; }
folder=$(cat "$work/certificate-folder")
[ ! -e "$folder" ] || { echo "the certificate folder $folder is left after a failed build:"; ls -l "$folder"; exit 1; }
echo "the certificate is gone after a failed build"
