#!/usr/bin/env bash
# The main road from the start folder: the window opens laid out at the system DPI, its focus
# on the drive list, the entry list and box empty; the file list shows the "*.txt" files whatever
# the case of their extension, numbers in names in their order; a CP932 file and a UTF-8 file
# load with every character decoded; an entry goes into the entry box; edited text with a line
# break is copied, to the Windows clipboard and through Wine to the X one; 終了 ends the program
# with status 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# faces.txt, CP932 with CR LF, byte by byte:
#   ソース～   83 5C 81 5B 83 58 81 60   5C as a trail byte; 81 60 is U+FF5E (not U+301C) on Windows
#   ①ｱｲ        87 40 B1 B2              ① from NEC's row 13, which plain Shift_JIS lacks; half-width kana
#   (^_^)/     plain ASCII
printf '\x83\x5c\x81\x5b\x83\x58\x81\x60\r\n\x87\x40\xb1\xb2\r\n(^_^)/\r\n' >"$FIXTURE/faces.txt"
# hearts.txt, UTF-8 without a byte-order mark, LF.
printf '%s\n' '♡ありがとう♡' '(*´ω｀*)' >"$FIXTURE/hearts.txt"
printf 'ok\r\n' >"$FIXTURE/kigou.TXT"
# Digits are compared as numbers, as Explorer sorts names.
: >"$FIXTURE/list10.txt"
: >"$FIXTURE/list9.txt"
# Neither is a list file; a folder goes to the folder list, whatever its name.
printf 'not a list\n' >"$FIXTURE/a_notes.md"
mkdir "$FIXTURE/box.txt"

app_start
step layout
# Wine names a control by its window text or label and does not apply annotations: the names
# it answers are checked (the drive list it names by its drive), and the labels Windows reads.
step accessible-names wine
step entries
step text ''
step drive z
mapfile -t path < <(path_items "$FIXTURE")
step folders "${path[@]}" -- box.txt
step files faces.txt hearts.txt kigou.TXT list9.txt list10.txt

step select-file faces.txt
step entries 'ソース～' '①ｱｲ' '(^_^)/'
for list in entries files folders; do step accessible-rows "$list" wine; done
step select-entry 1

step select-file hearts.txt
step entries '♡ありがとう♡' '(*´ω｀*)'
step select-entry 0

step set-text $'ありがとう\r\n(^_^)/'
step press copy
step clipboard $'ありがとう\r\n(^_^)/'
# Read while the program runs: the X side only has it while its owner is there.
x_expect_clipboard $'ありがとう\n(^_^)/'

step press exit
app_expect_exit_ok
e2e_pass
