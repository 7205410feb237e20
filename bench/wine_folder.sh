#!/usr/bin/env bash
# The benchmark's Windows folder figure: zembrel.exe under Wine, started afresh for each run in a
# folder that holds a subfolder of COUNT empty list files, opening that subfolder from the folder
# list, from the double click to the file list filled and painted, measured by the Windows tests'
# driver; each run follows a run of `ls -l` on the same subfolder, the reference.
#
#   wine_folder.sh ZEMBREL_EXE DRIVER_EXE WORK_DIR COUNT RUNS
#
# Runs inside the Windows tests' Wine session (tests/win32/wine-session.sh exec), with their
# end-to-end helpers. Prints one "wine-folder MS ls MS" line a run.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if (($# != 5)); then
    echo "usage: $0 ZEMBREL_EXE DRIVER_EXE WORK_DIR COUNT RUNS" >&2
    exit 2
fi
count="$4"
runs="$5"
# shellcheck source=../tests/win32/e2e/lib.sh
source "$here/../tests/win32/e2e/lib.sh"

folder="$FIXTURE/many-files"
mkdir -p "$folder"
(cd "$folder" && seq -f 'list-%.0f.txt' 0 $((count - 1)) | xargs touch)

for ((run = 1; run <= runs; run++)); do
    t0=$(date +%s%N)
    ls -l "$folder" >/dev/null
    t1=$(date +%s%N)
    app_start
    out="$(timeout -k 5 300 wine "$E2E_DRIVER" time-open-folder many-files "$count" </dev/null | tr -d '\r')" ||
        e2e_fail "step 'time-open-folder' failed"
    step close
    app_expect_exit_ok
    open="$(sed -n 's/^open-ms //p' <<<"$out")"
    [[ -n "$open" ]] || e2e_fail "the driver said no time: $out"
    printf "wine-folder %s ls %s\n" "$open" "$(awk -v ns=$((t1 - t0)) 'BEGIN { printf "%.3f", ns / 1e6 }')"
done
e2e_pass >&2
