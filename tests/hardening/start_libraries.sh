#!/usr/bin/env bash
# Fails when the program links a library that a start on X11 does not use: each library linked
# is loaded and relocated at every start. The Wayland client library is loaded where the program
# asks the compositor for its globals, on Wayland, as it ends.
#
#   start_libraries.sh READELF PROGRAM
set -euo pipefail
readelf="$1" program="$2"
needed="$("$readelf" --dynamic "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
[[ -n "$needed" ]] || { echo "no NEEDED entries read from $program" >&2; exit 1; }
if late="$(grep -E '^lib(wayland-client|ffi)\.' <<<"$needed")"; then
    echo "$program links $(tr '\n' ' ' <<<"$late")" >&2
    exit 1
fi
echo "$program needs: $(tr '\n' ' ' <<<"$needed")"
