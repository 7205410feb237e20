#!/usr/bin/env bash
# Moving through the folder list: a subfolder opens on a double click, the folder above it on
# Enter, and the file list follows each time; neither loads a file by itself. The open folder
# looks opened, unlike a highlighted subfolder: seen on a drive y: made of a fixture folder,
# whose few levels leave the rows' pictures in view.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

mkdir "$FIXTURE/おきにいり" "$FIXTURE/zz_other" "$FIXTURE/aa_third" "$FIXTURE/おきにいり/"{a,b,c} "$FIXTURE/おきにいり/a/"{x,y,z}
printf '%s\r\n' '(^_^)v' >"$FIXTURE/おきにいり/inner.txt"
printf 'top\r\n' >"$FIXTURE/top.txt"

# The drive list lists the drives as the program starts.
link="$WINEPREFIX/dosdevices/y:"
[[ ! -e "$link" && ! -L "$link" ]] || e2e_fail "the prefix already has a drive y: ($link)"
ln -s "$FIXTURE/おきにいり" "$link"
e2e_on_exit rm -f -- "$(printf '%q' "$link")"
step subst y "$(win_path "$FIXTURE/おきにいり")"
e2e_on_exit step unsubst y

app_start
mapfile -t path < <(path_items "$FIXTURE")
step folders "${path[@]}" -- aa_third zz_other おきにいり
step files top.txt

step open-folder おきにいり
step folders "${path[@]}" おきにいり -- a b c
step files inner.txt
step entries

step open-folder "${path[-1]}" enter
step folders "${path[@]}" -- aa_third zz_other おきにいり
step files top.txt
step select-file top.txt
step entries 'top'

step select-drive y
step folders 'Y:\' -- a b c
step folder-looks
step open-folder a
step folders 'Y:\' a -- x y z
step folder-looks

step press exit
app_expect_exit_ok
e2e_pass
