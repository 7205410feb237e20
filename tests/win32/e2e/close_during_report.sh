#!/usr/bin/env bash
# A close request (WM_CLOSE, as the close box or the end of the session sends it) that comes
# while an error report is open ends the program with status 0 once the report is answered.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

printf 'soon gone\r\n' >"$FIXTURE/gone.txt"

app_start
rm -- "$FIXTURE/gone.txt"
step select-file gone.txt
step close
step report $'エラー 2\n'
app_expect_exit_ok
e2e_pass
