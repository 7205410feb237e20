# shellcheck shell=bash
# Shared part of the Debian package tests that install the package on this machine: who may
# install it, one install at a time, the package's state in dpkg's database and apt-get install
# of a .deb. The test defines log and fail before it sources this.

readonly SKIP=77

# Sets as_root to what runs a command as root, or reports the test skipped, the report starting
# with WORDS.
need_root() { # WORDS
    if [[ "$(id -u)" -eq 0 ]]; then
        as_root=()
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        as_root=(sudo -n)
    else
        log "$1: needs root or sudo without a password"
        exit "$SKIP"
    fi
}

# zembrel's status in dpkg's database ("installed", "not-installed", ...), or nothing.
status() { dpkg-query -W -f='${db:Status-Status}' zembrel 2>/dev/null || true; }

# One install at a time on this machine, whichever build folder the test runs from; a zembrel
# package installed already is left alone, and the test reported skipped, the report starting
# with WORDS.
lock_machine() { # WORDS
    exec 9>/var/lock/zembrel-package-deb.lock
    flock -w 900 9 || fail "another package test held the lock for 15 minutes"
    if [[ "$(status)" == installed ]]; then
        log "$1: a zembrel package is installed on this machine already"
        exit "$SKIP"
    fi
}

# apt-get install of a .deb file as root, without recommendations, its output in APT_LOG (shown
# on a failure).
install_deb() { # DEB APT_LOG
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "$1" \
        >"$2" 2>&1 </dev/null || { cat "$2" >&2; fail "apt-get install $(basename "$1") failed"; }
}
