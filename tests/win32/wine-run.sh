# shellcheck shell=bash
# Runs Windows programs for the tests inside the Wine session (wine-session.sh exec), so that a
# run that fails says why even when the program itself could not: what Wine reports about the
# run is kept in a log that is shown only when the run fails. Sourced by the scenarios; run as
#   bash wine-run.sh LIMIT_SECONDS LOG PROGRAM [ARGS...]
# it does one wine_run.

# Errors of every channel, each DLL as it loads (how far the process got before it ended), the
# exceptions raised, and the process and thread of each line with the time. -all first, so
# Debian's wine launcher does not add its hint about the missing 32-bit Wine.
WINE_RUN_DEBUG="-all,err+all,warn+seh,+loaddll,+pid,+timestamp"

# How often a program is started again when Wine ended the process before the program ran.
WINE_RUN_STARTS=3

# wine_run LIMIT_SECONDS LOG PROGRAM [ARGS...]
# Runs PROGRAM under Wine with no standard input and a time limit; its standard output passes
# through, its standard error and Wine's messages go to LOG. Returns the run's status; on a
# failure LOG and a look at the session have been shown on standard error.
#
# A run that Wine ended before the program's own image was loaded (so none of its code ran) is
# started again, up to WINE_RUN_STARTS times in all, saying so on standard error: without a
# preloader, Wine now and then fails to set up a new process (wine-session.sh, "address
# layout"). Any run that got as far as the program, whatever its status, counts as it ended.
wine_run() {
    local limit="$1" log="$2" rc start t0
    shift 2
    for ((start = 1; ; start++)); do
        rc=0
        t0=$SECONDS
        WINEDEBUG="$WINE_RUN_DEBUG" timeout -k 5 "$limit" wine "$@" </dev/null 2>"$log" || rc=$?
        ((rc == 0)) && return 0
        if ((start >= WINE_RUN_STARTS)) || ! wine_ended_before_program "$rc" "$log" "$1"; then
            break
        fi
        printf '%s: Wine ended the process before the program ran (status %d: %s); starting it again\n' \
            "$(basename "$1")" "$rc" "$(wine_first_error "$log")" >&2
    done
    {
        printf '%s: status %d after %d s' "$(basename "$1")${2+ $2}" "$rc" $((SECONDS - t0))
        ((rc == 124 || rc == 137)) && printf ' (its %d s limit)' "$limit"
        ((rc > 128 && rc != 137)) && printf ' (signal %d)' $((rc - 128))
        printf '\n--- its standard error and what Wine said (%s lines):\n' "$(wc -l <"$log")"
        tail -n 60 "$log"
        echo "---"
        wine_run_session_state
    } >&2
    return "$rc"
}

# wine_start_window PID_VAR WORK_DIR DIR PROGRAM DRIVER [ARGUMENT]...
# Starts PROGRAM (with the ARGUMENTs) under Wine in the background with DIR as its current folder, its output and
# Wine's messages in WORK_DIR/app.log, its pid in the variable PID_VAR (set at once, so that a
# caller's clean-up finds it), and has DRIVER wait for its window (wine_run, WORK_DIR/step.log).
# Returns 0 when the window is up. When the program ended instead, PID_VAR is empty and
# WINE_APP_STATUS holds its status; otherwise the window step's status is returned. A start
# that Wine ended before the program ran is made again, as wine_run does.
wine_start_window() {
    local -n wine_pid_var="$1"
    local work="$2" dir="$3" program="$4" driver="$5" start rc
    shift 5 # what is left: the program's arguments
    WINE_APP_STATUS=""
    for ((start = 1; ; start++)); do
        (cd "$dir" && WINEDEBUG="$WINE_RUN_DEBUG" exec wine "$program" "$@") >"$work/app.log" 2>&1 </dev/null &
        wine_pid_var=$!
        rc=0
        wine_run 60 "$work/step.log" "$driver" window || rc=$?
        wine_alive "$wine_pid_var" && return "$rc"
        WINE_APP_STATUS=0
        wait "$wine_pid_var" || WINE_APP_STATUS=$?
        wine_pid_var=""
        if ((start >= WINE_RUN_STARTS)) ||
            ! wine_ended_before_program "$WINE_APP_STATUS" "$work/app.log" "$program"; then
            return 1
        fi
        printf '%s: Wine ended the process before the program ran (status %d: %s); starting it again\n' \
            "$(basename "$program")" "$WINE_APP_STATUS" "$(wine_first_error "$work/app.log")" >&2
    done
}

wine_alive() { # PID   true while the process runs (a zombie counts as ended)
    local stat=""
    [[ -n "$1" ]] && read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat="${stat##*) }"
    [[ -n "$stat" && "${stat%% *}" != Z ]]
}

# wine_ended_before_program STATUS LOG PROGRAM
# True when a run logged with WINE_RUN_DEBUG (or WINE_APP_DEBUG) ended on its own, not by its
# time limit or a signal, and Wine never loaded PROGRAM's image: it failed in setting up the
# process, before anything of the program could run.
wine_ended_before_program() {
    local rc="$1" log="$2" image
    image="$(basename "$3")"
    image="${image##*\\}" # a Windows path
    [[ "${image,,}" == *.exe ]] || image+=.exe
    ((rc != 0 && rc < 124)) || return 1
    ! grep -qiF -- "\\$image\" at " "$log"
}

# The first error Wine reported in LOG, or a word that there was none.
wine_first_error() {
    grep -m1 -E '(^|:)err:|^wine: ' "$1" || echo "no error logged"
}

# The session's processes (Wine's and the X server) as they are now.
wine_run_session_state() {
    local dir exe stat
    echo "the Wine session's processes now:"
    for dir in /proc/[0-9]*; do
        exe="$(readlink "$dir/exe" 2>/dev/null)" || continue
        [[ "$exe" == */wine/* || "$exe" == */Xvfb ]] || continue
        tr '\0' '\n' <"$dir/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
        read -r stat <"$dir/stat" 2>/dev/null || continue
        printf '    pid %s, state %s: %s\n' "${dir#/proc/}" "$(cut -d' ' -f1 <<<"${stat##*) }")" \
            "$(tr '\0' ' ' <"$dir/cmdline" 2>/dev/null | sed 's/ *$//')"
    done
    if [[ -n "${ZEMBREL_XVFB_PID:-}" ]] && ! kill -0 "$ZEMBREL_XVFB_PID" 2>/dev/null; then
        echo "the session's X server (pid $ZEMBREL_XVFB_PID) has ended"
    fi
    if [[ -n "${ZEMBREL_WINE_LOGS:-}" && -s "$ZEMBREL_WINE_LOGS/wineserver.log" ]]; then
        echo "the wineserver's log (last lines):"
        tail -n 10 "$ZEMBREL_WINE_LOGS/wineserver.log" | sed 's/^/    /'
    fi
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    set -euo pipefail
    if (($# < 3)); then
        echo "usage: $0 LIMIT_SECONDS LOG PROGRAM [ARGS...]" >&2
        exit 2
    fi
    wine_run "$@"
fi
