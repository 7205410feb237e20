#!/usr/bin/env bash
# An entry too long for the entry box, picked after the user opened another folder: the report
# names the list file the entries came from and its line, not what the file list shows by then.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

mkdir "$FIXTURE/sub"
printf 'in sub\r\n' >"$FIXTURE/sub/other.txt"
{
    printf 'short\r\n'
    head -c 100001 /dev/zero | tr '\0' x
    printf '\r\n'
} >"$FIXTURE/long.txt"

app_start
step select-file long.txt
step open-folder sub
step files other.txt
step select-entry-report 1 $'エラー ' '長すぎて' "対象: $(win_path "$FIXTURE/long.txt")（2 行目）"
step text ''

step press exit
app_expect_exit_ok
e2e_pass
