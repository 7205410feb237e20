#!/usr/bin/env bash
# The Debian package as a user gets it: built by scripts/package, accepted by lintian, installed
# with apt-get, started from its menu entry's Exec line in the user's home (it opens the user's
# lists folder, made with the samples, and keeps the user's edits at the next start), and purged
# without a trace but the user's lists.
#
#   deb.sh SOURCE_DIR VERSION APP_ID OUT_DIR X11_TOOL
#
# Installing needs root (or sudo without a password); without, the test stops after lintian and
# reports itself skipped. A zembrel package that was installed before is left alone (skipped).
set -euo pipefail
source="$1" version="$2" id="$3" out="$4" x11_tool="$5"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

log() { printf 'package.deb: %s\n' "$*"; }
fail() { log "FAIL: $*" >&2; exit 1; }
# shellcheck source=deb_lib.sh
source "$here/deb_lib.sh"

rm -rf -- "$out"
"$source/scripts/package" -o "$out" deb >"$out.build.log" 2>&1 ||
    { tail -n 40 "$out.build.log" >&2; fail "scripts/package deb failed (log: $out.build.log)"; }
shopt -s nullglob
debs=("$out"/zembrel_"$version"-*_amd64.deb)
((${#debs[@]} == 1)) || fail "want one zembrel_${version}-*_amd64.deb in $out, found: $(ls "$out")"
deb="${debs[0]}"
log "built $(basename "$deb")"

# What apt will pull in: the Qt libraries from shlibdeps, the fonts as recommendations.
depends="$(dpkg-deb -f "$deb" Depends)"
recommends="$(dpkg-deb -f "$deb" Recommends)"
# libxcb1: the clipboard keeper and the look at the X11 desktop at exit. The Wayland client
# library is not linked but loaded on Wayland, where Qt's Wayland plugin (qt6-wayland) has it.
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libxcb1; do
    [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] || fail "Depends lacks $lib: $depends"
done
# A Japanese font for the captions, also without the recommendations: real packages of Debian
# 12 with the glyphs, the first the one the window is laid out with.
[[ "$depends" == *"fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic"* ]] ||
    fail "Depends lacks a Japanese font by alternatives: $depends"
# wl-clipboard: wl-copy keeps the copied text on a Wayland desktop once the program has ended.
# libc-l10n: the system's words in a report are glibc's, in Japanese only with its messages.
for recommended in fonts-noto-cjk fonts-noto-color-emoji fonts-noto-ui-core libc-l10n wl-clipboard qt6-translations-l10n \
    qt6-wayland; do
    [[ ", $recommends," == *", $recommended,"* ]] || fail "Recommends lacks $recommended: $recommends"
done

# lintian on everything the build made (.deb, debug symbols, .buildinfo, .changes). Overrides
# live in debian/*.lintian-overrides, each with its reason.
lintian_out="$(lintian --fail-on error,warning --display-level '>=warning' "$out"/deb/*.changes 2>&1)" &&
    lintian_status=0 || lintian_status=$?
lintian_out="$(printf '%s\n' "$lintian_out" | grep -v -e '^running with root privileges' -e '^$' || true)"
if ((lintian_status != 0)) || [[ -n "$lintian_out" ]]; then
    printf '%s\n' "$lintian_out" >&2
    fail "lintian (status $lintian_status)"
fi
log "lintian: no error, no warning"
# The programs as Debian's build flags and the project's link options made them: PIE, full
# RELRO and the rest of the hardening, relative relocations packed.
unpacked="$out/unpacked"
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked" || fail "dpkg-deb -x $(basename "$deb") failed"
bash "$source/tests/hardening/hardening.sh" elf readelf - --packed-relocations \
    "$unpacked/usr/bin/zembrel" "$unpacked/usr/libexec/zembrel/zembrel-clipboard-keeper" ||
    fail "the packaged programs lack hardening or packed relocations"
rm -rf "$unpacked"

# The source package as Debian rebuilds it: dpkg-source unpacks it (the upstream tarball and the
# debian/ folder), dpkg-buildpackage builds it again in another folder, and the result is the
# first .deb byte for byte.
rebuild="$out/rebuild"
rm -rf "$rebuild"
mkdir -p "$rebuild"
dsc="$(ls "$out"/deb/zembrel_*.dsc)"
dpkg-source --no-check -x "$dsc" "$rebuild/zembrel-src" >"$out/rebuild.log" 2>&1 ||
    { cat "$out/rebuild.log" >&2; fail "dpkg-source -x $(basename "$dsc") failed"; }
(cd "$rebuild/zembrel-src" && dpkg-buildpackage -b -us -uc --no-sign </dev/null) >>"$out/rebuild.log" 2>&1 ||
    { tail -n 40 "$out/rebuild.log" >&2; fail "dpkg-buildpackage from the source package failed"; }
cmp "$deb" "$rebuild/$(basename "$deb")" ||
    fail "the .deb rebuilt from the source package in another folder differs from the first"
rm -rf "$rebuild"
log "the source package unpacks and rebuilds to the same .deb, byte for byte"

need_root "SKIP install and removal"
lock_machine "SKIP install and removal"

installed=no
tmp="$(mktemp -d "${TMPDIR:-/tmp}/zembrel-deb.XXXXXX")"
cleanup() {
    local rc=$?
    [[ "$installed" == yes ]] && "${as_root[@]}" dpkg -r zembrel >/dev/null 2>&1 || true
    rm -rf -- "$tmp"
    exit "$rc"
}
trap cleanup EXIT

install_deb "$deb" "$tmp/apt.log"
installed=yes
[[ "$(status)" == installed ]] || fail "apt-get install did not install zembrel"
dpkg-query -L zembrel >"$tmp/files"
log "installed: $(wc -l <"$tmp/files") paths"

desktop="/usr/share/applications/$id.desktop"
[[ -f "$desktop" ]] || fail "no menu entry $desktop"
[[ -x /usr/libexec/zembrel/zembrel-clipboard-keeper ]] || fail "the clipboard keeper is not installed"
for path in /usr/bin/zembrel "/usr/share/metainfo/$id.metainfo.xml" /usr/share/man/man1/zembrel.1.gz \
    /usr/share/doc/zembrel/README.md.gz \
    "/usr/share/icons/hicolor/scalable/apps/$id.svg" /usr/share/zembrel/samples/kaomoji.txt; do
    [[ -f "$path" ]] || fail "not installed: $path"
done

# The menu's command: the entry's Exec line, field codes dropped, found on the system's PATH.
exec_line="$(sed -n 's/^Exec=//p' "$desktop" | head -n 1 | sed 's/ *%[fFuUdDnNickvm]//g')"
[[ -n "$exec_line" ]] || fail "the menu entry has no Exec line"
printf '#!/bin/sh\nPATH=/usr/bin:/bin\nexport PATH\nexec %s\n' "$exec_line" >"$tmp/launch"
chmod +x "$tmp/launch"
log "starting the menu entry's command: $exec_line"
# A home of its own, with no user folders set up: the desktop starts the entry there.
mkdir "$tmp/home"
ZEMBREL_SAMPLES=/usr/share/zembrel/samples ZEMBREL_HOME="$tmp/home" \
    bash "$here/menu_launch.sh" "$tmp/launch" "$x11_tool" "$out/artifacts" || fail "the installed program failed"

# Purged: the package's files go, the user's lists stay as the user left them.
"${as_root[@]}" dpkg --purge zembrel >"$tmp/remove.log" 2>&1 || { cat "$tmp/remove.log" >&2; fail "dpkg --purge failed"; }
installed=no
# dpkg forgets a removed package that left no configuration files behind.
[[ "$(status)" == not-installed || -z "$(status)" ]] ||
    fail "after dpkg --purge the status is '$(status)', want not-installed"
left=()
while IFS= read -r path; do
    # Folders such as /usr/share/icons belong to other packages too.
    [[ -d "$path" && ! -L "$path" ]] && continue
    [[ -e "$path" || -L "$path" ]] && left+=("$path")
done <"$tmp/files"
for dir in /usr/share/zembrel /usr/share/doc/zembrel; do
    [[ -e "$dir" ]] && left+=("$dir")
done
((${#left[@]} == 0)) || fail "left behind after dpkg --purge: ${left[*]}"
[[ "$(cat "$tmp/home/Documents/Zembrel/kaomoji.txt")" == edited ]] || fail "purging touched the user's lists folder"
log "purged cleanly; the user's lists folder stays"
log PASS
