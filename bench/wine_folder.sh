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

if (($# != 5)); then
    echo "usage: $0 ZEMBREL_EXE DRIVER_EXE WORK_DIR COUNT RUNS" >&2
    exit 2
fi
count="$4"
runs="$5"
# shellcheck source=wine_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_lib.sh"

folder="$FIXTURE/many-files"
mkdir -p "$folder"
(cd "$folder" && seq -f 'list-%.0f.txt' 0 $((count - 1)) | xargs touch)

for ((run = 1; run <= runs; run++)); do
    ls_ms="$(reference_ms ls -l "$folder")"
    timed_start open time-open-folder open-ms many-files "$count"
    printf "wine-folder %s ls %s\n" "$open" "$ls_ms"
done
e2e_pass >&2
