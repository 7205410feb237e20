#!/usr/bin/env bash
# Pasting more than the entry box holds (another program's copy of a million characters) is
# refused at once with ERROR_INSUFFICIENT_BUFFER; the box keeps its text, and a paste that fits
# still arrives.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

printf 'keep me\r\n' >"$FIXTURE/a.txt"

app_start
step select-file a.txt
step select-entry 0
step text 'keep me'

step paste 1000000
step report $'エラー 122\n' '長すぎて'
step text 'keep me'

step set-text ''
step paste 5
step text 'xxxxx'

step press exit
app_expect_exit_ok
e2e_pass
