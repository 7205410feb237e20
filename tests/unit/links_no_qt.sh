#!/usr/bin/env bash
# Fails when the program given links a Qt library: the rooms below the Qt backend stand without it.
#
#   links_no_qt.sh READELF PROGRAM
set -euo pipefail
readelf="$1" program="$2"
needed="$("$readelf" --dynamic "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
if [[ -z "$needed" ]]; then
    echo "no NEEDED entries read from $program" >&2
    exit 1
fi
if qt="$(grep -i '^libQt' <<<"$needed")"; then
    echo "$program links $qt" >&2
    exit 1
fi
echo "$program needs: $(tr '\n' ' ' <<<"$needed")"
