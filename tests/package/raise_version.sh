#!/usr/bin/env bash
# A copy of the source tree as the next release would be: the project version raised by 0.01 and
# a Debian changelog entry for it. The upgrade tests build their "new" packages from it.
#
#   raise_version.sh SOURCE_DIR DEST_DIR   prints the raised version
set -euo pipefail
source="$1" dest="$2"

rm -rf -- "$dest"
mkdir -p "$dest"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [[ -e "$file" ]] && printf '%s\0' "$file"; done |
        tar --null --no-recursion -T - -cf -) | tar -xf - -C "$dest"
else
    tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$dest"
fi
old="$(sed -n 's/^project(Zembrel VERSION \([0-9.]*\) .*/\1/p' "$dest/CMakeLists.txt")"
[[ "$old" =~ ^[0-9]+\.[0-9]{2}$ ]] || { echo "raise_version: no project version in CMakeLists.txt" >&2; exit 1; }
new="$(awk -v v="$old" 'BEGIN { printf "%.2f", v + 0.01 }')"
sed -i "s/^project(Zembrel VERSION $old /project(Zembrel VERSION $new /" "$dest/CMakeLists.txt"
{
    printf 'zembrel (%s-1) unstable; urgency=medium\n\n  * Next release.\n\n' "$new"
    printf ' -- Zembrel developers <dev@zembrel.invalid>  %s\n\n' "$(date -u -R -d "$(dpkg-parsechangelog -l "$dest/debian/changelog" -S Date) + 1 day")"
    cat "$dest/debian/changelog"
} >"$dest/debian/changelog.new"
mv "$dest/debian/changelog.new" "$dest/debian/changelog"
echo "$new"
