# shellcheck shell=bash
# Wayland part of the end-to-end tests, sourced after lib.sh: a headless sway of the test's own,
# the program on Qt's Wayland platform, keys through wtype, the clipboard read with wl-paste.
#
# sway refuses to run as root, so as root it runs as nobody, with a runtime folder of its own;
# clients running as root reach its socket all the same.

for tool in sway swaymsg wtype wl-paste wl-copy jq; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$E2E_NAME: '$tool' is missing (scripts/install-deps test installs it)" >&2
        exit 1
    fi
done

E2E_SWAY_PID=""
E2E_KEYBOARD_PID=""

e2e_start_sway() {
    local runtime="$E2E_TMP/wayland" config="$E2E_TMP/sway.config" as=() i socket ipc
    mkdir -m 700 "$runtime"
    printf 'xwayland disable\n' >"$config"
    chmod 644 "$config"
    if [[ "$(id -u)" -eq 0 ]]; then
        chmod 711 "$E2E_TMP" # nobody passes through to its own folder, and sees nothing else
        chown "$(id -u nobody):$(id -g nobody)" "$runtime"
        as=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups --)
    fi
    env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=1 \
        "${as[@]}" sway -c "$config" >"$E2E_TMP/sway.log" 2>&1 </dev/null &
    E2E_SWAY_PID=$!
    for ((i = 0; i < 200; i++)); do
        socket="$(find "$runtime" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' 2>/dev/null | head -n 1)"
        ipc="$(find "$runtime" -maxdepth 1 -type s -name 'sway-ipc.*' 2>/dev/null | head -n 1)"
        [[ -n "$socket" && -n "$ipc" ]] && break
        e2e_alive "$E2E_SWAY_PID" || break
        sleep 0.05
    done
    if [[ -z "$socket" || -z "$ipc" ]]; then
        tail -n 20 "$E2E_TMP/sway.log" >&2
        e2e_fail "sway did not come up"
    fi
    export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" SWAYSOCK="$ipc"
    unset DISPLAY
    e2e_hold_keyboard
    e2e_log "sway up on $socket"
}

# A headless seat has no keyboard of its own, and each wtype run's virtual keyboard would be the
# seat's only one: the program asks for its wl_keyboard only when told that the seat has gained
# one, and the keys wtype sends before sway has that request go to no one (seen under the
# sanitizers, where the program answers late). A virtual keyboard that lives as long as the test
# keeps the seat's keyboard, and with it the program's, from the program's start on.
e2e_hold_keyboard() {
    local i
    setpriv --pdeathsig KILL -- wtype -s 86400000 >"$E2E_TMP/keyboard.log" 2>&1 </dev/null &
    E2E_KEYBOARD_PID=$!
    for ((i = 0; i < E2E_PATIENCE * 20; i++)); do
        timeout 5 swaymsg -t get_inputs 2>/dev/null | jq -e '.[] | select(.type == "keyboard")' >/dev/null 2>&1 \
            && return 0
        e2e_alive "$E2E_KEYBOARD_PID" || break
        sleep 0.05
    done
    e2e_fail "sway shows no keyboard within $E2E_PATIENCE s: $(cat "$E2E_TMP/keyboard.log")"
}

# Starts the program on Qt's Wayland platform in FIXTURE and waits until sway shows its window
# and has given it the keyboard. The program asked for the seat's keyboard before it showed a
# window, so from then on sway sends it the keyboard's focus, keymaps and keys, in that order.
e2e_start_wayland_app() {
    (cd "$FIXTURE" && exec setpriv --pdeathsig KILL -- env QT_QPA_PLATFORM=wayland ZEMBREL_E2E_TAG="$E2E_TAG" "$E2E_EXE") \
        >"$E2E_TMP/app.log" 2>&1 </dev/null &
    APP_PID=$!
    local deadline=$((SECONDS + E2E_PATIENCE))
    until timeout 5 swaymsg -t get_tree 2>/dev/null \
        | jq -e '.. | objects | select(.name? == "Zembrel" and .focused == true)' >/dev/null 2>&1; do
        e2e_alive "$APP_PID" || e2e_fail "the program exited before showing its window"
        ((SECONDS < deadline)) || e2e_fail "sway shows no focused window named Zembrel within $E2E_PATIENCE s"
        sleep 0.05
    done
}

# One wtype run: it makes a new virtual keyboard each time, whose first and last keys are lost
# without a pause around them, and the next run needs the last one gone.
e2e_wtype() { # wtype ARGS...
    timeout 20 wtype -s 300 "$@" -s 300 || e2e_fail "wtype $* failed"
    sleep 0.7
}

# Waits up to E2E_PATIENCE s until wl-paste reads exactly TEXT.
e2e_expect_wl_clipboard() { # TEXT
    local want="$1" deadline=$((SECONDS + E2E_PATIENCE))
    printf '%s' "$want" >"$E2E_TMP/clip.want"
    while :; do
        timeout 3 wl-paste -n >"$E2E_TMP/clip.got" 2>/dev/null || true
        if cmp -s "$E2E_TMP/clip.want" "$E2E_TMP/clip.got"; then
            e2e_log "clipboard ok: $(e2e_short "$want")"
            return 0
        fi
        ((SECONDS < deadline)) || break
        sleep 0.05
    done
    e2e_fail "clipboard: want [$(e2e_short "$want")], got [$(e2e_short "$(cat "$E2E_TMP/clip.got")")]"
}
