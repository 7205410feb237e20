# shellcheck shell=bash
# Runs Windows programs for the tests inside the Wine session (wine-session.sh exec), so that a
# run that fails says why even when the program itself could not: what Wine reports about the
# run is kept in a log that is shown only when the run fails. Sourced by the scenarios.

# Errors of every channel, each DLL as it loads (how far the process got before it ended), the
# exceptions raised, and the process and thread of each line with the time. -all first, so
# Debian's wine launcher does not add its hint about the missing 32-bit Wine.
WINE_RUN_DEBUG="-all,err+all,warn+seh,+loaddll,+pid,+timestamp"
# For the program under test, whose output is shown when a scenario fails: Wine's errors only.
WINE_APP_DEBUG="-all,err+all,warn+seh,+pid,+timestamp"

# wine_run LIMIT_SECONDS LOG PROGRAM [ARGS...]
# Runs PROGRAM under Wine with no standard input and a time limit; its standard output passes
# through, its standard error and Wine's messages go to LOG. Returns the run's status; on a
# failure LOG and a look at the session have been shown on standard error.
wine_run() {
    local limit="$1" log="$2" rc=0 t0=$SECONDS
    shift 2
    WINEDEBUG="$WINE_RUN_DEBUG" timeout -k 5 "$limit" wine "$@" </dev/null 2>"$log" || rc=$?
    ((rc == 0)) && return 0
    {
        printf '%s: status %d after %d s' "$(basename "$1")${2+ $2}" "$rc" $((SECONDS - t0))
        ((rc == 124 || rc == 137)) && printf ' (its %d s limit)' "$limit"
        ((rc > 128 && rc != 137)) && printf ' (signal %d)' $((rc - 128))
        printf '\n--- its standard error and what Wine said (%s):\n' "$(wc -l <"$log") lines"
        tail -n 60 "$log"
        echo "---"
        wine_run_session_state
    } >&2
    return "$rc"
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
