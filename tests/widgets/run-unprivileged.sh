#!/usr/bin/env bash
# Runs a test binary as an unprivileged user, since root may read any file whatever its mode.
# The binary is copied out first: the build folder may lie under a folder that user cannot enter.
set -euo pipefail
binary=$1
shift
if [ "$(id -u)" -ne 0 ]; then
    exec "$binary" "$@"
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
cp "$binary" "$scratch/"
nobody_uid=$(id -u nobody)
nobody_gid=$(id -g nobody)
HOME="$scratch" TMPDIR=/tmp setpriv --reuid="$nobody_uid" --regid="$nobody_gid" --clear-groups \
    "$scratch/$(basename "$binary")" "$@"
