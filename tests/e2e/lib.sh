# shellcheck shell=bash
# Shared part of the end-to-end tests: a private Xvfb, a fixture folder, the real program in it,
# and helpers that drive its window with xdotool and read the clipboard with xclip.
#
# A test script is run as:   bash TEST.sh ZEMBREL_EXE X11_TOOL ARTIFACT_DIR
# and does:                  source lib.sh; build files under "$FIXTURE"; e2e_start; ...; e2e_pass
#
# With no window manager the window sits at 0,0, so client coordinates are screen coordinates.
# Everything that could hang runs under `timeout`; the program and Xvfb are started with
# setpriv --pdeathsig so they die with the test even if it is killed outright.

set -euo pipefail

if (($# < 3)); then
    echo "usage: $0 ZEMBREL_EXE X11_TOOL ARTIFACT_DIR" >&2
    exit 2
fi
E2E_EXE="$(realpath -m -- "$1")"
E2E_X11_TOOL="$2"
# The tests' own helper programs, built beside x11_tool.
E2E_TOOLS_DIR="$(dirname -- "$(realpath -m -- "$2")")"
E2E_ARTIFACTS="$3"
E2E_NAME="$(basename "$0" .sh)"

# Where the tests click, in client pixels: the middle of each button and of the entry box, and
# for a list its middle x and its top edge. Comments give each control as x,y wxh.
readonly FOLDER_LIST_X=120 FOLDER_LIST_TOP=48 # 16,48 209x524
readonly FILE_LIST_X=332 FILE_LIST_TOP=48     # 240,48 185x522
readonly ENTRY_LIST_X=696 ENTRY_LIST_TOP=8    # 440,8 513x568
readonly ENTRY_BOX_X=416 ENTRY_BOX_Y=604      # 16,584 801x41
readonly COPY_X=896 COPY_Y=604                # "コピー" 840,584 113x41
readonly EXIT_X=368 EXIT_Y=24                 # "終了" 312,8 113x33
readonly FIRST_ROW_OFFSET=10                  # first row's centre below a list's top edge

for tool in Xvfb xdotool xclip xdpyinfo setpriv timeout; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$E2E_NAME: '$tool' is missing (scripts/install-deps test installs it)" >&2
        exit 1
    fi
done
if [[ ! -x "$E2E_EXE" ]]; then
    echo "$E2E_NAME: program not found: $E2E_EXE" >&2
    exit 1
fi

E2E_TMP="$(mktemp -d "${TMPDIR:-/tmp}/zembrel-e2e.XXXXXX")"
FIXTURE="$E2E_TMP/start"
mkdir "$FIXTURE"
mkdir -m 700 "$E2E_TMP/runtime"
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
unset WAYLAND_DISPLAY
# A UTF-8 locale for everything here: xdotool needs one to type Japanese, and the program then
# reads a file that is not UTF-8 as CP932 whatever the caller's locale is.
export LC_ALL=C.UTF-8 LANG=C.UTF-8
unset LANGUAGE
E2E_XVFB_PID=""
APP_PID=""
# The program and whatever it starts inherit this mark: it finds the clipboard keeper, which runs
# in a session of its own, and only this test's.
E2E_TAG="$E2E_NAME-$$-$RANDOM"
WIN=""
E2E_T0=$SECONDS

e2e_log() { printf '%s: %s\n' "$E2E_NAME" "$*"; }

e2e_alive() { # PID   true while the process runs (a zombie counts as ended)
    local stat=""
    [[ -n "$1" ]] && read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat="${stat##*) }"
    [[ -n "$stat" && "${stat%% *}" != Z ]]
}

e2e_stop_pid() {
    local pid="$1" i
    [[ -n "$pid" ]] || return 0
    kill -TERM "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 30; i++)); do
        e2e_alive "$pid" || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

e2e_screenshot() {
    e2e_alive "$E2E_XVFB_PID" || return 0
    mkdir -p "$E2E_ARTIFACTS"
    local shot="$E2E_ARTIFACTS/$E2E_NAME.ppm"
    if timeout 10 "$E2E_X11_TOOL" shot "$shot" 2>/dev/null; then
        if [[ -x /usr/bin/convert ]] && timeout 20 /usr/bin/convert "$shot" "${shot%.ppm}.png" 2>/dev/null; then
            rm -f "$shot"
            shot="${shot%.ppm}.png"
        fi
        e2e_log "screenshot: $shot"
    fi
}

e2e_cleanup() {
    local rc=$?
    trap - EXIT
    if ((rc != 0)); then
        e2e_screenshot || true
        if [[ -s "$E2E_TMP/app.log" ]]; then
            e2e_log "program output (last lines):"
            tail -n 20 "$E2E_TMP/app.log" | sed 's/^/    /'
        fi
    fi
    [[ -s "$E2E_TMP/standin.err" ]] && { e2e_log "stand-in output:"; sed "s/^/    /" "$E2E_TMP/standin.err"; }
    e2e_stop_pid "$APP_PID"
    local keeper
    for keeper in $(e2e_keeper_pids); do e2e_stop_pid "$keeper"; done
    e2e_stop_pid "$E2E_XVFB_PID"
    e2e_stop_pid "${E2E_SWAY_PID:-}"
    e2e_stop_pid "${E2E_KEYBOARD_PID:-}"
    rm -rf "$E2E_TMP"
    exit "$rc"
}
trap e2e_cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

e2e_fail() {
    e2e_log "FAIL: $*" >&2
    exit 1
}

# Starts Xvfb on the first free display from :90 on and exports DISPLAY. Another test may grab
# the same number at the same moment: only the server that writes its number to -displayfd
# (it does once it accepts clients) is ours; one that lost the lock exits and the next is tried.
e2e_start_x() {
    local n i ready="$E2E_TMP/xvfb.ready"
    for ((n = 90; n < 190; n++)); do
        [[ -e "/tmp/.X11-unix/X$n" || -e "/tmp/.X$n-lock" ]] && continue
        : >"$ready"
        setpriv --pdeathsig KILL -- Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp -noreset -displayfd 3 \
            3>"$ready" >"$E2E_TMP/xvfb.log" 2>&1 </dev/null &
        E2E_XVFB_PID=$!
        for ((i = 0; i < 200; i++)); do
            e2e_alive "$E2E_XVFB_PID" || break
            if [[ -s "$ready" ]] && timeout 5 xdpyinfo -display ":$n" >/dev/null 2>&1; then
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.05
        done
        e2e_stop_pid "$E2E_XVFB_PID"
        E2E_XVFB_PID=""
    done
    cat "$E2E_TMP/xvfb.log" >&2 2>/dev/null || true
    e2e_fail "could not start Xvfb on any display from :90 to :189"
}

# Starts the program (with ARGUMENTs) with FIXTURE as its current folder and waits for its window
# (sets WIN). SIGINT as from a terminal's Ctrl+C: a shell without job control starts it ignored
# otherwise.
e2e_start_app() { # [ARGUMENT]...
    (cd "$FIXTURE" && exec setpriv --pdeathsig KILL -- env --default-signal=INT QT_QPA_PLATFORM=xcb ZEMBREL_E2E_TAG="$E2E_TAG" "$E2E_EXE" "$@") \
        >"$E2E_TMP/app.log" 2>&1 </dev/null &
    APP_PID=$!
    local i
    for ((i = 0; i < 100; i++)); do
        WIN="$(timeout 1 xdotool search --sync --onlyvisible --name '^Zembrel$' 2>/dev/null | head -n 1)" || true
        [[ -n "$WIN" ]] && break
        e2e_alive "$APP_PID" || e2e_fail "the program exited before showing its window"
    done
    [[ -n "$WIN" ]] || e2e_fail "no visible window named 'Zembrel' within 100 s"
    # Keys go where the pointer is while no window manager hands out focus; rest it on the window.
    timeout 5 xdotool mousemove --window "$WIN" --sync 600 300 >/dev/null 2>&1 || true
    e2e_settle
}

e2e_start() { # [ARGUMENT]...
    e2e_start_x
    e2e_start_app "$@"
    e2e_log "window $WIN up after $((SECONDS - E2E_T0)) s"
}

# How long a test waits for what it expects: long enough for a loaded machine.
E2E_PATIENCE=${E2E_PATIENCE:-20}

# Waits until the program has taken in every input sent so far (the window answers pings, see
# x11_tool settle); at once where its window is gone or there is none (a window manager's test).
e2e_settle() {
    [[ -n "$WIN" ]] || return 0
    local rc=0
    timeout $((E2E_PATIENCE + 10)) "$E2E_X11_TOOL" settle "$WIN" || rc=$?
    ((rc != 3 && rc != 124)) || e2e_fail "the program did not take in its input within $E2E_PATIENCE s"
}

# Two clicks at one place within the double-click interval would make a double click: a second
# click there waits out the rest of it.
E2E_LAST_CLICK=""
e2e_click() { # X Y [REPEAT]   click (or double click with REPEAT=2) at client coordinates
    local x="$1" y="$2" repeat="${3:-1}" now="${EPOCHREALTIME/[.,]/}"
    if [[ -n "$E2E_LAST_CLICK" ]]; then
        local lx ly lt
        read -r lx ly lt <<<"$E2E_LAST_CLICK"
        if (((x - lx) ** 2 + (y - ly) ** 2 <= 400 && now - lt < 600000)); then
            sleep "0.$(printf '%06d' $((600000 - (now - lt))))"
        fi
    fi
    timeout 5 xdotool mousemove --window "$WIN" --sync "$x" "$y" click --repeat "$repeat" --delay 80 1 \
        || e2e_fail "clicking at $x,$y failed"
    E2E_LAST_CLICK="$x $y ${EPOCHREALTIME/[.,]/}"
    e2e_settle
}

e2e_key() { # KEY...   e.g. e2e_key Home Down; e2e_key ctrl+a
    timeout 10 xdotool key --delay 60 "$@" || e2e_fail "xdotool key $* failed"
    e2e_settle
}

# xdotool types a character the keymap lacks by remapping a spare key for it and back, and a
# program may look the key up after the map has gone back: every such character gets a key of
# its own first (x11_tool bind), which stays, so nothing is remapped while the keys go.
e2e_type() { # TEXT   typed into the focused control (Japanese works)
    timeout 10 "$E2E_X11_TOOL" bind "$1" || e2e_log "not every character of [$1] has a key of its own"
    timeout 30 xdotool type --delay 30 -- "$1" || e2e_fail "xdotool type failed"
    e2e_settle
}

# Puts TEXT (lines joined by LF) into the entry box by typing it, Return between the lines, and
# copies it; checks the clipboard.
e2e_type_and_copy() { # TEXT
    local text="$1" line lines=()
    mapfile -t lines <<<"$text"
    e2e_click_entry_box
    e2e_key ctrl+a BackSpace
    for ((line = 0; line < ${#lines[@]}; line++)); do
        ((line == 0)) || e2e_key Return
        e2e_type "${lines[line]}"
    done
    e2e_press_copy
    e2e_expect_clipboard "$text"
}

# Focuses a list by clicking its first row, then moves there with keys: e2e_list FILE Home Down
e2e_list() {
    local which="$1"
    shift
    case "$which" in
        FOLDER) e2e_click "$FOLDER_LIST_X" $((FOLDER_LIST_TOP + FIRST_ROW_OFFSET)) ;;
        FILE) e2e_click "$FILE_LIST_X" $((FILE_LIST_TOP + FIRST_ROW_OFFSET)) ;;
        ENTRY) e2e_click "$ENTRY_LIST_X" $((ENTRY_LIST_TOP + FIRST_ROW_OFFSET)) ;;
        *) e2e_fail "unknown list $which" ;;
    esac
    (($# == 0)) || e2e_key "$@"
}

e2e_click_entry_box() { e2e_click "$ENTRY_BOX_X" "$ENTRY_BOX_Y"; }
e2e_press_copy() { e2e_click "$COPY_X" "$COPY_Y"; }
e2e_press_exit() { e2e_click "$EXIT_X" "$EXIT_Y"; }

# TEXT for a log line: a long one cut, with its length.
e2e_short() { # TEXT
    if ((${#1} > 60)); then
        printf '%s... (%d characters)' "${1:0:60}" "${#1}"
    else
        printf '%s' "$1"
    fi
}

# Waits up to E2E_PATIENCE s until the clipboard holds exactly TEXT (bytes, UTF-8, nothing
# appended).
e2e_expect_clipboard() {
    local want="$1" deadline=$((SECONDS + E2E_PATIENCE))
    printf '%s' "$want" >"$E2E_TMP/clip.want"
    while :; do
        timeout 3 xclip -o -selection clipboard -t UTF8_STRING >"$E2E_TMP/clip.got" 2>/dev/null || true
        if cmp -s "$E2E_TMP/clip.want" "$E2E_TMP/clip.got"; then
            e2e_log "clipboard ok: $(e2e_short "$want")"
            return 0
        fi
        ((SECONDS < deadline)) || break
        sleep 0.05
    done
    e2e_fail "clipboard: want [$(e2e_short "$want")] ($(od -An -tx1 "$E2E_TMP/clip.want" | head -c 300 | tr -s ' \n' ' '))," \
        "got [$(e2e_short "$(cat "$E2E_TMP/clip.got")")] ($(od -An -tx1 "$E2E_TMP/clip.got" | head -c 300 | tr -s ' \n' ' '))"
}

# Waits for the program to end and checks that its status is 0. SECONDS (default 5) is how long a
# person would wait for it; the patience is at least E2E_PATIENCE, for a loaded machine.
e2e_expect_exit_ok() {
    local limit="${1:-5}" i rc=0
    ((limit >= E2E_PATIENCE)) || limit=$E2E_PATIENCE
    for ((i = 0; i < limit * 20; i++)); do
        e2e_alive "$APP_PID" || break
        sleep 0.05
    done
    if e2e_alive "$APP_PID"; then
        e2e_fail "the program still runs ${limit} s after being told to quit"
    fi
    wait "$APP_PID" || rc=$?
    APP_PID=""
    ((rc == 0)) || e2e_fail "the program exited with status $rc, want 0"
    e2e_log "program exited with status 0 within $(((i + 1) / 20)).$((((i + 1) % 20) * 5)) s"
}

# Waits up to SECONDS for the program to end and checks that its exit status, as the shell
# gives it (128 + N for signal N), is STATUS (or one of several: 143|129).
e2e_expect_exit_status() { # STATUS SECONDS
    local i rc=0
    for ((i = 0; i < $2 * 10; i++)); do
        e2e_alive "$APP_PID" || break
        sleep 0.1
    done
    e2e_alive "$APP_PID" && e2e_fail "the program still runs $2 s after being told to end"
    wait "$APP_PID" || rc=$?
    APP_PID=""
    [[ "|$1|" == *"|$rc|"* ]] || e2e_fail "the program exited with status $rc, want $1"
    e2e_log "program exited with status $rc"
}

# The keeper processes that carry this test's mark: the project's X11 keeper, or wl-copy. (Qt
# on X11 may also leave a D-Bus session it autolaunched; that is not a keeper.)
e2e_keeper_pids() {
    local file pid comm
    for file in $(grep -lzxF "ZEMBREL_E2E_TAG=$E2E_TAG" /proc/[0-9]*/environ 2>/dev/null); do
        pid="${file#/proc/}"
        pid="${pid%/environ}"
        comm="$(cat "/proc/$pid/comm" 2>/dev/null)" || continue
        # comm holds the first 15 bytes of the name.
        [[ "$comm" == zembrel-clipboa || "$comm" == wl-copy ]] && e2e_alive "$pid" && echo "$pid"
    done
    return 0
}

# Stops every process that carries this test's mark: helpers a test starts with the mark (a bus,
# an input method) and whatever they started in turn, which outlives them otherwise.
e2e_stop_tagged() {
    local file pid
    for file in $(grep -lzxF "ZEMBREL_E2E_TAG=$E2E_TAG" /proc/[0-9]*/environ 2>/dev/null); do
        pid="${file#/proc/}"
        pid="${pid%/environ}"
        e2e_stop_pid "$pid"
    done
}

# Waits up to SECONDS (default 1) until exactly COUNT keeper processes run.
e2e_expect_keepers() { # COUNT [SECONDS]
    local want="$1" limit="${2:-1}" i pids=()
    for ((i = 0; i <= limit * 20; i++)); do
        mapfile -t pids < <(e2e_keeper_pids)
        ((${#pids[@]} == want)) && { e2e_log "keeper processes: $want"; return 0; }
        sleep 0.05
    done
    local pid
    for pid in "${pids[@]}"; do e2e_log "  $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"; done
    e2e_fail "want $want keeper processes within $limit s, found ${#pids[@]}: ${pids[*]}"
}

# Copies TEXT from another program, as a person would from a second application: xclip forks a
# process that serves it until the next copy or the end of the X server.
e2e_copy_elsewhere() { # TEXT
    printf '%s' "$1" | timeout 5 env -u ZEMBREL_E2E_TAG xclip -i -selection clipboard \
        || e2e_fail "xclip -i failed"
}

e2e_pass() {
    e2e_log "PASS in $((SECONDS - E2E_T0)) s"
    exit 0
}
