# shellcheck shell=bash
# Shared part of the Windows end-to-end scenarios: zembrel.exe under Wine, started in a fixture
# folder, and steps done on its window by the driver (zembrel_win32_driver.exe), one driver run
# per step. The scenario runs inside the Wine session (wine-session.sh exec), which gives it the
# display, the prefix and the Japanese locale.
#
# A scenario is run as:   bash SCENARIO.sh ZEMBREL_EXE DRIVER_EXE WORK_DIR
# and does:               source lib.sh; build files under "$FIXTURE"; app_start; step ...; e2e_pass
#
# Each driver run waits for what it checks with a limit of its own and is itself run under
# `timeout`, so nothing here can hang the test. On a failure the screen is saved in the work
# folder, which is then kept with the program's output.

set -euo pipefail
# shellcheck source=../wine-run.sh
source "$(dirname "${BASH_SOURCE[0]}")/../wine-run.sh"

if (($# < 3)); then
    echo "usage: $0 ZEMBREL_EXE DRIVER_EXE WORK_DIR" >&2
    exit 2
fi
E2E_NAME="$(basename "$0" .sh)"
E2E_EXE="$(realpath -e -- "$1")" || { echo "$E2E_NAME: program not found: $1" >&2; exit 1; }
E2E_DRIVER="$(realpath -e -- "$2")" || { echo "$E2E_NAME: driver not found: $2" >&2; exit 1; }
[[ -n "${WINEPREFIX:-}" && -n "${DISPLAY:-}" ]] ||
    { echo "$E2E_NAME: run me through wine-session.sh exec" >&2; exit 1; }
for tool in wine xclip timeout realpath; do
    command -v "$tool" >/dev/null 2>&1 ||
        { echo "$E2E_NAME: '$tool' is missing (scripts/install-deps test installs it)" >&2; exit 1; }
done

# Under the build folder; a failed run's files stay there to be looked at.
E2E_WORK="$(realpath -m -- "$3")/$E2E_NAME"
rm -rf "$E2E_WORK"
mkdir -p "$E2E_WORK/start"
# Wine sees the Unix folder the program starts in through z:, by its real path.
FIXTURE="$(realpath -e -- "$E2E_WORK/start")"
APP_PID=""
E2E_CLEANUPS=()
E2E_T0=$SECONDS

e2e_log() { printf '%s: %s\n' "$E2E_NAME" "$*"; }

e2e_fail() {
    e2e_log "FAIL: $*" >&2
    exit 1
}

# Undoes something the scenario set up (a drive link, say), whatever way the scenario ends; the
# last set up is undone first.
e2e_on_exit() { E2E_CLEANUPS+=("$*"); }

e2e_cleanup() {
    local rc=$? i
    trap - EXIT
    if ((rc != 0)); then
        timeout 30 wine "$E2E_DRIVER" shot "$E2E_WORK/screen.bmp" >/dev/null 2>&1 </dev/null &&
            e2e_log "screenshot: $E2E_WORK/screen.bmp"
        if [[ -s "$E2E_WORK/app.log" ]]; then
            e2e_log "program output (last lines):"
            tail -n 20 "$E2E_WORK/app.log" | sed 's/^/    /'
        fi
    fi
    if wine_alive "$APP_PID"; then
        kill -TERM "$APP_PID" 2>/dev/null || true
        for ((i = 0; i < 30; i++)); do
            wine_alive "$APP_PID" || break
            sleep 0.1
        done
        kill -KILL "$APP_PID" 2>/dev/null || true
    fi
    [[ -z "$APP_PID" ]] || wait "$APP_PID" 2>/dev/null || true
    for ((i = ${#E2E_CLEANUPS[@]} - 1; i >= 0; i--)); do
        (eval "${E2E_CLEANUPS[i]}") || true
    done
    ((rc != 0)) || rm -rf "$E2E_WORK"
    exit "$rc"
}
trap e2e_cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# step COMMAND [ARGS...]: one driver step (see zembrel_win32_driver without arguments).
step() {
    local rc=0 t0=$SECONDS
    wine_run 60 "$E2E_WORK/step.log" "$E2E_DRIVER" "$@" || rc=$?
    ((rc == 0)) || e2e_fail "step '$1' failed (status $rc, after $((SECONDS - t0)) s)"
}

# The Windows path of a Unix path, as Wine shows it through z:.
win_path() {
    local path="${1//\//\\}"
    printf 'Z:%s' "$path"
}

# The folder list's path items for a Unix folder: "Z:\" and then one item per folder name.
path_items() {
    local part
    local -a parts
    IFS=/ read -r -a parts <<<"${1#/}"
    printf '%s\n' 'Z:\'
    for part in "${parts[@]}"; do
        printf '%s\n' "$part"
    done
}

# Starts the program with DIR (default FIXTURE) as its current folder and waits for its window.
app_start() {
    local rc=0
    wine_start_window APP_PID "$E2E_WORK" "${1:-$FIXTURE}" "$E2E_EXE" "$E2E_DRIVER" || rc=$?
    [[ -n "$APP_PID" ]] || e2e_fail "the program ended (status $WINE_APP_STATUS) instead of showing its window"
    ((rc == 0)) || e2e_fail "step 'window' failed (status $rc)"
    e2e_log "window up after $((SECONDS - E2E_T0)) s"
}

# Waits up to 10 s for the program to end and checks that `wine zembrel.exe` returned 0.
app_expect_exit_ok() {
    local i rc=0
    for ((i = 0; i < 100; i++)); do
        wine_alive "$APP_PID" || break
        sleep 0.1
    done
    wine_alive "$APP_PID" && e2e_fail "the program still runs 10 s after being told to quit"
    wait "$APP_PID" || rc=$?
    APP_PID=""
    ((rc == 0)) || e2e_fail "the program exited with status $rc, want 0"
    e2e_log "program exited with status 0"
}

# Waits up to 5 s until the X clipboard holds exactly TEXT (UTF-8 bytes, nothing appended).
x_expect_clipboard() {
    local want="$1" i
    printf '%s' "$want" >"$E2E_WORK/clip.want"
    for ((i = 0; i < 25; i++)); do
        timeout 3 xclip -o -selection clipboard -t UTF8_STRING >"$E2E_WORK/clip.got" 2>/dev/null </dev/null || true
        if cmp -s "$E2E_WORK/clip.want" "$E2E_WORK/clip.got"; then
            e2e_log "X clipboard ok: \"${want//$'\n'/\\n}\""
            return 0
        fi
        sleep 0.2
    done
    e2e_fail "X clipboard: want $(od -An -tx1 "$E2E_WORK/clip.want" | tr -s ' \n' ' ')," \
        "got $(od -An -tx1 "$E2E_WORK/clip.got" | tr -s ' \n' ' ')"
}

e2e_pass() {
    e2e_log "PASS in $((SECONDS - E2E_T0)) s"
    exit 0
}
