#!/usr/bin/env bash
# Every place that states Zembrel's version says the project version (CMake's project()).
# Most are made from it by the build; the ones written by hand (the Debian changelog, the Windows
# read-me) are the ones this catches first. The Windows version block and manifest are checked in
# the Windows build (win32.resources), the packages' names by their own tests.
#
#   version.sh VERSION SOURCE_DIR STAGE_DIR APP_ID
set -euo pipefail
version="$1" source="$2" stage="$3" id="$4"

failed=0
check() { # WHAT FOUND
    if [[ "$2" == "$version" ]]; then
        echo "ok   $1: $2"
    else
        echo "FAIL $1: '${2}', not '$version'"
        failed=1
    fi
}

# The program: Qt keeps the string it is given as UTF-16.
program_version="$(strings -el "$stage/bin/zembrel" | grep -x -m1 -F "$version" || true)"
check "program (applicationVersion)" "$program_version"

# The newest release in the metainfo is the first one listed.
check "metainfo release" \
    "$(grep -o -m1 '<release version="[^"]*"' "$stage/share/metainfo/$id.metainfo.xml" | cut -d'"' -f2)"

check "manual page" "$(sed -n 's/^\.TH .* "Zembrel \([^"]*\)".*/\1/p' "$stage/share/man/man1/zembrel.1")"

# Debian's version is the upstream version and a Debian revision.
changelog_version="$(sed -n '1s/^zembrel (\([^)]*\)).*/\1/p' "$source/debian/changelog")"
check "debian/changelog (upstream part)" "${changelog_version%-*}"

check "Windows read-me" "$(sed -n '1s/^\xef\xbb\xbfZembrel \([^\r]*\)\r$/\1/p' "$source/packaging/windows/README.txt")"

exit "$failed"
