#!/usr/bin/env bash
# The installed program, started by the menu entry's command in a private Xvfb: its window
# appears, the sample emoticons load and copy, 終了 ends it with status 0, and the installed
# clipboard keeper goes on serving the copied text.
#
#   ZEMBREL_SAMPLES=DIR bash menu_launch.sh LAUNCHER X11_TOOL ARTIFACT_DIR
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

cp -R "$ZEMBREL_SAMPLES"/. "$FIXTURE"/

e2e_start
e2e_list FILE Home # kaomoji.txt, the first list
e2e_list ENTRY Home
e2e_press_copy
e2e_expect_clipboard '(^_^)'
e2e_press_exit
e2e_expect_exit_ok 5
e2e_expect_clipboard '(^_^)'
pgrep -f "^/usr/libexec/zembrel/zembrel-clipboard-keeper" >/dev/null ||
    e2e_fail "the installed clipboard keeper does not run after the program ended"
e2e_pass
