#!/usr/bin/env bash
# An upgrade as a user meets it: this tree's package installed and started once from the menu
# (the user's lists folder made), the user's edits, then the package of the next version
# (raise_version.sh) installed over it: the new version runs, the user's lists are as the user
# left them, and nothing of the old version is left; then piuparts, in a Debian 12 chroot made
# from the mirror, installs and purges the new package and upgrades to it from the old one.
#
#   deb_upgrade.sh SOURCE_DIR OUT_DIR
#
# Needs root (or sudo without a password) and the mirror; reports itself skipped without them.
set -euo pipefail
source="$1" out="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

log() { printf 'package.deb.upgrade: %s\n' "$*"; }
fail() { log "FAIL: $*" >&2; exit 1; }
# shellcheck source=deb_lib.sh
source "$here/deb_lib.sh"

need_root SKIP

rm -rf -- "$out"
mkdir -p "$out"
"$source/scripts/package" -o "$out/old" deb >"$out/old.log" 2>&1 ||
    { tail -n 40 "$out/old.log" >&2; fail "building the current package failed"; }
new_version="$(bash "$here/raise_version.sh" "$source" "$out/next-source")"
"$out/next-source/scripts/package" -o "$out/new" deb >"$out/new.log" 2>&1 ||
    { tail -n 40 "$out/new.log" >&2; fail "building the package of version $new_version failed"; }
old_deb="$(ls "$out"/old/zembrel_*_amd64.deb)"
new_deb="$(ls "$out"/new/zembrel_"$new_version"-*_amd64.deb)"
log "built $(basename "$old_deb") and $(basename "$new_deb")"

lock_machine SKIP
tmp="$(mktemp -d "${TMPDIR:-/tmp}/zembrel-upgrade.XXXXXX")"
cleanup() {
    local rc=$?
    [[ -n "$(status)" && "$(status)" != not-installed ]] && "${as_root[@]}" dpkg --purge zembrel >/dev/null 2>&1
    rm -rf -- "$tmp"
    exit "$rc"
}
trap cleanup EXIT

# The menu entry's command, in the user's home, on Qt's offscreen platform: it has made the
# lists folder once the folder is there; then it is ended.
home="$tmp/home"
mkdir "$home"
menu_start() {
    local i pid
    (cd "$home" && exec env -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen /usr/bin/zembrel --lists) \
        >"$tmp/app.log" 2>&1 </dev/null &
    pid=$!
    for ((i = 0; i < 100; i++)); do
        [[ -d "$home/Documents/Zembrel" ]] && break
        kill -0 "$pid" 2>/dev/null || { cat "$tmp/app.log" >&2; fail "zembrel --lists ended at once"; }
        sleep 0.1
    done
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || { cat "$tmp/app.log" >&2; fail "zembrel --lists did not keep running"; }
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

install_deb "$old_deb" "$tmp/apt.log"
dpkg-query -L zembrel | LC_ALL=C sort >"$tmp/old.files"
menu_start
lists="$home/Documents/Zembrel"
[[ -f "$lists/kaomoji.txt" ]] || fail "the first start did not fill the lists folder"
printf 'edited\n' >"$lists/kaomoji.txt"
printf 'mine\n' >"$lists/mine.txt"
(cd "$lists" && find . -type f -exec sha256sum {} + | LC_ALL=C sort) >"$tmp/lists.before"

install_deb "$new_deb" "$tmp/apt.log"
[[ "$(dpkg-query -W -f='${Version}' zembrel)" == "$new_version"-* ]] || fail "the installed version is not $new_version"
got="$(/usr/bin/zembrel --version | head -n 1)"
[[ "$got" == "Zembrel $new_version" ]] || fail "the upgraded program says '$got', want 'Zembrel $new_version'"
menu_start
(cd "$lists" && find . -type f -exec sha256sum {} + | LC_ALL=C sort) >"$tmp/lists.after"
diff -u "$tmp/lists.before" "$tmp/lists.after" >&2 || fail "the upgrade or the new version's start changed the user's lists"
# Nothing of the old version: each of its paths is the new package's too, or gone.
dpkg-query -L zembrel | LC_ALL=C sort >"$tmp/new.files"
while IFS= read -r path; do
    [[ -d "$path" && ! -L "$path" ]] && continue
    [[ -e "$path" || -L "$path" ]] && fail "left from the old version: $path"
done < <(LC_ALL=C comm -23 "$tmp/old.files" "$tmp/new.files")
"${as_root[@]}" dpkg --purge zembrel >/dev/null 2>&1 || fail "dpkg --purge failed"
[[ "$(cat "$lists/kaomoji.txt")" == edited && -f "$lists/mine.txt" ]] || fail "purging touched the user's lists"
log "upgraded from $(basename "$old_deb"): version $new_version runs, the user's lists kept, nothing of the old left"

# piuparts: install and purge, and the upgrade from the old package, found by apt in a local
# repository of its own that the chroot sees.
if ! command -v piuparts >/dev/null 2>&1; then
    fail "piuparts is missing (scripts/install-deps package installs it)"
fi
repo="$out/old-repo"
mkdir -p "$repo"
cp "$old_deb" "$repo/"
(cd "$repo" && dpkg-scanpackages --multiversion . /dev/null >Packages 2>/dev/null)
mirror="${ZEMBREL_DEBIAN_MIRROR:-$(sed -n 's|^URIs: *\(http[^ ]*/debian\)/*$|\1|p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)}"
mirror="${mirror:-http://deb.debian.org/debian}"
"${as_root[@]}" piuparts -d bookworm -m "$mirror" --bindmount "$repo" \
    --extra-repo "deb [trusted=yes] file://$repo ./" -l "$out/piuparts.log" "$new_deb" >/dev/null 2>&1 ||
    { grep -E 'ERROR|FAIL' "$out/piuparts.log" | head -n 20 >&2; fail "piuparts failed (log: $out/piuparts.log)"; }
grep -q 'PASS: Installation, upgrade and purging tests' "$out/piuparts.log" ||
    { tail -n 20 "$out/piuparts.log" >&2; fail "piuparts ran no upgrade test"; }
log "piuparts: install, purge and the upgrade from $(basename "$old_deb") pass"
log PASS
