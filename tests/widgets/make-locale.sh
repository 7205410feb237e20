#!/usr/bin/env bash
# Makes a locale under a folder of the build, without touching the system's:
#
#   make-locale.sh <folder> <input, e.g. ja_JP> <charmap, e.g. SHIFT_JIS> <name, e.g. ja_JP.SJIS>
#
# Used with LOCPATH=<folder> LC_ALL=<name>. Needs the locales package's sources.
set -euo pipefail
folder="$1" input="$2" charmap="$3" name="$4"
mkdir -p "$folder"
rc=0
# Status 1 means warnings only (Shift_JIS is "not ASCII compatible" to localedef); the check
# below decides.
localedef -i "$input" -f "$charmap" "$folder/$name" >"$folder/$name.log" 2>&1 </dev/null || rc=$?
if ((rc > 1)) || [[ "$(LOCPATH="$folder" LC_ALL="$name" locale charmap 2>/dev/null)" != "$charmap" ]]; then
    cat "$folder/$name.log" >&2
    echo "could not make the locale $name (localedef status $rc)" >&2
    exit 1
fi
echo "locale $name made"
