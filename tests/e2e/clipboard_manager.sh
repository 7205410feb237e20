#!/usr/bin/env bash
# With a clipboard manager running (here the tests' stand-in, which owns CLIPBOARD_MANAGER), the
# program hands the text over as it ends (Qt's SAVE_TARGETS request) and starts no keeper; the
# pasted text then comes from the manager. A manager that never answers delays the end by Qt's
# bound of about 5 s, no more.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

standin_pid=""
start_standin() { # ARG
    setpriv --pdeathsig KILL -- "$E2E_TOOLS_DIR/clipboard_manager_standin" "$1" \
        >"$E2E_TMP/standin.out" 2>"$E2E_TMP/standin.err" </dev/null &
    standin_pid=$!
    local i
    for ((i = 0; i < 100; i++)); do
        [[ "$(cat "$E2E_TMP/standin.out")" == ready ]] && return 0
        e2e_alive "$standin_pid" || e2e_fail "the stand-in manager ended: $(cat "$E2E_TMP/standin.err")"
        sleep 0.05
    done
    e2e_fail "the stand-in manager did not get ready"
}

e2e_start_x
start_standin "$E2E_TMP/saved"

e2e_start_app
e2e_type_and_copy $'(=^・^=)\nにゃ'
e2e_press_exit
e2e_expect_exit_ok 6
e2e_expect_keepers 0 1
[[ "$(cat "$E2E_TMP/saved" 2>/dev/null)" == $'(=^・^=)\nにゃ' ]] \
    || e2e_fail "the manager saved [$(cat "$E2E_TMP/saved" 2>/dev/null)]"
e2e_expect_clipboard $'(=^・^=)\nにゃ'
e2e_stop_pid "$standin_pid"

start_standin --mute
e2e_start_app
e2e_type_and_copy 'だんまり'
e2e_press_exit
e2e_expect_exit_ok 8
e2e_expect_keepers 0 1
e2e_stop_pid "$standin_pid"
e2e_pass
