#!/usr/bin/env bash
# What a screen reader hears: the real program on a private accessibility bus (AT-SPI), read the
# way a screen reader reads it. Every control has its role, its name and a description, and the
# window is a frame named Zembrel; the drive list holds its current drive as its text. Moving
# through each list (Down, Down, End, Home, typing a row's start; in the entry list also Page Down
# and a click) puts the focus on an item named by that row's text, with its index and the list's
# row count. The whole test runs inside a private D-Bus session.
if [[ -z "${E2E_DBUS_SESSION:-}" ]]; then
    if ! command -v dbus-run-session >/dev/null 2>&1; then
        echo "accessibility: 'dbus-run-session' is missing (scripts/install-deps test installs dbus)" >&2
        exit 1
    fi
    E2E_DBUS_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [[ -x "$candidate" ]] && launcher="$candidate" && break
done
[[ -n "$launcher" ]] || e2e_fail "at-spi-bus-launcher not found (scripts/install-deps test installs at-spi2-core)"
# Debian's own Python, which has the bindings; another Python first on the path may not.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    e2e_fail "/usr/bin/python3 cannot import pyatspi (scripts/install-deps test installs python3-pyatspi)"

# The entry list: Japanese, an emoticon, and enough rows for a page.
{
    printf '%s\n' 'こんにちは' '(^_^)/' 'ありがとう'
    for ((i = 1; i <= 40; i++)); do printf 'row %d\n' "$i"; done
    printf '%s\n' 'またね（＾ー＾）'
} >"$FIXTURE/a.txt"
printf 'b\n' >"$FIXTURE/b.txt"
printf 'c\n' >"$FIXTURE/カタカナ.txt"
mkdir "$FIXTURE/sub" "$FIXTURE/下位"

# The bus launcher's own bus outlives it: it goes with everything that has the test's mark.
trap 'rc=$?; e2e_stop_tagged; (exit "$rc"); e2e_cleanup' EXIT
e2e_start_x
ZEMBREL_E2E_TAG="$E2E_TAG" setpriv --pdeathsig KILL -- "$launcher" --launch-immediately >"$E2E_TMP/atspi.log" 2>&1 </dev/null &
launcher_pid=$!

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_start_app
e2e_log "window $WIN up after $((SECONDS - E2E_T0)) s"

# Read again until the drive list has told the bus its drive: the bridge hears of it a moment
# after the window is up.
deadline=$((SECONDS + E2E_PATIENCE))
while :; do
    timeout 60 /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi_tree.py" Zembrel 30 >"$E2E_TMP/tree.tsv" ||
        e2e_fail "the program did not show up on the accessibility bus"
    drive="$(awk -F'\t' '$2 == "combo box" { print $5 }' "$E2E_TMP/tree.tsv")"
    [[ -n "$drive" && "$drive" != "ドライブ" ]] && break
    ((SECONDS < deadline)) || break
    sleep 0.05
done
sed 's/^/    /' "$E2E_TMP/tree.tsv"

# depth, role and name as a screen reader reports them; each needs a description as well.
expected=$'0\tframe\tZembrel
1\tcombo box\tドライブ
1\ttree\tフォルダー
1\tlist\tファイル
1\tlist\t項目
1\ttext\t入力欄
1\tpush button\tコピー
1\tpush button\t終了'
got="$(cut -f1-3 "$E2E_TMP/tree.tsv")"
[[ "$got" == "$expected" ]] || e2e_fail "accessible tree differs; want:"$'\n'"$expected"
awk -F'\t' '$2 != "frame" && $4 == "" { print "    no description: " $3; bad = 1 } END { exit bad }' \
    "$E2E_TMP/tree.tsv" || e2e_fail "a control has no accessible description"
[[ -n "$drive" && "$drive" != "ドライブ" ]] || e2e_fail "the drive list holds no drive as its text: [$drive]"

# Focus events from here on, one line each: role, name, index, the list's child count, its name.
events="$E2E_TMP/focus.tsv"
/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi_events.py" Zembrel 90 >"$events" 2>"$E2E_TMP/events.log" &
listener_pid=$!
for ((i = 0; i < 100; i++)); do
    grep -q listening "$E2E_TMP/events.log" 2>/dev/null && break
    sleep 0.1
done
sleep 0.5 # the registry takes in the listener

# Waits until the last focus event is on ROLE NAME at INDEX in a list named LIST with ROWS
# children (ROWS may be empty: any), and it is selected.
expect_focus() { # LIST ROLE NAME INDEX ROWS   after the keys WHAT
    local list="$1" role="$2" name="$3" index="$4" rows="$5" last="" deadline=$((SECONDS + E2E_PATIENCE))
    while ((SECONDS < deadline)); do
        last="$(tail -n 1 "$events")"
        IFS=$'\t' read -r r n x c l s <<<"$last" || true
        if [[ "$r" == "$role" && "$n" == "$name" && "$x" == "$index" && "$l" == "$list" && "$s" == selected
              && ( -z "$rows" || "$c" == "$rows" ) ]]; then
            e2e_log "heard: $last"
            return 0
        fi
        sleep 0.05
    done
    sed 's/^/    /' "$events" >&2
    e2e_fail "$WHAT in $list: want the focus on $role [$name] at $index of ${rows:-any}, last heard: [$last]"
}

# Types TEXT to find a row, and expects the focus as expect_focus does.
type_to_find() { # TEXT LIST ROLE NAME INDEX ROWS
    local text="$1"
    shift
    e2e_type "$text"
    expect_focus "$@"
}

e2e_list FILE Home                            # a.txt; Tab into the entry list selects nothing
e2e_key Tab
WHAT=Down; e2e_key Down; expect_focus 項目 'list item' 'こんにちは' 0 44
WHAT=Down; e2e_key Down; expect_focus 項目 'list item' '(^_^)/' 1 44
WHAT=End; e2e_key End; expect_focus 項目 'list item' 'またね（＾ー＾）' 43 44
WHAT=Home; e2e_key Home; expect_focus 項目 'list item' 'こんにちは' 0 44
WHAT="Page Down"; e2e_key Next
page="$(tail -n 1 "$events" | cut -f3)"
((page > 1 && page < 43)) || e2e_fail "Page Down: focus at row [$page]"
expect_focus 項目 'list item' "row $((page - 2))" "$page" 44
WHAT="typing あ"; type_to_find 'あ' 項目 'list item' 'ありがとう' 2 44
e2e_key Home Down
WHAT="a click"; e2e_click "$ENTRY_LIST_X" $((ENTRY_LIST_TOP + FIRST_ROW_OFFSET))
expect_focus 項目 'list item' 'こんにちは' 0 44

e2e_key shift+Tab                             # the file list: b.txt, カタカナ.txt
WHAT=Down; e2e_key Down; expect_focus ファイル 'list item' 'b.txt' 1 3
WHAT=End; e2e_key End; expect_focus ファイル 'list item' 'カタカナ.txt' 2 3
WHAT=Home; e2e_key Home; expect_focus ファイル 'list item' 'a.txt' 0 3
WHAT="typing カ"; type_to_find 'カ' ファイル 'list item' 'カタカナ.txt' 2 3
# The folder list, on the open folder: its rows are the header, the folders from the root down
# to the open one, and its two subfolders, as Qt's tree names them (cells of a tree).
e2e_key shift+Tab
IFS=/ read -r -a parts <<<"$(realpath "$FIXTURE")"
chain=${#parts[@]} # the root's empty name counts for the root
WHAT=Down; e2e_key Down; expect_focus フォルダー 'table cell' 'sub' $((chain + 1)) $((chain + 3))
WHAT=Down; e2e_key Down; expect_focus フォルダー 'table cell' '下位' $((chain + 2)) $((chain + 3))
WHAT=Home; e2e_key Home; expect_focus フォルダー 'table cell' '/' 1 $((chain + 3))
WHAT=End; e2e_key End; expect_focus フォルダー 'table cell' '下位' $((chain + 2)) $((chain + 3))
WHAT=Home; e2e_key Home; expect_focus フォルダー 'table cell' '/' 1 $((chain + 3))
WHAT="typing 下"; type_to_find '下' フォルダー 'table cell' '下位' $((chain + 2)) $((chain + 3))
e2e_stop_pid "$listener_pid"
e2e_stop_tagged

e2e_stop_pid "$launcher_pid"
e2e_pass
