#!/usr/bin/env bash
# List files large enough to be read in pieces side by side, a CP932 one and a UTF-8 one with
# every kind of line end, load every line: the count is right, and lines far into the file come
# into the entry box whole.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# ソース (83 5C 81 5B 83 58) and the line's number, about 5 MiB; CR LF, LF and a lone CR in turn.
perl -e 'for my $i (0 .. 399999) { print "\x83\x5c\x81\x5b\x83\x58", $i, ("\r\n", "\n", "\r")[$i % 3] }' \
    >"$FIXTURE/cp932_large.txt"
# ♡ありがとう and the line's number in UTF-8, about 5 MiB.
perl -e 'for my $i (0 .. 199999) { print "\xe2\x99\xa1\xe3\x81\x82\xe3\x82\x8a\xe3\x81\x8c\xe3\x81\xa8\xe3\x81\x86", $i, ("\n", "\r\n", "\r")[$i % 3] }' \
    >"$FIXTURE/utf8_large.txt"

app_start
step time-load cp932_large.txt 400000
step select-entry 399999
step text 'ソース399999'
step select-entry 262145
step text 'ソース262145'

step time-load utf8_large.txt 200000
step select-entry 0
step text '♡ありがとう0'
step select-entry 199999
step text '♡ありがとう199999'
step select-entry 131071
step text '♡ありがとう131071'

step press exit
app_expect_exit_ok
e2e_pass
