#!/usr/bin/env bash
# The copied text outlives the program on an X server with no clipboard manager: the keeper
# serves it, exactly, until another program copies, and then ends. A run that copied nothing,
# or whose text another program has replaced, leaves nothing running.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start_x

# Nothing copied: nothing is started.
e2e_start_app
e2e_press_exit
e2e_expect_exit_ok 5
e2e_expect_keepers 0 1

# Japanese text with a line break typed into the entry box, copied, then 終了.
e2e_start_app
e2e_type_and_copy $'ありがとう(^_^)/\n二行目'
e2e_press_exit
e2e_expect_exit_ok 5
e2e_expect_keepers 1 1
e2e_expect_clipboard $'ありがとう(^_^)/\n二行目'
# The other targets, asked for in one MULTIPLE request: TEXT gives the text, STRING is refused
# for text that Latin-1 cannot hold, and TARGETS lists what is offered.
timeout 10 "$E2E_X11_TOOL" multiple 'text/plain;charset=utf-8' TEXT STRING TARGETS >"$E2E_TMP/multiple" \
    || e2e_fail "the MULTIPLE request failed"
cat >"$E2E_TMP/multiple.want" <<'WANT'
text/plain;charset=utf-8: text: ありがとう(^_^)/
二行目
TEXT: text: ありがとう(^_^)/
二行目
STRING: refused
TARGETS: atoms: TARGETS TIMESTAMP MULTIPLE UTF8_STRING text/plain;charset=utf-8 TEXT
WANT
diff "$E2E_TMP/multiple.want" "$E2E_TMP/multiple" || e2e_fail "MULTIPLE answered otherwise"

# The keeper holds nothing of the program's: its descriptors are /dev/null and the display;
# its working folder is the root. Its window is never shown.
keeper="$(e2e_keeper_pids)"
for fd in /proc/"$keeper"/fd/*; do
    case "$(readlink "$fd")" in
        /dev/null | socket:*) ;;
        *) e2e_fail "the keeper holds $(readlink "$fd")" ;;
    esac
done
[[ "$(readlink "/proc/$keeper/cwd")" == / ]] || e2e_fail "the keeper works in $(readlink "/proc/$keeper/cwd")"
window="$(xwininfo -root -tree | awk '/"Zembrel clipboard keeper"/ { print $1 }')"
[[ -n "$window" ]] || e2e_fail "no keeper window"
xwininfo -id "$window" | grep -q 'Map State: IsUnMapped' || e2e_fail "the keeper's window is mapped"

# Another program copies: the keeper ends within a second, and the new text is what pastes.
e2e_copy_elsewhere 'from elsewhere'
e2e_expect_keepers 0 1
e2e_expect_clipboard 'from elsewhere'

# Copied, but another program copied afterwards: the program keeps nothing at its end.
e2e_start_app
e2e_type_and_copy 'mine'
e2e_copy_elsewhere 'theirs'
e2e_press_exit
e2e_expect_exit_ok 5
e2e_expect_keepers 0 1
e2e_expect_clipboard 'theirs'

# Copied with the button, then the box's text copied again with Ctrl+C: the later copy is the
# one that pastes after the end.
e2e_start_app
e2e_type_and_copy 'by the button'
e2e_click_entry_box
e2e_key ctrl+End BackSpace BackSpace BackSpace ctrl+a ctrl+c
e2e_expect_clipboard 'by the but'
e2e_press_exit
e2e_expect_exit_ok 5
e2e_expect_keepers 1 1
e2e_expect_clipboard 'by the but'
e2e_copy_elsewhere 'after'
e2e_expect_keepers 0 1

# The keeper takes the clipboard only from the window it was told of: a copy made elsewhere
# while the program was ending is not overwritten.
e2e_copy_elsewhere 'copied while ending'
answer="$(printf '4\nmine' | timeout 5 "$(dirname "$E2E_EXE")/zembrel-clipboard-keeper" --take-from 0x3fffff 2>/dev/null)" || true
[[ "$answer" == 'error: another program has copied since' ]] || e2e_fail "the keeper answered [$answer]"
e2e_expect_keepers 0 1
e2e_expect_clipboard 'copied while ending'

# Latin-1 text is offered as STRING too; SIGTERM ends the keeper.
e2e_start_app
e2e_type_and_copy 'café'
e2e_press_exit
e2e_expect_exit_ok 5
e2e_expect_keepers 1 1
[[ "$(timeout 3 xclip -o -selection clipboard -t STRING | od -An -tx1 | tr -d ' \n')" == 636166e9 ]] \
    || e2e_fail "STRING does not give café in Latin-1"
kill -TERM "$(e2e_keeper_pids)"
e2e_expect_keepers 0 1
e2e_pass
