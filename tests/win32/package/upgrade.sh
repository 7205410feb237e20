#!/usr/bin/env bash
# An upgrade under Wine as a user meets it: this tree's installer, Zembrel started from where the
# shortcut starts it (the user's lists folder made), the user's edits and a list added to the
# install's samples folder, then the installer of the next version (raise_version.sh) run over
# it: the new zembrel.exe is the one installed and runs, the Apps entry shows the new version,
# the user's files are as the user left them, and the uninstaller leaves only those.
#
#   wine-session.sh exec STATE_DIR bash upgrade.sh SOURCE_DIR SETUP_EXE DRIVER_EXE WORK_DIR
set -euo pipefail
name=upgrade
source_dir="$(realpath -e -- "$1")"
setup="$(realpath -e -- "$2")"
driver="$(realpath -e -- "$3")"
work="$(realpath -m -- "$4")/upgrade"
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cleanup() {
    local rc=$?
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null
    if [[ -n "${instdir:-}" && -e "$instdir/uninstall.exe" ]]; then
        timeout 60 wine "$instdir/uninstall.exe" /S "_?=$instdir_win" </dev/null >/dev/null 2>&1 || true
        rm -f "$instdir/uninstall.exe"
    fi
    [[ -n "${instdir:-}" ]] && rm -f "$instdir/samples/mine.txt"
    [[ -n "${instdir:-}" ]] && rmdir "$instdir/samples" "$instdir" "$(dirname "$instdir")" 2>/dev/null
    [[ -n "${lists:-}" ]] && rm -rf "$lists"
    exit "$rc"
}
trap cleanup EXIT

new_version="$(bash "$source_dir/tests/package/raise_version.sh" "$source_dir" "$work/next-source")"
ZEMBREL_WIN32_BUILD="$work/build" "$work/next-source/scripts/package" -o "$work/new" win32 >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log" >&2; fail "building the installer of version $new_version failed"; }
new_setup="$(ls "$work"/new/zembrel-"$new_version"-windows-x64-setup.exe)"
new_exe="$(ls "$work"/new/win32/Zembrel-"$new_version"/zembrel.exe)"

find_user_paths
[[ ! -e "$instdir" && ! -e "$lists" ]] || fail "Zembrel or its lists folder is in this prefix already"
run_from_shortcut() { # LIST_FILE...   started as the shortcut starts it; shows those files, ends
    start_as_shortcut zembrel.exe
    step files "$@"
    step press exit
    wait_app_exit zembrel.exe
}

wine_run 120 "$work/setup-old.log" "$setup" /S >/dev/null || fail "the current installer failed"
old_version="$(display_version)"
run_from_shortcut kaomoji.txt kigou.txt
printf 'edited\r\n' >"$lists/kaomoji.txt"
printf 'mine\r\n' >"$lists/mine.txt"
printf 'added\r\n' >"$instdir/samples/mine.txt"
log "version $old_version installed and started; the user edited and added lists"

wine_run 120 "$work/setup-new.log" "$new_setup" /S >/dev/null || fail "the installer of version $new_version failed"
[[ "$(display_version)" == "$new_version" ]] || fail "the Apps list shows '$(display_version)', want $new_version"
cmp -s "$new_exe" "$instdir/zembrel.exe" || fail "the installed zembrel.exe is not version $new_version's"
run_from_shortcut kaomoji.txt kigou.txt mine.txt
[[ "$(cat "$lists/kaomoji.txt")" == $'edited\r' && "$(cat "$lists/mine.txt")" == $'mine\r' ]] ||
    fail "the upgrade changed the user's lists"
[[ "$(cat "$instdir/samples/mine.txt")" == $'added\r' ]] || fail "the upgrade lost the list added to samples"
log "upgraded to $new_version: the new zembrel.exe runs, the user's files are kept"

wine_run 60 "$work/uninstall.log" "$instdir/uninstall.exe" /S "_?=$instdir_win" >/dev/null || fail "the uninstaller failed"
rm -f "$instdir/uninstall.exe" # run in place (for its status), it cannot delete itself
left="$(cd "$instdir" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')"
[[ "$left" == "samples/mine.txt " ]] || fail "left in the install folder after uninstalling: $left"
log "uninstalled: only the user's added list is left in the install folder"
log PASS
