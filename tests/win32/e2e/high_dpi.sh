#!/usr/bin/env bash
# At 144 dots per inch (150 %), the window and every control take the layout's twips at that
# DPI, so nothing overlaps or is cut. The system DPI is read when a program starts.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

dpi_key='HKCU\Control Panel\Desktop'
wine_run 30 "$E2E_WORK/reg.log" reg add "$dpi_key" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null ||
    e2e_fail "cannot set the DPI"
e2e_on_exit "wine reg delete '$dpi_key' /v LogPixels /f >/dev/null 2>&1"

printf '%s\n' '(・_・)' >"$FIXTURE/one.txt"

app_start
step layout
step select-file one.txt
step entries '(・_・)'
step press exit
app_expect_exit_ok
e2e_pass
