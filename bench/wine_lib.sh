# shellcheck shell=bash
# Shared part of the benchmark's Windows figures: zembrel.exe under Wine, started afresh for a
# run, timed by the Windows tests' driver, and the reference's time, in milliseconds alike. The
# figure's script checks its own arguments, then sources this with them (ZEMBREL_EXE DRIVER_EXE
# WORK_DIR first), inside the Windows tests' Wine session, with their end-to-end helpers.

# shellcheck source=../tests/win32/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/win32/e2e/lib.sh"

# Starts the program, runs the driver's timing STEP with ARGS, closes the program and sets VAR
# to the time the driver said on its line "KEY MS".
timed_start() { # VAR STEP KEY ARGS...
    local var="$1" step_name="$2" key="$3" out took
    shift 3
    app_start
    out="$(timeout -k 5 300 wine "$E2E_DRIVER" "$step_name" "$@" </dev/null | tr -d '\r')" ||
        e2e_fail "step '$step_name' failed"
    step close
    app_expect_exit_ok
    took="$(sed -n "s/^$key //p" <<<"$out")"
    [[ -n "$took" ]] || e2e_fail "the driver said no time: $out"
    printf -v "$var" '%s' "$took"
}

# Runs the reference command and prints how long it took in milliseconds.
reference_ms() { # COMMAND...
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null
    t1=$(date +%s%N)
    awk -v ns=$((t1 - t0)) 'BEGIN { printf "%.3f", ns / 1e6 }'
}
