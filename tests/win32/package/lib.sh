# shellcheck shell=bash
# Shared part of the Windows installer tests, in the shared Wine session: the work folder, the
# driver's steps, where this user's install and lists go, the version the Apps list shows, and
# Zembrel started as its Start menu shortcut starts it.
#
# A test sets name (for its messages), driver (the driver exe) and work (its work folder, made
# afresh here) and sources this; it gets log, fail, step, key (the Apps list's registry key),
# app_pid, user_folder, find_user_paths (which sets localappdata, userprofile, instdir_win,
# instdir, documents_win, documents and lists), display_version, start_as_shortcut and
# wait_app_exit.

# shellcheck source=../wine-run.sh
source "$(dirname "${BASH_SOURCE[0]}")/../wine-run.sh"
[[ -n "${WINEPREFIX:-}" && -n "${DISPLAY:-}" ]] || { echo "$name: run me through wine-session.sh exec" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"

log() { printf '%s: %s\n' "$name" "$*"; }
fail() { log "FAIL: $*" >&2; exit 1; }
step() { wine_run 60 "$work/step.log" "$driver" "$@" || fail "driver step '$1' failed"; }

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zembrel'
app_pid=""

# A folder of this user as Windows names it.
user_folder() { wine_run 30 "$work/cmd.log" cmd /c echo "%$1%" | tr -d '\r' || true; }

# Sets where this user's install and lists go.
find_user_paths() {
    localappdata="$(user_folder LOCALAPPDATA)"
    userprofile="$(user_folder USERPROFILE)"
    instdir_win="$localappdata\\Programs\\Zembrel"
    instdir="$(winepath -u "$instdir_win" 2>/dev/null)"
    documents_win="$userprofile\\Documents"
    documents="$(winepath -u "$documents_win" 2>/dev/null)"
    lists="$documents/Zembrel"
}

display_version() {
    wine_run 30 "$work/reg.log" reg query "$key" /v DisplayVersion | tr -d '\r' |
        sed -n 's/.*DisplayVersion[[:space:]]*REG_SZ[[:space:]]*//p' || true
}

# The installed zembrel.exe started in Documents with --lists, as the shortcut starts it, up to
# its window; WHAT names it in the failures.
start_as_shortcut() { # WHAT
    local rc=0
    wine_start_window app_pid "$work" "$documents" "$instdir/zembrel.exe" "$driver" --lists || rc=$?
    [[ -n "$app_pid" ]] || fail "$1 ended (status $WINE_APP_STATUS) instead of showing its window"
    ((rc == 0)) || fail "driver step 'window' failed"
}

# Waits up to 10 s for the started zembrel.exe to end, which must be with status 0.
wait_app_exit() { # WHAT
    local rc=0 i
    for ((i = 0; i < 100; i++)); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    wait "$app_pid" || rc=$?
    app_pid=""
    ((rc == 0)) || fail "$1 exited with status $rc"
}
