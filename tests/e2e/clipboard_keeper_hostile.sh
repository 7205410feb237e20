#!/usr/bin/env bash
# The keeper against other clients that are no help: a MULTIPLE request of 600 pairs is answered
# whole; a SelectionClear that a client forged does not end it, a real copy does; a client that
# grabs the server while a large paste is being written cannot hold it after SIGTERM; and it holds
# a text of 100 MB once. The keeper runs on its own here, fed as the program feeds it, with the
# test's mark (lib.sh ends it with the test).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

KEEPER="$(dirname "$E2E_EXE")/zembrel-clipboard-keeper"
KEEPER_PID=""

# Starts the keeper on the text in FILE and waits for its "ok" (sets KEEPER_PID).
start_keeper() { # FILE
    local i
    : >"$E2E_TMP/keeper.out"
    { printf '%s\n' "$(stat -c %s "$1")"; cat "$1"; } |
        setpriv --pdeathsig KILL -- env ZEMBREL_E2E_TAG="$E2E_TAG" "$KEEPER" \
            >"$E2E_TMP/keeper.out" 2>"$E2E_TMP/keeper.err" &
    KEEPER_PID=$!
    # Reading 100 MB under the sanitizers on a loaded machine takes a while.
    for ((i = 0; i < 600; i++)); do
        [[ -s "$E2E_TMP/keeper.out" ]] && break
        e2e_alive "$KEEPER_PID" || break
        sleep 0.1
    done
    [[ "$(cat "$E2E_TMP/keeper.out")" == ok ]] ||
        e2e_fail "the keeper answered [$(cat "$E2E_TMP/keeper.out")]: $(cat "$E2E_TMP/keeper.err")"
}

# Waits up to SECONDS for the keeper to end; its exit status must be STATUS.
expect_keeper_ended() { # SECONDS STATUS
    local i rc=0
    for ((i = 0; i < $1 * 20; i++)); do
        e2e_alive "$KEEPER_PID" || break
        sleep 0.05
    done
    e2e_alive "$KEEPER_PID" && e2e_fail "the keeper still runs after $1 s"
    wait "$KEEPER_PID" || rc=$?
    ((rc == $2)) || e2e_fail "the keeper ended with status $rc, want $2"
    KEEPER_PID=""
}

e2e_start_x

# MULTIPLE with 600 pairs (more than 512, where answers used to stop): every pair answered.
printf '(^_^)/ café' >"$E2E_TMP/small"
start_keeper "$E2E_TMP/small"
targets=()
for ((i = 0; i < 300; i++)); do targets+=(UTF8_STRING STRING); done
timeout 20 "$E2E_X11_TOOL" multiple "${targets[@]}" >"$E2E_TMP/multiple" || e2e_fail "the MULTIPLE request failed"
utf8=$(grep -cxF 'UTF8_STRING: text: (^_^)/ café' "$E2E_TMP/multiple" || true)
latin1=$(LC_ALL=C grep -caxF "STRING: text: (^_^)/ caf$(printf '\xe9')" "$E2E_TMP/multiple" || true)
((utf8 == 300 && latin1 == 300)) ||
    e2e_fail "of 600 pairs, $utf8 UTF8_STRING and $latin1 STRING answers right: $(sort "$E2E_TMP/multiple" | uniq -c | head -5)"
e2e_log "MULTIPLE of 600 pairs answered whole"

# A SelectionClear sent by a client: the keeper goes on serving. Another program copies: it ends.
timeout 5 "$E2E_X11_TOOL" forge-clear || e2e_fail "could not send a SelectionClear"
sleep 0.5
e2e_alive "$KEEPER_PID" || e2e_fail "a forged SelectionClear ended the keeper"
e2e_expect_clipboard '(^_^)/ café'
e2e_copy_elsewhere 'from elsewhere'
expect_keeper_ended 1 0
e2e_expect_clipboard 'from elsewhere'

# A text of 100 MB (Latin-1, so that STRING is offered too): the keeper's peak memory is that
# of one copy, not of the frame it was read from and each form of the text besides.
python3 -c 'import sys; sys.stdout.write("café (^_^)/\n" * 7_692_308)' >"$E2E_TMP/huge"
size=$(stat -c %s "$E2E_TMP/huge")
start_keeper "$E2E_TMP/huge"
peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$KEEPER_PID/status")
e2e_log "keeper peak memory: $((peak_kb / 1024)) MiB for a text of $((size >> 20)) MiB"
((peak_kb * 1024 < size * 5 / 4 + (32 << 20))) ||
    e2e_fail "the keeper took $((peak_kb / 1024)) MiB for a text of $((size >> 20)) MiB"
kill -TERM "$KEEPER_PID"
expect_keeper_ended 1 0

# A paste of 1 MB goes in INCR pieces, in UTF-8 and as STRING, whole.
python3 -c 'import sys; sys.stdout.write("é(^_^)/" * 131_072)' >"$E2E_TMP/large"
start_keeper "$E2E_TMP/large"
timeout 10 xclip -o -selection clipboard -t UTF8_STRING >"$E2E_TMP/large.utf8" || e2e_fail "no UTF8_STRING paste"
cmp -s "$E2E_TMP/large" "$E2E_TMP/large.utf8" || e2e_fail "the UTF8_STRING paste differs"
timeout 10 xclip -o -selection clipboard -t STRING >"$E2E_TMP/large.latin1" || e2e_fail "no STRING paste"
iconv -f UTF-8 -t LATIN1 "$E2E_TMP/large" | cmp -s - "$E2E_TMP/large.latin1" || e2e_fail "the STRING paste differs"
e2e_log "1 MB pasted whole through INCR, as UTF8_STRING and STRING"

# A client grabs the server while the keeper writes an INCR piece: SIGTERM still ends the
# keeper within a second, with status 0, long before the grab ends.
timeout 30 "$E2E_X11_TOOL" grab-incr 10 >"$E2E_TMP/grab" &
grabber=$!
for ((i = 0; i < 100; i++)); do
    [[ -s "$E2E_TMP/grab" ]] && break
    sleep 0.05
done
[[ "$(cat "$E2E_TMP/grab")" == grabbed ]] || e2e_fail "the grabbing client did not get its grab"
sleep 0.3 # the keeper is now held writing its piece
kill -TERM "$KEEPER_PID"
expect_keeper_ended 1 0
e2e_log "the keeper ended within 1 s of SIGTERM during a server grab"
e2e_stop_pid "$grabber"
e2e_pass
