#!/usr/bin/env bash
# Two builds of one commit, each from scratch in a build folder of its own, give the same Windows
# downloads byte for byte: the zip, the installer and the zembrel.exe they hold. (The .deb is
# compared with its rebuild from the source package in package.deb.)
#
#   reproducible.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source="$1" work="$2"

log() { printf 'package.win32.reproducible: %s\n' "$*"; }
fail() { log "FAIL: $*" >&2; exit 1; }

rm -rf -- "$work"
mkdir -p "$work"
for n in 1 2; do
    ZEMBREL_WIN32_BUILD="$work/build$n" "$source/scripts/package" -o "$work/out$n" win32 >"$work/build$n.log" 2>&1 ||
        { tail -n 40 "$work/build$n.log" >&2; fail "build $n failed (log: $work/build$n.log)"; }
done
compared=0
for file in "$work"/out1/*.zip "$work"/out1/*-setup.exe "$work"/out1/win32/Zembrel-*/zembrel.exe; do
    [[ -f "$file" ]] || fail "build 1 made no $(basename "$file")"
    other="$work/out2/${file#"$work/out1/"}"
    cmp "$file" "$other" || fail "$(basename "$file") differs between the two builds"
    compared=$((compared + 1))
done
((compared == 3)) || fail "compared $compared files, want 3"
log "the zip, the installer and zembrel.exe are the same in both builds"
rm -rf -- "$work"
log PASS
