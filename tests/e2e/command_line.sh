#!/usr/bin/env bash
# The command line as a person meets it in a terminal: a table of arguments with the status, the
# output and whether a window appears (never for an error, nor for help and the version), then
# `zembrel FOLDER` opening FOLDER, relative to the current folder.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

mkdir "$FIXTURE/lists" "$FIXTURE/-dash"
printf '%s\n' '(=^.^=)' >"$FIXTURE/lists/cat.txt"
printf '%s\n' 'start' >"$FIXTURE/top.txt"
e2e_start_x

# ARGUMENTS (|-separated) | STATUS | STREAM | what its first line starts with | its line count
# (0: any); the other stream must stay empty. The empty line is the no-display case.
cases=(
    "--help|0|stdout|Usage: zembrel [OPTION]... [FOLDER]|0"
    "-h|0|stdout|Usage: zembrel|0"
    "--version|0|stdout|Zembrel |3"
    "--bogus|--help|0|stdout|Usage: zembrel|0"
    "-platform|offscreen|--version|0|stdout|Zembrel |3"
    "--bogus|2|stderr|zembrel: unknown option '--bogus' (zembrel --help lists the options)|1"
    "-x|lists|2|stderr|zembrel: unknown option '-x'|1"
    "lists|top.txt|2|stderr|zembrel: one folder at most: 'lists' and 'top.txt'|1"
    "--lists|lists|2|stderr|zembrel: --lists opens the lists folder|1"
    "missing|1|stderr|zembrel: $FIXTURE/missing: |1"
    "top.txt|1|stderr|zembrel: $FIXTURE/top.txt: |1"
    "/nonexistent/x|1|stderr|zembrel: /nonexistent/x: |1"
)
run_case() { # ENV_PREFIX... -- ARGUMENT...   runs the program, sets status, out, err
    local -a env_args=()
    while [[ "$1" != -- ]]; do env_args+=("$1"); shift; done
    shift
    status=0
    (cd "$FIXTURE" && timeout 20 env "${env_args[@]}" "$E2E_EXE" "$@") >"$E2E_TMP/out" 2>"$E2E_TMP/err" </dev/null ||
        status=$?
    # Nothing of the program may show: it has ended, and no window of it is left.
    if timeout 1 xdotool search --name '^Zembrel$' >/dev/null 2>&1; then
        e2e_fail "a window named Zembrel showed for: $*"
    fi
}
check_output() { # WHAT STATUS STREAM START LINES
    local what="$1" want_status="$2" stream="$3" start="$4" lines="$5" other=err got_lines
    [[ "$stream" == stdout ]] || other=out
    local file="$E2E_TMP/${stream#std}"
    ((status == want_status)) || e2e_fail "$what: status $status, want $want_status ($(head -c 300 "$E2E_TMP/err"))"
    [[ "$(head -n 1 "$file")" == "$start"* ]] || e2e_fail "$what: $stream starts [$(head -n 1 "$file")], want [$start...]"
    got_lines="$(wc -l <"$file")"
    ((lines == 0 || got_lines == lines)) || e2e_fail "$what: $stream has $got_lines lines, want $lines"
    [[ ! -s "$E2E_TMP/$other" ]] || e2e_fail "$what: unexpected std$other: $(head -c 300 "$E2E_TMP/$other")"
    e2e_log "ok: $what -> $status"
}
for case in "${cases[@]}"; do
    IFS='|' read -r -a fields <<<"$case"
    n=${#fields[@]}
    args=("${fields[@]:0:n-4}")
    run_case QT_QPA_PLATFORM=xcb -- "${args[@]}"
    check_output "zembrel ${args[*]}" "${fields[n-4]}" "${fields[n-3]}" "${fields[n-2]}" "${fields[n-1]}"
done

# No display: one line that says so, status 1, not Qt's abort.
run_case -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -- lists
check_output "zembrel lists without a display" 1 stderr "zembrel: no display" 1
run_case -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb -- lists
check_output "zembrel lists on xcb without a display" 1 stderr "zembrel: no display" 1

# A folder relative to the current folder opens; so does one whose name starts with a dash.
e2e_start_app lists
e2e_list FILE Home
e2e_list ENTRY Home
e2e_press_copy
e2e_expect_clipboard '(=^.^=)'
e2e_press_exit
e2e_expect_exit_ok 5
printf '%s\n' 'dash' >"$FIXTURE/-dash/d.txt"
e2e_start_app -- -dash
e2e_list FILE Home
e2e_list ENTRY Home
e2e_press_copy
e2e_expect_clipboard 'dash'
e2e_press_exit
e2e_expect_exit_ok 5
e2e_pass
