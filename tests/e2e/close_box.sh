#!/usr/bin/env bash
# The close box: with no window manager, send the window the WM_DELETE_WINDOW message a window
# manager sends when its close box is clicked; the program must end with status 0, as with 終了.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

printf '%s\n' '(・_・)' >"$FIXTURE/one.txt"

e2e_start

# Something loaded and on show, so the close happens in an ordinary state.
e2e_list FILE Home
e2e_list ENTRY Home
e2e_press_copy
e2e_expect_clipboard '(・_・)'

timeout 10 "$E2E_X11_TOOL" close "$WIN" || e2e_fail "could not send WM_DELETE_WINDOW to $WIN"
e2e_expect_exit_ok 5
e2e_pass
