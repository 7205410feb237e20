#!/usr/bin/env bash
# An entry of 100,000 characters (300,000 bytes of UTF-8, more than one X request carries) is
# copied and read back whole after the program has ended, through INCR; the keeper ends with
# the X server. The close box ends the program here, the other way out.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

long="$(printf 'ツ%.0s' $(seq 1 99999))末"
printf '%s\n' "$long" >"$FIXTURE/long.txt"

e2e_start
e2e_list FILE Home
e2e_list ENTRY Home
e2e_press_copy
e2e_expect_clipboard "$long"
timeout 10 "$E2E_X11_TOOL" close "$WIN" || e2e_fail "could not send WM_DELETE_WINDOW to $WIN"
e2e_expect_exit_ok 5
e2e_expect_keepers 1 1
e2e_expect_clipboard "$long"

# The X server ends: so does the keeper.
e2e_stop_pid "$E2E_XVFB_PID"
E2E_XVFB_PID=""
e2e_expect_keepers 0 2
e2e_pass
