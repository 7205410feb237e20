#!/usr/bin/env bash
# The installed program, started by the menu entry's command in a private Xvfb with the user's
# home as its current folder, as a desktop starts it: its window opens on the user's lists folder,
# made then with copies of the samples; the sample emoticons load and copy, 終了 ends it with
# status 0, and the installed clipboard keeper goes on serving the copied text. A second start
# opens the same folder with the user's edit kept.
#
#   ZEMBREL_SAMPLES=DIR ZEMBREL_HOME=DIR bash menu_launch.sh LAUNCHER X11_TOOL ARTIFACT_DIR
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

export HOME="$ZEMBREL_HOME"
unset XDG_CONFIG_HOME XDG_DATA_HOME
FIXTURE="$HOME"
lists="$HOME/Documents/Zembrel"
[[ ! -e "$lists" ]] || e2e_fail "the lists folder exists before the first start"

e2e_start
diff -r "$ZEMBREL_SAMPLES" "$lists" >&2 || e2e_fail "the lists folder does not hold copies of the samples"
e2e_list FILE Home # kaomoji.txt, the first list
e2e_list ENTRY Home
e2e_press_copy
e2e_expect_clipboard '(^_^)'
e2e_press_exit
e2e_expect_exit_ok 5
e2e_expect_clipboard '(^_^)'
pgrep -f "^/usr/libexec/zembrel/zembrel-clipboard-keeper" >/dev/null ||
    e2e_fail "the installed clipboard keeper does not run after the program ended"

printf 'edited\n' >"$lists/kaomoji.txt"
e2e_start_app
e2e_list FILE Home
e2e_list ENTRY Home
e2e_press_copy
e2e_expect_clipboard 'edited'
e2e_press_exit
e2e_expect_exit_ok 5
[[ "$(cat "$lists/kaomoji.txt")" == edited ]] || e2e_fail "the second start overwrote the user's list"
e2e_pass
