#!/usr/bin/env bash
# A list file larger than the program reads (sparse, four gigabytes) is refused at once with
# ERROR_FILE_TOO_LARGE and its path; the window goes on as before.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

printf 'keep me\r\n' >"$FIXTURE/a.txt"
truncate -s 4G "$FIXTURE/b_huge.txt"

app_start
step select-file a.txt
step entries 'keep me'
step select-entry 0

step select-file b_huge.txt
step report $'エラー 223\n' "対象: $(win_path "$FIXTURE/b_huge.txt")"

step text 'keep me'
step select-file a.txt
step entries 'keep me'

step press exit
app_expect_exit_ok
e2e_pass
