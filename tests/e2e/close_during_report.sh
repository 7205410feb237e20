#!/usr/bin/env bash
# A close request that comes while an error report is open is kept: the close box's
# WM_DELETE_WINDOW, and a click on 終了. The program goes on until the report is answered, then
# ends with status 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start_x
for request in close-box exit-button; do
    printf 'soon gone\r\n' >"$FIXTURE/gone.txt"
    e2e_start_app
    rm -- "$FIXTURE/gone.txt"
    e2e_list FILE Home # the file is gone: a report

    report=""
    deadline=$((SECONDS + E2E_PATIENCE))
    while [[ -z "$report" ]] && ((SECONDS < deadline)); do
        report="$(xdotool search --onlyvisible --name '^Zembrel$' 2>/dev/null | grep -vx "$WIN" | head -n 1)" || true
        [[ -n "$report" ]] || sleep 0.05
    done
    [[ -n "$report" ]] || e2e_fail "$request: no report appeared"

    if [[ "$request" == close-box ]]; then
        timeout 10 "$E2E_X11_TOOL" close "$WIN" || e2e_fail "could not send WM_DELETE_WINDOW to $WIN"
    else
        # Held down as a person holds it, long enough for the window to be activated in between.
        timeout 5 xdotool mousemove --window "$WIN" --sync "$EXIT_X" "$EXIT_Y" \
            mousedown 1 sleep 0.2 mouseup 1 || e2e_fail "pressing 終了 failed"
    fi
    # The window still answers once it has taken in the request: the program goes on.
    timeout $((E2E_PATIENCE + 10)) "$E2E_X11_TOOL" settle "$WIN" \
        || e2e_fail "$request: the program ended, or stopped answering, before the report was answered"
    e2e_alive "$APP_PID" || e2e_fail "$request: the program ended before the report was answered"

    # OK on the report, with the pointer resting on it so that the key goes there.
    timeout 5 xdotool mousemove --window "$report" --sync 20 20 >/dev/null 2>&1 || true
    timeout 5 xdotool key --clearmodifiers Return || e2e_fail "xdotool key failed"
    e2e_expect_exit_ok 5
    e2e_log "$request while the report was open: ended after it"
done
e2e_pass
