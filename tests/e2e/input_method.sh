#!/usr/bin/env bash
# Japanese typed through a real input method: fcitx5 with Mozc on a private D-Bus session on the
# test's Xvfb, and the program its client through Qt's fcitx5 module. Romaji typed into the
# entry box become kana, Space converts them, Return commits the kanji, and コピー puts exactly
# the kanji on the clipboard. Mozc will not run as root, so as root the session bus, the input
# method and the program run as nobody (the clipboard is read from the X server all the same).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

for tool in dbus-daemon fcitx5 fcitx5-remote; do
    command -v "$tool" >/dev/null 2>&1 ||
        e2e_fail "'$tool' is missing (scripts/install-deps test installs dbus, fcitx5)"
done
[[ -f /usr/share/fcitx5/inputmethod/mozc.conf ]] ||
    e2e_fail "fcitx5 has no Mozc (scripts/install-deps test installs fcitx5-mozc)"
compgen -G '/usr/lib/*/qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so' >/dev/null ||
    e2e_fail "Qt has no fcitx5 module (scripts/install-deps test installs fcitx5-frontend-qt6)"

im_home="$E2E_TMP/im-home"
im_runtime="$E2E_TMP/im-runtime"
mkdir -p "$im_home/.config/fcitx5"
mkdir -m 700 "$im_runtime"
# One group: the US keyboard and Mozc, which the test switches on in the entry box.
cat >"$im_home/.config/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
PROFILE
as=()
if [[ "$(id -u)" -eq 0 ]]; then
    chmod 711 "$E2E_TMP" # nobody passes through to its own folders and the fixture only
    chown -R "$(id -u nobody):$(id -g nobody)" "$im_home" "$im_runtime"
    as=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups --)
fi
bus="unix:path=$im_runtime/bus"
im_env=(env HOME="$im_home" XDG_RUNTIME_DIR="$im_runtime" XDG_CONFIG_HOME="$im_home/.config"
        DBUS_SESSION_BUS_ADDRESS="$bus" ZEMBREL_E2E_TAG="$E2E_TAG" DISPLAY="${DISPLAY:-}")
# Mozc's server leaves fcitx5 behind it: it goes with everything else that has the test's mark.
im_stop() {
    e2e_stop_pid "$APP_PID"
    APP_PID=""
    e2e_stop_tagged
}
trap 'rc=$?; im_stop; (exit "$rc"); e2e_cleanup' EXIT

e2e_start_x
im_env[${#im_env[@]} - 1]="DISPLAY=$DISPLAY"

setpriv --pdeathsig KILL -- "${as[@]}" "${im_env[@]}" \
    dbus-daemon --session --nofork --nopidfile --address="$bus" >"$E2E_TMP/bus.log" 2>&1 </dev/null &
bus_pid=$!
for ((i = 0; i < 100; i++)); do
    [[ -S "$im_runtime/bus" ]] && break
    e2e_alive "$bus_pid" || break
    sleep 0.05
done
[[ -S "$im_runtime/bus" ]] || { cat "$E2E_TMP/bus.log" >&2; e2e_fail "the session bus did not come up"; }

# The input method without its Wayland parts (there is no compositor) and without its own
# clipboard history, which would read the clipboard beside the test.
setpriv --pdeathsig KILL -- "${as[@]}" "${im_env[@]}" \
    fcitx5 --disable=wayland,waylandim,clipboard >"$E2E_TMP/fcitx5.log" 2>&1 </dev/null &
im_pid=$!
im_remote() { timeout 5 "${as[@]}" "${im_env[@]}" fcitx5-remote "$@"; }
for ((i = 0; i < 100; i++)); do
    im_remote >/dev/null 2>&1 && break
    e2e_alive "$im_pid" || break
    sleep 0.1
done
im_remote >/dev/null 2>&1 || { tail -n 20 "$E2E_TMP/fcitx5.log" >&2; e2e_fail "fcitx5 did not come up"; }

# The program as the input method's client, in the same session and as the same user; a copy,
# which that user may run wherever the build lies.
program="$E2E_EXE"
if ((${#as[@]} > 0)); then
    mkdir -m 755 "$E2E_TMP/bin"
    cp "$E2E_EXE" "$E2E_TMP/bin/"
    program="$E2E_TMP/bin/$(basename "$E2E_EXE")"
fi
(cd "$FIXTURE" && exec setpriv --pdeathsig KILL -- "${as[@]}" "${im_env[@]}" PATH="$PATH" LC_ALL=C.UTF-8 \
    QT_QPA_PLATFORM=xcb QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx "$program") \
    >"$E2E_TMP/app.log" 2>&1 </dev/null &
APP_PID=$!
for ((i = 0; i < 100; i++)); do
    WIN="$(timeout 1 xdotool search --sync --onlyvisible --name '^Zembrel$' 2>/dev/null | head -n 1)" || true
    [[ -n "$WIN" ]] && break
    e2e_alive "$APP_PID" || e2e_fail "the program exited before showing its window"
done
[[ -n "$WIN" ]] || e2e_fail "no visible window named 'Zembrel'"
timeout 5 xdotool mousemove --window "$WIN" --sync 600 300 >/dev/null 2>&1 || true
sleep 0.3
e2e_log "window $WIN up after $((SECONDS - E2E_T0)) s"

# The entry box takes the focus; the input method is switched on for it (2: active).
e2e_click_entry_box
for ((i = 0; i < 50; i++)); do
    im_remote -o >/dev/null 2>&1 || true
    [[ "$(im_remote 2>/dev/null)" == 2 ]] && break
    sleep 0.1
done
[[ "$(im_remote 2>/dev/null)" == 2 ]] || { tail -n 20 "$E2E_TMP/fcitx5.log" >&2; e2e_fail "Mozc is not active in the entry box"; }

# On a loaded machine a key may reach the input method late or not at all: a wrong result is
# cancelled (Escape drops what is not committed) and typed again, up to three times.
for ((try = 1; try <= 3; try++)); do
    timeout 30 xdotool type --delay 120 -- nihongo || e2e_fail "xdotool type failed"
    sleep 0.5
    e2e_key space  # にほんご converted
    sleep 0.5
    e2e_key Return # 日本語 committed
    sleep 0.3
    e2e_press_copy
    got="$(timeout 3 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null)" || true
    [[ "$got" == '日本語' ]] && break
    e2e_log "got [$got], want [日本語]: typing again"
    e2e_click_entry_box
    e2e_key Escape ctrl+a BackSpace
done
e2e_expect_clipboard '日本語'
e2e_pass
