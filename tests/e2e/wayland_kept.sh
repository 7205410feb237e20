#!/usr/bin/env bash
# Wayland, in a headless sway (a wlroots compositor with a data-control protocol, which does not
# keep the clipboard itself): the text copied before 終了 still pastes afterwards, served by
# wl-copy, which ends when another client copies, or when the compositor ends.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wayland.sh"

text=$'ありがとう(^_^)/\n二行目'

e2e_start_sway
e2e_start_wayland_app
# sway ignores a copy until its seat has seen an input event.
e2e_wtype -k Shift_L
# Focus starts on the drive list: four Tabs reach the entry box, one more the copy button.
e2e_wtype -k Tab -k Tab -k Tab -k Tab 'ありがとう(^_^)/' -k Return '二行目' -k Tab -k space
e2e_expect_wl_clipboard "$text"
e2e_wtype -k Tab -k space # 終了, next in the tab order
e2e_expect_exit_ok 5
e2e_expect_keepers 1 1
e2e_expect_wl_clipboard "$text"

printf 'from elsewhere' | timeout 5 wl-copy || e2e_fail "wl-copy failed"
e2e_expect_keepers 0 1
e2e_expect_wl_clipboard 'from elsewhere'

# Once more, and then the compositor ends: so does the keeper.
e2e_start_wayland_app
e2e_wtype -k Shift_L
e2e_wtype -k Tab -k Tab -k Tab -k Tab '(^_^)' -k Tab -k space -k Tab -k space
e2e_expect_exit_ok 5
e2e_expect_keepers 1 1
e2e_expect_wl_clipboard '(^_^)'
e2e_stop_pid "$E2E_SWAY_PID"
E2E_SWAY_PID=""
e2e_expect_keepers 0 2
e2e_pass
