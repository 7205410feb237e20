#!/usr/bin/env bash
# When the keeper cannot be started, the program still ends with status 0 and says why on
# standard error: here a copy of the program with no keeper beside it, then with a keeper that
# never answers (it is killed, not left behind).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

mkdir "$E2E_TMP/bin"
cp "$E2E_EXE" "$E2E_TMP/bin/zembrel"
E2E_EXE="$E2E_TMP/bin/zembrel"
e2e_start_x

copy_and_exit() {
    e2e_start_app
    e2e_type_and_copy '(>_<)'
    e2e_press_exit
}

copy_and_exit
e2e_expect_exit_ok 5
grep -qF 'zembrel: could not hand the copied text over at exit: the clipboard keeper (zembrel-clipboard-keeper) is not installed. A clipboard manager, if one runs, may still keep it' \
    "$E2E_TMP/app.log" || e2e_fail "no word of the missing keeper: $(cat "$E2E_TMP/app.log")"

cat >"$E2E_TMP/bin/zembrel-clipboard-keeper" <<HUNG
#!/bin/sh
echo \$\$ >"$E2E_TMP/hung.pid"
exec sleep 60
HUNG
chmod 755 "$E2E_TMP/bin/zembrel-clipboard-keeper"
copy_and_exit
e2e_expect_exit_ok 6 # the program waits 3 s for the keeper's answer
grep -qF 'zembrel-clipboard-keeper: it did not answer within 3000 ms' "$E2E_TMP/app.log" \
    || e2e_fail "no word of the keeper that did not answer: $(cat "$E2E_TMP/app.log")"
hung="$(cat "$E2E_TMP/hung.pid")"
! e2e_alive "$hung" || e2e_fail "the keeper that did not answer still runs ($hung)"
e2e_pass
