#!/usr/bin/env bash
# The clipboard held open by another program (the driver) while コピー is pressed: the program
# gives up after a short retry and reports ERROR_ACCESS_DENIED, keeping the entry box; once the
# clipboard is free again, コピー works.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

printf '%s\r\n' '(・_・)' >"$FIXTURE/one.txt"

app_start
step select-file one.txt
step entries '(・_・)'
step select-entry 0
step copy-while-clipboard-held $'エラー 5\n'

step press exit
app_expect_exit_ok
e2e_pass
