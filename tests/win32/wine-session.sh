#!/usr/bin/env bash
# One Wine session for a whole test run: a private Xvfb, a Japanese locale (so the ANSI code page
# is 932 as on a Japanese Windows) and a prefix, all kept under STATE_DIR in the build folder.
#
#   wine-session.sh start STATE_DIR         make what is missing, start Xvfb and a wineserver
#   wine-session.sh exec  STATE_DIR CMD...  run CMD in the session's environment
#   wine-session.sh stop  STATE_DIR         end the wineserver and Xvfb
#   wine-session.sh desktop STATE_DIR CMD... run CMD on the caller's display, for a person trying
#                                            the program by hand (scripts/run-wine): the same
#                                            locale and environment, a prefix of its own whose
#                                            windows the desktop's window manager handles
#
# The locale and the prefix are made once and kept for later runs in the same build folder; a
# prefix is only reused when its first boot went all the way through. Runs as root, with no
# terminal, no standard input and no DISPLAY. Every wait has a limit, so a broken Wine fails the
# start (saying which step) instead of hanging the run.
#
# ctest waits until every process holding a test's output has ended, so whatever outlives a
# command here (Xvfb, the wineserver, Wine's own services) gets its output sent to a log file.

set -euo pipefail

ws_name="wine-session"
ws_die() {
    printf '%s: %s\n' "$ws_name" "$*" >&2
    exit 1
}

if (($# < 2)); then
    echo "usage: $0 start|stop|exec|desktop STATE_DIR [CMD...]" >&2
    exit 2
fi
ws_action="$1"
ws_state="$(realpath -m -- "$2")"
shift 2

ws_env="$ws_state/session.env"
ws_logs="$ws_state/logs"
ws_locale="$ws_state/locale"
ws_prefix="$ws_state/prefix"
ws_home="$ws_state/home"

# The environment every Wine command here gets; written to session.env for `exec`.
ws_base_env() {
    export WINEPREFIX="$ws_prefix" WINEARCH=win64 WINEDEBUG=-all
    # No Mono or Gecko download prompts, no menu entries, and a crash must not open winedbg:
    # its dialog would wait for a click that never comes.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
    # This shell cannot load a locale from LOCPATH (it only sees it once it runs a program), so
    # it would warn here; the programs it starts get the locale.
    export LOCPATH="$ws_locale"
    export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 2>/dev/null
    unset LANGUAGE
    # Wine links the prefix's user folders to those under HOME; keep them inside the build folder.
    export HOME="$ws_home"
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME WAYLAND_DISPLAY
}

# The address layout. Debian's Wine has no preloader, so a new Wine process gets the layout the
# kernel chooses, with the C heap anywhere in the gigabyte above the loader (at 0x7d000000).
# About one start in several thousand, the heap covers 0x7ffe0000, where Wine must map the
# shared user data, and the process ends with status 1 before the program runs (its message
# "failed to map the shared user data" is an error that WINEDEBUG=-all keeps quiet). With
# address randomisation off, the heap follows the loader and stays far below that page; the
# setting passes to every process the command starts. Some sandboxes do not allow turning it off:
# then the session runs as it is, and the tests start again a program Wine ended before it ran.
ws_run=()
ws_fix_layout() {
    if setarch -R true >/dev/null 2>&1 </dev/null; then
        ws_run=(setarch -R)
    else
        ws_run=()
    fi
}

ws_alive() { # PID   true while the process runs (a zombie counts as ended)
    local stat=""
    [[ -n "$1" ]] && read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat="${stat##*) }"
    [[ -n "$stat" && "${stat%% *}" != Z ]]
}

ws_is_xvfb() { # PID   the process is an Xvfb (a stale pid file may name a reused pid)
    ws_alive "$1" && tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null | grep -q '^[^ ]*Xvfb '
}

ws_stop_pid() {
    local pid="$1" i
    kill -TERM "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 50; i++)); do
        ws_alive "$pid" || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
}

# Runs a step of the start with a time limit, its output in a log; on failure shows the log.
ws_step() { # LIMIT_SECONDS LOG_NAME CMD...
    local limit="$1" name="$2" log="$ws_logs/$2.log" rc=0 t0=$SECONDS
    shift 2
    timeout -k 5 "$limit" "${ws_run[@]}" "$@" >"$log" 2>&1 </dev/null || rc=$?
    if ((rc != 0)); then
        if ((rc == 124 || rc == 137)); then
            printf '%s: "%s" did not finish within %d s\n' "$ws_name" "$*" "$limit" >&2
        else
            printf '%s: "%s" failed with status %d\n' "$ws_name" "$*" "$rc" >&2
        fi
        if [[ -s "$log" ]]; then
            echo "--- $log (last lines):" >&2
            tail -n 30 "$log" >&2
        fi
        return 1
    fi
    printf '%s: %s (%d s)\n' "$ws_name" "$name" $((SECONDS - t0))
}

ws_stop() {
    local pid="" display=""
    [[ -f "$ws_env" ]] || return 0
    pid="$(sed -n 's/^ZEMBREL_XVFB_PID=//p' "$ws_env")"
    if [[ -d "$ws_prefix" ]]; then
        (ws_base_env && timeout -k 5 20 wineserver -k) >/dev/null 2>&1 </dev/null || true
        (ws_base_env && timeout -k 5 20 wineserver -w) >/dev/null 2>&1 </dev/null || true
    fi
    if ws_is_xvfb "$pid"; then
        ws_stop_pid "$pid"
    fi
    display="$(sed -n "s/^export DISPLAY=//p" "$ws_env")"
    rm -f "$ws_env"
    echo "$ws_name: stopped${display:+ (display $display)}"
}

ws_make_locale() {
    local stamp="$ws_locale/.complete" rc=0
    [[ -f "$stamp" ]] && return 0
    rm -rf "$ws_locale"
    mkdir -p "$ws_locale"
    # Status 1 means warnings only; the check below decides.
    timeout 60 localedef -i ja_JP -f UTF-8 "$ws_locale/ja_JP.UTF-8" >"$ws_logs/localedef.log" 2>&1 \
        </dev/null || rc=$?
    if ((rc > 1)) || [[ "$(LOCPATH="$ws_locale" LC_ALL=ja_JP.UTF-8 locale charmap 2>/dev/null)" != UTF-8 ]]; then
        cat "$ws_logs/localedef.log" >&2
        ws_die "could not make the ja_JP.UTF-8 locale (localedef status $rc; is the 'locales' package installed?)"
    fi
    touch "$stamp"
    echo "$ws_name: locale ja_JP.UTF-8 made"
}

# Starts Xvfb on the first free display from :200 on (above those the Linux end-to-end tests
# take). Only a server that writes its number to -displayfd accepts clients, so one that lost
# the display to another at the same moment is seen to exit and the next number is tried.
ws_start_xvfb() {
    local n i ready="$ws_state/xvfb.ready"
    for ((n = 200; n < 300; n++)); do
        [[ -e "/tmp/.X11-unix/X$n" || -e "/tmp/.X$n-lock" ]] && continue
        : >"$ready"
        setsid Xvfb ":$n" -screen 0 1920x1200x24 -nolisten tcp -noreset -displayfd 3 \
            3>"$ready" >"$ws_logs/xvfb.log" 2>&1 </dev/null &
        ws_xvfb_pid=$!
        for ((i = 0; i < 100; i++)); do
            ws_alive "$ws_xvfb_pid" || break
            if [[ -s "$ready" ]]; then
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.05
        done
        ws_stop_pid "$ws_xvfb_pid"
    done
    cat "$ws_logs/xvfb.log" >&2 2>/dev/null || true
    ws_die "could not start Xvfb on any display from :200 to :299"
}

ws_has_managed_n() {
    grep -q '^"Managed"="N"' "$ws_prefix/user.reg" 2>/dev/null
}

ws_prefix_ready() {
    [[ -f "$ws_prefix/.zembrel-complete" && -f "$ws_prefix/system.reg" ]] && ws_has_managed_n
}

ws_make_prefix() {
    local t0=$SECONDS
    ws_prefix_ready && return 0
    rm -rf "$ws_prefix"
    ws_step 180 wineboot wine wineboot --init || ws_die "making the prefix failed"
    ws_step 60 wineserver-wait wineserver -w || ws_die "Wine did not settle after wineboot"
    # Without a window manager, Wine would wait for one to map and focus its windows.
    ws_step 60 reg-managed wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f ||
        ws_die "setting the X11 driver's Managed=N failed"
    # The wineserver writes the registry out as it ends, which may be just after `-w` returns.
    ws_step 60 wineserver-flush wineserver -w || ws_die "Wine did not save the registry"
    local i
    for ((i = 0; i < 100; i++)); do
        ws_has_managed_n && break
        sleep 0.1
    done
    ws_has_managed_n || ws_die "the prefix has no Managed=N setting 10 s after it was written"
    touch "$ws_prefix/.zembrel-complete"
    echo "$ws_name: prefix made in $((SECONDS - t0)) s ($(du -sh "$ws_prefix" 2>/dev/null | cut -f1))"
}

ws_start() {
    local t0=$SECONDS ws_xvfb_pid="" acp=""
    for tool in wine wineserver Xvfb localedef locale timeout setsid; do
        command -v "$tool" >/dev/null 2>&1 ||
            ws_die "'$tool' is missing (scripts/install-deps test installs it)"
    done
    mkdir -p "$ws_state" "$ws_logs" "$ws_home"
    ws_stop >/dev/null # a session left over from an interrupted run

    ws_make_locale
    ws_base_env
    ws_fix_layout
    ((${#ws_run[@]})) ||
        echo "$ws_name: address randomisation cannot be turned off here; Wine may now and then end a program before it runs"
    ws_start_xvfb
    # Whatever step fails, nothing of a half-made session stays running.
    trap '(timeout 20 wineserver -k) >/dev/null 2>&1 </dev/null || true; ws_stop_pid "$ws_xvfb_pid"' EXIT
    ws_make_prefix

    # It forks into the background once it listens; it and the services the first program
    # starts stay for the whole run, so every test's program starts in well under a second.
    ws_step 30 wineserver wineserver -p || ws_die "the wineserver did not start"
    ws_step 60 first-program wine cmd.exe /c echo ready || ws_die "no program runs in the session"
    # The session is only useful with the code page the program meets on Japanese Windows.
    acp="$(timeout 30 "${ws_run[@]}" wine reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP \
        2>/dev/null </dev/null | tr -d '\r' | awk '$1 == "ACP" { print $3 }')" || true
    [[ "$acp" == 932 ]] || ws_die "the ANSI code page is '${acp:-?}', not 932: the locale did not take"

    {
        printf 'export %s=%q\n' WINEPREFIX "$WINEPREFIX" WINEARCH "$WINEARCH" WINEDEBUG "$WINEDEBUG" \
            WINEDLLOVERRIDES "$WINEDLLOVERRIDES" LOCPATH "$LOCPATH" LANG "$LANG" LC_ALL "$LC_ALL" \
            HOME "$HOME" DISPLAY "$DISPLAY"
        echo 'unset LANGUAGE XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME WAYLAND_DISPLAY'
        echo "ZEMBREL_XVFB_PID=$ws_xvfb_pid"
    } >"$ws_env.new"
    mv -f "$ws_env.new" "$ws_env"
    trap - EXIT
    echo "$ws_name: ready in $((SECONDS - t0)) s on display $DISPLAY, code page $acp"
}

ws_exec() {
    (($# > 0)) || ws_die "exec needs a command"
    [[ -f "$ws_env" ]] || ws_die "no Wine session in $ws_state (did wine.session.start pass?)"
    # shellcheck source=/dev/null
    source "$ws_env" 2>/dev/null # the locale warning, see ws_base_env
    ws_is_xvfb "$ZEMBREL_XVFB_PID" || ws_die "the session's Xvfb (pid $ZEMBREL_XVFB_PID) is gone"
    # For wine-run.sh's look at the session when a run fails.
    export ZEMBREL_XVFB_PID ZEMBREL_WINE_LOGS="$ws_logs"
    ws_fix_layout
    exec "${ws_run[@]}" "$@"
}

ws_desktop() {
    (($# > 0)) || ws_die "desktop needs a command"
    local display="${DISPLAY:-}"
    [[ -n "$display" ]] || ws_die "no DISPLAY: run this in an X11 desktop session (Wayland desktops offer XWayland)"
    mkdir -p "$ws_state" "$ws_logs" "$ws_home"
    ws_make_locale
    ws_base_env
    ws_fix_layout
    export DISPLAY="$display"
    if [[ ! -f "$ws_prefix/.zembrel-complete" ]]; then
        rm -rf "$ws_prefix"
        echo "$ws_name: making a Wine prefix in $ws_prefix (once; up to a minute)"
        ws_step 180 wineboot wine wineboot --init || ws_die "making the prefix failed"
        ws_step 60 wineserver-wait wineserver -w || ws_die "Wine did not settle after wineboot"
        touch "$ws_prefix/.zembrel-complete"
    fi
    exec "${ws_run[@]}" "$@"
}

case "$ws_action" in
    start) ws_start ;;
    stop) ws_stop ;;
    exec) ws_exec "$@" ;;
    desktop) ws_desktop "$@" ;;
    *) ws_die "unknown action '$ws_action' (use start, stop, exec or desktop)" ;;
esac
