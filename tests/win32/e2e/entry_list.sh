#!/usr/bin/env bash
# The entry list as the keyboard meets it: a list loaded afresh starts at its top with no row
# selected, however far the one before was scrolled; typing selects the entry that starts with
# what was typed; and a pick is an edit that Ctrl+Z in the entry box takes back.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

for ((i = 0; i < 200; i++)); do printf 'long %d\r\n' "$i"; done >"$FIXTURE/a.txt"
{
    printf 'さようなら\r\nこんにちは\r\nこんばんは\r\n'
    for ((i = 0; i < 57; i++)); do printf 'short %d\r\n' "$i"; done
} >"$FIXTURE/b.txt"

app_start
step key tab
step key tab
step key down
step key tab
step focus-ring 3
step key end
step text 'long 199'
step entry-list-top scrolled
step select-file b.txt
step entry-list-top
step type 'こ'
step text 'こんにちは'
step set-text 'my edit'
step select-entry 0
step key tab
step focus-ring 4
step key ctrl+z
step text 'my edit'
step press exit
app_expect_exit_ok
e2e_pass
