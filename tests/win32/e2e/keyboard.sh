#!/usr/bin/env bash
# The keyboard alone: the focus is ringed from the start and on an empty entry list; Tab into
# the file list or the entry list picks nothing, and the first Down (or Up) picks the first row,
# as a click on it would.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

printf 'first\r\nsecond\r\nthird\r\n' >"$FIXTURE/a.txt"
printf 'other\r\n' >"$FIXTURE/b.txt"

app_start
step focus-ring 0
step key tab
step key tab
step focus-ring 2
step entries
step key down
step entries first second third
step key tab
step focus-ring 3
step text ''
step key up
step text first
step key down
step text second
step press exit
app_expect_exit_ok
e2e_pass
