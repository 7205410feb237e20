#!/usr/bin/env bash
# The main road from the start folder: a CP932 list file, pick its 2nd entry, copy it; edit the
# entry box by typing Japanese, copy that; switch to a UTF-8 file with a BOM, copy its first
# entry; press 終了 and see the program end with status 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# faces.txt, CP932 with CR LF, written byte by byte:
#   (´・ω・`)      28 81 4C 81 45 83 D6 81 45 60 29
#   ヽ(･∀･)ﾉ～     81 52 28 A5 81 CD A5 29 C9 81 60   (half-width kana; 81 60 is U+FF5E in CP932)
#   ①ソ表          87 40 83 5C 95 5C                  (5C as a trail byte)
printf '\x28\x81\x4c\x81\x45\x83\xd6\x81\x45\x60\x29\r\n\x81\x52\x28\xa5\x81\xcd\xa5\x29\xc9\x81\x60\r\n\x87\x40\x83\x5c\x95\x5c\r\n' \
    >"$FIXTURE/faces.txt"
# hearts.txt, UTF-8 with a BOM and LF.
printf '\xef\xbb\xbf%s\n%s\n' '♡ありがとう♡' '(*´ω｀*)' >"$FIXTURE/hearts.txt"
# Not a list file: would sort first if the file list showed it.
printf 'not a list\n' >"$FIXTURE/a_notes.md"

e2e_start

e2e_list FILE Home               # faces.txt: first row of the file list
e2e_list ENTRY Home Down         # 2nd entry
e2e_press_copy
e2e_expect_clipboard 'ヽ(･∀･)ﾉ～'

e2e_type_and_copy 'ありがとう(^_^)/'   # the box's text selected and typed over

e2e_list FILE Home Down          # hearts.txt
e2e_list ENTRY Home
e2e_press_copy
e2e_expect_clipboard '♡ありがとう♡'

e2e_press_exit
e2e_expect_exit_ok 5
e2e_pass
