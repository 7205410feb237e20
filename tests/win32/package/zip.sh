#!/usr/bin/env bash
# The portable zip holds exactly the program, the licence, the read-me and the sample lists, in
# one folder, each as it should reach a Windows user.
#
#   zip.sh ZIP VERSION SOURCE_DIR OBJDUMP
set -euo pipefail
zip="$1" version="$2" source="$3" objdump="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

log() { printf 'package.win32.zip: %s\n' "$*"; }
fail() { log "FAIL: $*" >&2; exit 1; }
[[ -f "$zip" ]] || fail "no $zip"

top="Zembrel-$version"
want="$(printf '%s\n' "$top/" "$top/LICENSE.txt" "$top/README.txt" "$top/samples/" "$top/samples/kaomoji.txt" \
    "$top/samples/kigou.txt" "$top/samples/teikei/" "$top/samples/teikei/aisatsu.txt" "$top/zembrel.exe" |
    LC_ALL=C sort)"
got="$(unzip -Z1 "$zip" | LC_ALL=C sort)"
[[ "$got" == "$want" ]] || fail "the zip holds other files than it should:
$(diff <(printf '%s\n' "$want") <(printf '%s\n' "$got") | sed 's/^/    /')"
log "exactly the 6 files and 3 folders"

tmp="$(mktemp -d "${TMPDIR:-/tmp}/zembrel-zip.XXXXXX")"
trap 'rm -rf -- "$tmp"' EXIT
unzip -q "$zip" -d "$tmp"
unpacked="$tmp/$top"

# The lists byte for byte (the CP932 one keeps its CR LF), the read-me as written for Windows, the
# licence with Windows line ends.
for list in kaomoji.txt kigou.txt teikei/aisatsu.txt; do
    cmp -s "$source/samples/$list" "$unpacked/samples/$list" || fail "samples/$list differs from the source tree's"
done
cmp -s "$source/packaging/windows/README.txt" "$unpacked/README.txt" || fail "README.txt differs from the source tree's"
cmp -s <(sed 's/$/\r/' "$source/LICENSE") "$unpacked/LICENSE.txt" || fail "LICENSE.txt is not LICENSE with CR LF"

# A 64-bit Windows GUI program that needs nothing but Windows.
headers="$("$objdump" -p "$unpacked/zembrel.exe")"
grep -q 'file format pei-x86-64' <<<"$headers" || fail "zembrel.exe is not a 64-bit Windows program"
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "zembrel.exe is not a GUI program"
bash "$here/../resources/system_dlls_only.sh" "$objdump" "$unpacked/zembrel.exe" || fail "zembrel.exe imports a non-system DLL"
log PASS
