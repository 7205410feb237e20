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

if (($# != 6)); then
    echo "usage: $0 ZEMBREL_EXE DRIVER_EXE WORK_DIR FILE LINES RUNS" >&2
    exit 2
fi
list="$(realpath -e -- "$4")"
lines="$5"
runs="$6"
# shellcheck source=wine_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_lib.sh"

name="$(basename "$list")"
ln -f "$list" "$FIXTURE/$name" 2>/dev/null || cp "$list" "$FIXTURE/$name"

for ((run = 1; run <= runs; run++)); do
    iconv_ms="$(reference_ms iconv -f CP932 -t UTF-8 "$list")"
    timed_start load time-load load-ms "$name" "$lines"
    printf "wine %s iconv %s\n" "$load" "$iconv_ms"
done
e2e_pass >&2
