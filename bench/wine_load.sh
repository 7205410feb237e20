#!/usr/bin/env bash
# The benchmark's Windows figure: zembrel.exe under Wine, started afresh for each run, loading one
# list file for the first time, from the file's selection to its entries painted, measured by the
# Windows tests' driver; each run follows a run of iconv on the same file, the reference.
#
#   wine_load.sh ZEMBREL_EXE DRIVER_EXE WORK_DIR FILE LINES RUNS
#
# Runs inside the Windows tests' Wine session (tests/win32/wine-session.sh exec), with their
# end-to-end helpers. Prints one "wine MS iconv MS" line a run.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if (($# != 6)); then
    echo "usage: $0 ZEMBREL_EXE DRIVER_EXE WORK_DIR FILE LINES RUNS" >&2
    exit 2
fi
list="$(realpath -e -- "$4")"
lines="$5"
runs="$6"
# shellcheck source=../tests/win32/e2e/lib.sh
source "$here/../tests/win32/e2e/lib.sh"

name="$(basename "$list")"
ln -f "$list" "$FIXTURE/$name" 2>/dev/null || cp "$list" "$FIXTURE/$name"

for ((run = 1; run <= runs; run++)); do
    t0=$(date +%s%N)
    iconv -f CP932 -t UTF-8 "$list" >/dev/null
    t1=$(date +%s%N)
    app_start
    out="$(timeout -k 5 300 wine "$E2E_DRIVER" time-load "$name" "$lines" </dev/null | tr -d '\r')" ||
        e2e_fail "step 'time-load' failed"
    step close
    app_expect_exit_ok
    load="$(sed -n 's/^load-ms //p' <<<"$out")"
    [[ -n "$load" ]] || e2e_fail "the driver said no time: $out"
    printf "wine %s iconv %s\n" "$load" "$(awk -v ns=$((t1 - t0)) 'BEGIN { printf "%.3f", ns / 1e6 }')"
done
e2e_pass >&2
