#!/usr/bin/env bash
# The close box (WM_CLOSE, as the window manager sends it) ends the program with status 0, as
# 終了 does.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

printf '%s\n' '(・_・)' >"$FIXTURE/one.txt"

app_start
# Something loaded and on show, so the close happens in an ordinary state.
step select-file one.txt
step entries '(・_・)'
step close
app_expect_exit_ok
e2e_pass
