#!/usr/bin/env bash
# A file system that keeps the program waiting: a FUSE file system of the test's own
# (slow_fs.py), in a mount namespace of the test's own so that nobody else sees it. Mounted on a
# folder the drive list shows, it does not answer when asked for its size: the window still shows
# at once. Then the program runs in it: while a list file's read and a folder's listing wait, the
# window answers the window manager's pings, the busy pointer shows, and a close request ends the
# program, the copied text handed over.
if [[ "${ZEMBREL_E2E_NAMESPACE:-}" != 1 ]]; then
    if [[ ! -c /dev/fuse ]] || ! unshare -m --propagation private true 2>/dev/null; then
        echo "slow_file_system: skipped: needs /dev/fuse and a mount namespace (unshare -m, as root)"
        exit 77
    fi
    exec unshare -m --propagation private -- env ZEMBREL_E2E_NAMESPACE=1 bash "$0" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# In a sanitizer build: the leak check at the program's end first stops every thread, and would
# wait for ever for one the file system holds, so there is none here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
WATCH="$E2E_TOOLS_DIR/e2e_window_watch"
SLOW_FS="$(dirname "${BASH_SOURCE[0]}")/slow_fs.py"
/usr/bin/python3 -c 'import fusepy' 2>/dev/null || e2e_fail "python3-fusepy is missing (scripts/install-deps test installs it)"

# /mnt is where a person mounts things, so the drive list asks the mount there; a tmpfs of this
# namespace only puts the mount point there without touching the system's /mnt.
mount -t tmpfs zembrel-e2e /mnt || e2e_fail "cannot mount a tmpfs on /mnt in the test's namespace"
MOUNT=/mnt/slow
GATES="$E2E_TMP/gates"
mkdir -p "$MOUNT" "$GATES"
# A process held in the kernel by the file system cannot be ended until the file system answers:
# on the way out, whatever happened, everything is let through first.
trap 'rc=$?; rm -f "$GATES"/* 2>/dev/null; (exit $rc); e2e_cleanup' EXIT
touch "$GATES/statfs"
setpriv --pdeathsig KILL -- /usr/bin/python3 "$SLOW_FS" "$MOUNT" "$GATES" >"$E2E_TMP/fs.log" 2>&1 </dev/null &
FS_PID=$!
for ((i = 0; i < 100; i++)); do
    [[ -d "$MOUNT/lists" ]] && break
    e2e_alive "$FS_PID" || { cat "$E2E_TMP/fs.log" >&2; e2e_fail "the FUSE file system did not start"; }
    sleep 0.05
done
[[ -d "$MOUNT/lists" ]] || e2e_fail "the FUSE file system is not mounted on $MOUNT"
printf '%s\n' 'here' >"$FIXTURE/here.txt"

# Longest wait for an answer to the pings sent over SECONDS, which must stay under a second.
expect_answers() { # SECONDS WHAT
    local report longest
    report="$(timeout 20 "$WATCH" pings "$WIN" "$1")" || e2e_fail "window_watch pings failed"
    longest="${report#longest }"
    longest="${longest%% ms*}"
    ((longest < 1000)) || e2e_fail "$2: the window did not answer for $longest ms ($report)"
    e2e_log "$2: $report"
}

# The program's end: the process ends within SECONDS and its window goes, though a thread of it
# may still be held in the kernel by a request the file system has not answered (the kernel
# lets it go only once it has); then the file system answers, and the status must be 0.
expect_ended() { # SECONDS [STATUS]
    local i rc=0 want="${2:-0}"
    for ((i = 0; i < $1 * 10; i++)); do
        e2e_alive "$APP_PID" || break
        sleep 0.1
    done
    e2e_alive "$APP_PID" && e2e_fail "the program still runs $1 s after the close request"
    if timeout 1 xdotool search --onlyvisible --name '^Zembrel$' >/dev/null 2>&1; then
        e2e_fail "the program ended but its window is still there"
    fi
    rm -f "$GATES"/*
    wait "$APP_PID" || rc=$?
    APP_PID=""
    ((rc == want)) || e2e_fail "the program exited with status $rc, want $want"
    e2e_log "program ended within $(((i + 1) / 10)).$(((i + 1) % 10)) s, status $rc"
}

# 1. Start-up while a mount the drive list asks does not answer.
e2e_start_x
started=$(date +%s%N)
e2e_start_app
took=$((($(date +%s%N) - started) / 1000000))
((took < 2000)) || e2e_fail "the window took $took ms to show beside a mount that does not answer"
e2e_log "window up in $took ms beside a mount that does not answer"
# The drive list asks the volumes again each time it opens.
e2e_click 144 26
expect_answers 1 "the drive list opened beside a mount that does not answer"
e2e_key Escape
timeout 10 "$E2E_X11_TOOL" close "$WIN" || e2e_fail "could not send WM_DELETE_WINDOW to $WIN"
expect_ended 5
touch "$GATES/statfs"

# 2. The program in the slow file system: the list file quick.txt first, then slow.txt.
FIXTURE="$MOUNT/lists"
e2e_start_app
normal="$("$WATCH" cursor)" || e2e_fail "cannot read the pointer"
touch "$GATES/read"
e2e_list FILE Down
expect_answers 2 "a list file's read that waits"
busy="$("$WATCH" cursor)" || e2e_fail "cannot read the pointer"
[[ "$busy" != "$normal" ]] || e2e_fail "the pointer did not change while the load waited ($busy)"
e2e_log "pointer $normal, then $busy while the load waited"
rm "$GATES/read"
sleep 0.5
[[ "$("$WATCH" cursor)" == "$normal" ]] || e2e_fail "the pointer stayed busy after the load"
e2e_list ENTRY Home
e2e_press_copy
e2e_expect_clipboard '(^_^)/'

# 3. A folder whose listing waits, and a close request meanwhile.
touch "$GATES/folder"
e2e_list FOLDER End Return
expect_answers 2 "a folder's listing that waits"
timeout 10 "$E2E_X11_TOOL" close "$WIN" || e2e_fail "could not send WM_DELETE_WINDOW to $WIN"
expect_ended 3
e2e_expect_clipboard '(^_^)/'

# 4. SIGTERM while a folder's listing waits: the same way out, ending by the signal.
e2e_start_app
e2e_list FILE Home
e2e_list ENTRY Home
e2e_press_copy
e2e_expect_clipboard '(・_・)'
touch "$GATES/folder"
e2e_list FOLDER End Return
sleep 0.5
kill -TERM "$APP_PID"
expect_ended 3 143
e2e_expect_clipboard '(・_・)'
e2e_pass
