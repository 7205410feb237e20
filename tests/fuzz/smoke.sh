#!/usr/bin/env bash
# Runs one libFuzzer harness over its seed corpus, then fuzzes for a while. Fails on any crash,
# sanitizer report, failed check, leak, slow input or runaway memory.
#
#   smoke.sh <harness> <seed corpus> <work folder> <seconds>
#
# New inputs go to <work folder>/corpus (kept between runs, so later runs start further on), a
# finding to <work folder>/findings/, from where it can be replayed: <harness> <file>.
set -euo pipefail

harness="$1"
seeds="$2"
work="$3"
seconds="$4"

mkdir -p "$work/corpus" "$work/findings"
# libFuzzer writes new inputs to the first folder only: the seeds in the sources stay as they are.
"$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$work/findings/" "$work/corpus" "$seeds"
