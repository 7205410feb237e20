#!/usr/bin/env bash
# What a screen reader hears: the real program on a private accessibility bus (AT-SPI), read the
# way a screen reader reads it. Every control has its role, its name and a description, and the
# window is a frame named Zembrel. The whole test runs inside a private D-Bus session.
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

e2e_start_x
setpriv --pdeathsig KILL -- "$launcher" --launch-immediately >"$E2E_TMP/atspi.log" 2>&1 </dev/null &
launcher_pid=$!

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_start_app
e2e_log "window $WIN up after $((SECONDS - E2E_T0)) s"

timeout 60 /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi_tree.py" Zembrel 30 >"$E2E_TMP/tree.tsv" ||
    e2e_fail "the program did not show up on the accessibility bus"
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

e2e_stop_pid "$launcher_pid"
e2e_pass
