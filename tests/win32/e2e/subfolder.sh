#!/usr/bin/env bash
# Moving through the folder list: a subfolder opens on a double click, the folder above it on
# Enter, and the file list follows each time; neither loads a file by itself.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

mkdir "$FIXTURE/おきにいり" "$FIXTURE/zz_other"
printf '%s\r\n' '(^_^)v' >"$FIXTURE/おきにいり/inner.txt"
printf 'top\r\n' >"$FIXTURE/top.txt"

app_start
mapfile -t path < <(path_items "$FIXTURE")
step folders "${path[@]}" -- zz_other おきにいり
step files top.txt

step open-folder おきにいり
step folders "${path[@]}" おきにいり
step files inner.txt
step entries

step open-folder "${path[-1]}" enter
step folders "${path[@]}" -- zz_other おきにいり
step files top.txt
step select-file top.txt
step entries 'top'

step press exit
app_expect_exit_ok
e2e_pass
