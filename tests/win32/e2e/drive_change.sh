#!/usr/bin/env bash
# Another drive: Wine makes a drive of each link in the prefix's dosdevices folder, so d: is a
# fixture folder here. Picking d: opens its root, and loading a file there proves that the root
# "D:\" and the file's name were joined with exactly one separator (the program opens files by
# \\?\ paths, which nothing tidies). A drive with nothing behind it is reported when picked.
# Each drive opens again at the folder last open on it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

drive_root="$E2E_WORK/d"
mkdir "$drive_root" "$drive_root/inner"
printf '%s\r\n' '(｀・ω・´)ゞ' 'd:\' >"$drive_root/root.txt"
printf 'start\n' >"$FIXTURE/here.txt"

link="$WINEPREFIX/dosdevices/d:"
[[ ! -e "$link" && ! -L "$link" ]] || e2e_fail "the prefix already has a drive d: ($link)"
ln -s "$drive_root" "$link"
e2e_on_exit rm -f -- "$(printf '%q' "$link")"
# The session's mount manager listed the drives when it started: name the new one as well, or
# files on it open but the drive list does not show it.
step subst d "$(win_path "$drive_root")"
e2e_on_exit step unsubst d
# And a drive with nothing behind it, as a network drive whose server is gone.
step subst e "$(win_path "$E2E_WORK/no-such-folder")"
e2e_on_exit step unsubst e

app_start
step files here.txt
step select-drive d
step drive d
step folders 'D:\' -- inner
step files root.txt
step select-file root.txt
step entries '(｀・ω・´)ゞ' 'd:\'

# Picking e:, a drive with nothing behind it, is reported, and the drive list goes back to the
# folder list's drive.
step select-drive e
step report 'エラー ' '対象: E:\'
step drive d
step folders 'D:\' -- inner
step entries '(｀・ω・´)ゞ' 'd:\'

# Back and forth: each drive opens where it was left.
step open-folder inner
step folders 'D:\' inner
step select-drive z
mapfile -t path < <(path_items "$FIXTURE")
step folders "${path[@]}"
step files here.txt
step select-drive d
step drive d
step folders 'D:\' inner

step press exit
app_expect_exit_ok
e2e_pass
