#!/usr/bin/env bash
# The windows the program opens over its main window stay above it under a window manager
# (openbox): the About dialog, an error message box and the export file dialog each name the
# main window in WM_TRANSIENT_FOR, the About dialog is of the dialog type, and a click on the
# main window while one is open leaves it on top (the stacking order); the message box may
# only be moved and closed (no minimise or maximise in openbox's allowed actions, so no such
# buttons on its frame). Screenshots of each.
# Args: quorin-config path, quorin-radiosim path (unused here), screenshot folder.

source "$(dirname "$0")/lib/session.sh" "$@"
on_fail() { /usr/bin/import -window root "$SHOTS/dialogs-owned-failure.png" 2>/dev/null; }
start_xvfb
start_wm

printf 'Chinese=0\n' > "$XDG_CONFIG_HOME/RororuR/settings"
"$APP" > "$work/app.log" 2>&1 &
pids+=($!)
main=$(wait_window "^Quorin Configuration Tool") || fail "main window not shown"
xdotool windowactivate --sync "$main" 2>/dev/null || true
sleep 0.5

# The window whose WM_TRANSIENT_FOR names, as a decimal id.
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p' | xargs -r printf '%d\n'; }
# Whether window $1 is stacked above window $2 (openbox's client list, bottom first).
above() {
    local list
    list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g')
    local i=0 ia=-1 ib=-1
    for w in $list; do
        [ "$(printf '%d' "$w")" = "$1" ] && ia=$i
        [ "$(printf '%d' "$w")" = "$2" ] && ib=$i
        i=$((i + 1))
    done
    [ "$ia" -gt "$ib" ] && [ "$ib" -ge 0 ]
}
# check NAME WINDOW: owned by the main window, and still on top after a click on the main one.
check_owned() {
    local name=$1 win=$2
    [ "$(transient_for "$win")" = "$main" ] || fail "$name: WM_TRANSIENT_FOR is not the main window ($(xprop -id "$win" WM_TRANSIENT_FOR))"
    click_at "$main" 300 470; sleep 0.5
    above "$win" "$main" || fail "$name: below the main window after a click on it"
    /usr/bin/import -window root "$SHOTS/dialogs-owned-$name.png"
}

# owned NAME TITLE KEY: the window titled TITLE that the clicks before opened is owned and
# stays on top; KEY closes it.
owned() {
    local name=$1 title=$2 key=$3 win
    win=$(wait_window "$title") || fail "$name: not shown"
    sleep 0.5
    if [ "$name" = about ]; then
        xprop -id "$win" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "about: not of the dialog type"
    fi
    if [ "$name" = message-box ]; then
        local actions
        actions=$(xprop -id "$win" _NET_WM_ALLOWED_ACTIONS)
        echo "$actions" | grep -q _NET_WM_ACTION_CLOSE || fail "message box: no close ($actions)"
        ! echo "$actions" | grep -qE '_NET_WM_ACTION_(MINIMIZE|MAXIMIZE_HORZ|MAXIMIZE_VERT)' ||
            fail "message box: it may be minimised or maximised ($actions)"
    fi
    check_owned "$name" "$win"
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    xdotool key "$key"; xdotool keyup "$key"
    window_gone "$title" || fail "$name: not closed by $key"
}

# 1. Help > About.
click_at "$main" 145 54
click_at "$main" 155 74
owned about "^About" Escape
# 2. Write with the channels empty: the error message box.
click_at "$main" 491 333
owned message-box "^Error$" Return
# 3. Export Config: the file dialog.
click_at "$main" 492 457
owned file-dialog "^Export Config$" Escape
echo "dialogs owned: ok (screenshots in $SHOTS)"
