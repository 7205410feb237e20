#!/usr/bin/env bash
# The Windows installer as a user runs it, silently (/S), in the shared Wine session: it installs
# for this user only, its Start menu shortcut points at a zembrel.exe that opens its window on the
# user's own lists folder (Documents\Zembrel, made with the samples), neither it nor the
# uninstaller replaces or removes the files of a running Zembrel (status 2), an install over an
# install keeps a list the user added to the samples, and the silent uninstaller takes away
# everything it added to the prefix and leaves the user's lists.
#
#   wine-session.sh exec STATE_DIR bash installer.sh SETUP_EXE DRIVER_EXE VERSION WORK_DIR
set -euo pipefail
if (($# < 4)); then
    echo "usage: $0 SETUP_EXE DRIVER_EXE VERSION WORK_DIR" >&2
    exit 2
fi
name=installer
setup="$(realpath -e -- "$1")"
driver="$(realpath -e -- "$2")"
version="$3"
work="$(realpath -m -- "$4")/installer"
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cleanup() {
    local rc=$?
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null
    # A failed run must not leave an installed copy for the next one.
    if ((rc != 0)) && [[ -n "${instdir:-}" && -e "$instdir/uninstall.exe" ]]; then
        timeout 60 wine "$instdir/uninstall.exe" /S </dev/null >/dev/null 2>&1 || true
    fi
    exit "$rc"
}
trap cleanup EXIT

find_user_paths
appdata="$(user_folder APPDATA)"
[[ "$localappdata" == ?:\\* && "$appdata" == ?:\\* ]] || fail "no user folders: '$localappdata' '$appdata'"
shortcut_win="$appdata\\Microsoft\\Windows\\Start Menu\\Programs\\Zembrel.lnk"
[[ ! -e "$lists" ]] || fail "the user's lists folder exists already: $lists"
shortcut="$(winepath -u "$shortcut_win" 2>/dev/null)"
[[ ! -e "$instdir" && ! -e "$shortcut" ]] || fail "Zembrel is installed in this prefix already"

# What the prefix holds: every path on drive c: with its kind, and this user's registry.
snapshot() { # NAME
    (cd "$WINEPREFIX/drive_c" && find . -printf '%y %p\n' | LC_ALL=C sort) >"$work/$1.files"
    wine_run 30 "$work/reg.log" reg export HKCU "$work/$1.reg" /y >/dev/null || fail "reg export failed"
    # One line per key and per value, the value after its key. Left out: the time of the last
    # change that Wine keeps with every key; its volatile display settings (Temporary System
    # Parameters); and the console defaults (HKCU\Console), which Windows has from the start and
    # Wine writes when the first console opens (the uninstaller's clean-up shell may be that).
    iconv -f UTF-16LE -t UTF-8 "$work/$1.reg" | tr -d '\r' | grep -v -e '^#time=' -e '^$' |
        awk '/^\[/ { key = $0; print; next } { print key " " $0 }' |
        grep -v -F -e '[HKEY_CURRENT_USER\Software\Wine\Temporary System Parameters' \
            -e '[HKEY_CURRENT_USER\Console]' -e '[HKEY_CURRENT_USER\Console\' |
        LC_ALL=C sort >"$work/$1.keys"
}
snapshot before
[[ -s "$work/before.keys" && -s "$work/before.files" ]] || fail "the prefix's snapshot is empty"
log "snapshot: $(wc -l <"$work/before.files") paths, $(wc -l <"$work/before.keys") registry lines"

log "installing $(basename "$setup") /S"
wine_run 120 "$work/setup.log" "$setup" /S >/dev/null || fail "the installer failed"

# Exactly the program, its licence, read-me, samples and the uninstaller, in the user's folder.
(cd "$instdir" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed"
printf '%s\n' LICENSE.txt README.txt samples/kaomoji.txt samples/kigou.txt samples/teikei/aisatsu.txt \
    uninstall.exe zembrel.exe | LC_ALL=C sort >"$work/wanted"
diff -u "$work/wanted" "$work/installed" >&2 || fail "the installed files differ (- wanted, + installed)"
[[ -f "$shortcut" ]] || fail "no Start menu shortcut at $shortcut_win"
display_version="$(display_version)"
[[ "$display_version" == "$version" ]] || fail "the Apps list shows version '$display_version', want '$version'"
estimated="$(wine_run 30 "$work/reg.log" reg query "$key" /v EstimatedSize | tr -d '\r' |
    sed -n 's/.*EstimatedSize[[:space:]]*REG_DWORD[[:space:]]*//p')" || true
[[ "$estimated" =~ ^0x[0-9a-fA-F]+$ ]] && ((estimated > 0)) || fail "the Apps list gives no estimated size: '$estimated'"
log "installed for this user in $instdir_win ($((estimated)) KiB)"

# The shortcut as the Start menu reads it, and the program it starts there.
step shortcut "$shortcut_win" "$instdir_win\\zembrel.exe" "$documents_win" --lists
start_as_shortcut "zembrel.exe from the shortcut"
step files kaomoji.txt kigou.txt
for sample in kaomoji.txt kigou.txt teikei/aisatsu.txt; do
    cmp -s "$instdir/samples/$sample" "$lists/$sample" || fail "the user's lists folder lacks a copy of $sample"
done
log "the shortcut's program opened the user's lists folder, made with copies of the samples"

# While it runs, neither the installer nor the uninstaller (run in place, so that its status is
# its own) replaces or removes anything, and both say so in their status.
rc=0
wine_run 120 "$work/setup-running.log" "$setup" /S >/dev/null || rc=$?
((rc != 0)) || fail "the installer succeeded over a running Zembrel"
rc=0
wine_run 60 "$work/uninstall-running.log" "$instdir/uninstall.exe" /S "_?=$instdir_win" >/dev/null || rc=$?
((rc != 0)) || fail "the uninstaller succeeded while Zembrel ran"
for path in "$instdir/zembrel.exe" "$instdir/uninstall.exe" "$instdir/samples/kaomoji.txt" "$shortcut"; do
    [[ -e "$path" ]] || fail "$path went while Zembrel ran"
done
log "the installer (status 2) and the uninstaller left a running Zembrel's install as it was"

step select-file kaomoji.txt
step select-entry 0
step text '(^_^)'
step press exit
wait_app_exit "zembrel.exe from the shortcut"

# An install over the install keeps a list the user added to the samples, and the user's lists.
printf 'mine\r\n' >"$instdir/samples/mine.txt"
printf 'edited\r\n' >"$lists/kaomoji.txt"
wine_run 120 "$work/setup-again.log" "$setup" /S >/dev/null || fail "the installer failed over an install"
[[ "$(cat "$instdir/samples/mine.txt")" == $'mine\r' ]] || fail "the install over the install lost the user's samples/mine.txt"
[[ "$(cat "$lists/kaomoji.txt")" == $'edited\r' ]] || fail "the install over the install changed the user's lists"
rm -f "$instdir/samples/mine.txt"
log "an install over the install kept the user's files"

log "uninstalling /S"
wine_run 60 "$work/uninstall.log" "$instdir/uninstall.exe" /S >/dev/null || fail "the uninstaller failed"
# The user's lists are the user's: they stay, and go here only to compare the rest.
[[ "$(cat "$lists/kaomoji.txt")" == $'edited\r' && -f "$lists/kigou.txt" ]] || fail "the uninstaller touched the user's lists"
rm -rf "$lists"
# The uninstaller runs from a copy of itself and returns at once, and that copy is removed a few
# seconds after it ends: wait up to 20 s for the prefix to be as it was.
for ((i = 0; i < 20; i++)); do
    snapshot after
    cmp -s "$work/before.files" "$work/after.files" && cmp -s "$work/before.keys" "$work/after.keys" && break
    sleep 1
done
diff -u "$work/before.files" "$work/after.files" >&2 || fail "the prefix's files differ after uninstalling (- before, + after)"
diff -u "$work/before.keys" "$work/after.keys" >&2 || fail "the user's registry differs after uninstalling (- before, + after)"
log "uninstalled: the prefix's files and registry are as before"
rm -rf "$work"
log PASS
