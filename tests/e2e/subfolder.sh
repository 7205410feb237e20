#!/usr/bin/env bash
# Navigation: open a subfolder from the folder list with the keyboard, load the list file in it,
# pick its last entry and copy it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# In the start folder: a list file that must not be what ends up on the clipboard.
printf '%s\r\n%s\r\n' 'start-1' 'start-2' >"$FIXTURE/top.txt"
# In the subfolder: UTF-8 without BOM, lines ending in CR alone, no line end after the last.
mkdir "$FIXTURE/kaomoji"
printf '%s\r%s\r%s' '(^o^)' '(T_T)' '(ノ°ο°)ノ 完' >"$FIXTURE/kaomoji/inner.txt"

e2e_start

# The folder list shows "/" down to the start folder, then its subfolders: the last row is
# "kaomoji". Enter opens the highlighted folder.
e2e_list FOLDER End Return
e2e_list FILE Home               # inner.txt, the only list file there
e2e_list ENTRY End               # last entry
e2e_press_copy
e2e_expect_clipboard '(ノ°ο°)ノ 完'

e2e_press_exit
e2e_expect_exit_ok 5
e2e_pass
