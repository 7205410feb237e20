#!/usr/bin/env bash
# A list file that disappears between being listed and being picked: the program reports
# ERROR_FILE_NOT_FOUND with the file's path, keeps the entry box, shows the files that are there
# now, and goes on loading others. A folder that disappears the same way is reported, and the
# folder list shows it no more.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

printf 'keep me\r\n' >"$FIXTURE/a.txt"
printf 'soon gone\r\n' >"$FIXTURE/b_gone.txt"
printf 'still here\r\n' >"$FIXTURE/c.txt"
mkdir "$FIXTURE/gone_folder" "$FIXTURE/kept_folder"

app_start
step files a.txt b_gone.txt c.txt
step select-file a.txt
step entries 'keep me'
step select-entry 0

rm -- "$FIXTURE/b_gone.txt"
step select-file b_gone.txt
step report $'エラー 2\n' "対象: $(win_path "$FIXTURE/b_gone.txt")"

step text 'keep me'
step files a.txt c.txt
step select-file c.txt
step entries 'still here'

mapfile -t path < <(path_items "$FIXTURE")
step folders "${path[@]}" -- gone_folder kept_folder
rm -r -- "$FIXTURE/gone_folder"
printf 'came later\r\n' >"$FIXTURE/d.txt"
step open-folder gone_folder
step report "対象: $(win_path "$FIXTURE/gone_folder")"
step folders "${path[@]}" -- kept_folder
step files a.txt c.txt d.txt
step text 'keep me'

step press exit
app_expect_exit_ok
e2e_pass
