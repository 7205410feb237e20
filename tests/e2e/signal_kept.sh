#!/usr/bin/env bash
# SIGTERM (a session manager), SIGINT (Ctrl+C in the terminal that started it) and SIGHUP (that
# terminal closed) after a copy end the program as its close box does: the copied text is handed
# to the keeper and pastes afterwards, and the program's status is the signal's. A signal while
# a report is open ends it all the same, and so do two signals at once.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start_x
for signal in TERM INT HUP; do
    e2e_start_app
    e2e_type_and_copy "SIG$signal で (^_^)/"
    kill -"$signal" "$APP_PID"
    e2e_expect_exit_status $((128 + $(kill -l "$signal"))) 5
    e2e_expect_keepers 1 1
    e2e_expect_clipboard "SIG$signal で (^_^)/"
    e2e_copy_elsewhere "after SIG$signal"
    e2e_expect_keepers 0 1
done

# A report on the screen: a list file that is gone when it is opened.
printf 'one\n' >"$FIXTURE/gone.txt"
e2e_start_app
e2e_type_and_copy 'kept past a report'
rm "$FIXTURE/gone.txt"
e2e_list FILE Home
report=""
for ((i = 0; i < 50; i++)); do
    report="$(timeout 1 xdotool search --onlyvisible --name '^Zembrel$' 2>/dev/null | grep -vx "$WIN" | head -n 1)" || true
    [[ -z "$report" ]] || break
    sleep 0.1
done
[[ -n "$report" ]] || e2e_fail "no report for the vanished list file"
kill -TERM "$APP_PID"
e2e_expect_exit_status 143 5
e2e_expect_keepers 1 1
e2e_expect_clipboard 'kept past a report'
e2e_copy_elsewhere 'after the report'
e2e_expect_keepers 0 1

# SIGTERM and SIGHUP right after it, as logind ends a session: the second cuts nothing short.
e2e_start_app
e2e_type_and_copy 'kept at logout'
kill -TERM "$APP_PID"
kill -HUP "$APP_PID"
# Two of Qt's threads may take the two at the same moment: either may count as the first.
e2e_expect_exit_status '143|129' 5
e2e_expect_keepers 1 1
e2e_expect_clipboard 'kept at logout'
e2e_pass
