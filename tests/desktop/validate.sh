#!/usr/bin/env bash
# The freedesktop validators and man on the installed files. Each must report nothing at all:
# no error, no warning, no hint.
#
#   validate.sh STAGE_DIR APP_ID
set -euo pipefail
stage="$1" id="$2"

for tool in desktop-file-validate appstreamcli man; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "validate: '$tool' is missing (scripts/install-deps test installs it)" >&2
        exit 1
    fi
done

failed=0
# Runs a checker and fails when it exits non-zero or says anything on either stream.
quiet() { # WHAT COMMAND...
    local what="$1" out status=0
    shift
    out="$("$@" 2>&1)" || status=$?
    if ((status != 0)) || [[ -n "$out" ]]; then
        echo "FAIL $what (status $status):"
        printf '%s\n' "$out" | sed 's/^/    /'
        failed=1
    else
        echo "ok   $what"
    fi
}

desktop="$stage/share/applications/$id.desktop"
metainfo="$stage/share/metainfo/$id.metainfo.xml"
manpage="$stage/share/man/man1/zembrel.1"
for file in "$desktop" "$metainfo" "$manpage"; do
    [[ -f "$file" ]] || { echo "FAIL not installed: ${file#"$stage"/}"; failed=1; }
done
((failed == 0)) || exit 1

quiet "desktop-file-validate" desktop-file-validate "$desktop"
# appstreamcli prints a verdict line even when all is well; anything else is a finding. (Its
# pedantic level only asks for an all-lower-case ID, which would break the ID already chosen.)
appstream_findings() {
    local out status=0
    out="$(appstreamcli validate --no-net --no-color "$1" 2>&1)" || status=$?
    printf '%s\n' "$out" | grep -v -e 'Validation was successful' -e '^$' || true
    return "$status"
}
quiet "appstreamcli validate" appstream_findings "$metainfo"
# man-db's own check: groff's warnings on the page (stderr; the page itself goes to stdout), in a
# UTF-8 locale as a reader would have.
man_page_warnings() { LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null; }
quiet "man --warnings" man_page_warnings "$manpage"
# The buttons' captions: in Japanese in a UTF-8 locale, and what they say in a C locale, where
# ASCII output has no glyph for them (never the empty quotes troff would print).
for check in "C.UTF-8|“コピー” (copy)|“終了” (exit)" 'C|"copy"|"exit"'; do
    IFS='|' read -r locale copy exit_caption <<<"$check"
    page="$(LC_ALL="$locale" MANWIDTH=200 man -l "$manpage" 2>/dev/null)"
    if [[ "$page" != *"$copy"* || "$page" != *"$exit_caption"* || "$page" == *'""'* ]]; then
        echo "FAIL the manual page under LC_ALL=$locale lacks $copy or $exit_caption, or prints empty quotes"
        failed=1
    fi
done
grep -q '^\.I .*/share/zembrel/samples$' "$manpage" ||
    { echo "FAIL the manual page does not name the sample folder"; failed=1; }
[[ -f "$stage/share/zembrel/samples/kaomoji.txt" ]] || { echo "FAIL samples not installed"; failed=1; }
# The program and the clipboard keeper it starts, found from the program's own place.
for program in bin/zembrel libexec/zembrel/zembrel-clipboard-keeper; do
    [[ -x "$stage/$program" ]] || { echo "FAIL not installed: $program"; failed=1; }
done
exit "$failed"
