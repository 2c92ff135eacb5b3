#!/usr/bin/env bash
# The window as a screen reader sees it: on a virtual X server with a session bus and the
# AT-SPI bus, the program's tree read with pyatspi. Every control of the main window with its
# role and name in English and in Chinese; the edit's value after typing and the focus
# followed through the events on Tab; the list's value after a choice; the File menu walked
# by the keyboard, followed through the events; Connect and Read by
# the "press" action through AT-SPI against the simulated radio (its transcript shows the
# commands) and the status text after the Read; the About dialog read and closed by OK.
# Args: quorin-config path, quorin-radiosim path, screenshot folder (the trees go there).
# Its own session bus, which activates the accessibility bus and its registry on demand.
# The accessibility bus keeps its socket in the runtime folder (~/.cache without one): a
# private folder, so that two runs side by side do not take each other's bus.
if [ -z "${QUORIN_A11Y_SESSION:-}" ]; then
    runtime=$(mktemp -d)
    rc=0
    QUORIN_A11Y_SESSION=1 XDG_RUNTIME_DIR=$runtime dbus-run-session -- bash "$0" "$@" || rc=$?
    rm -rf "$runtime"
    exit "$rc"
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/session.sh" "$@"
# pyatspi is Debian's, for Debian's python. A call is tried again when it fails: on a loaded
# machine a node may be read while the program is still changing it.
atspi() { /usr/bin/python3 "$here/lib/atspi_tool.py" "$@"; }
at() {
    local out
    for _ in 1 2 3; do
        out=$(atspi "$@") && { [ -z "$out" ] || printf '%s\n' "$out"; return 0; }
        sleep 0.3
    done
    return 1
}
# wait_until COMMAND...: up to 30 s until it succeeds (a loaded machine can take that long).
wait_until() {
    for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done
    return 1
}
# Listens for events in the background until stop_events (events_pid).
start_events() {
    atspi events 120 > "$1" &
    events_pid=$!
    pids+=($events_pid)
    wait_until grep -q listening "$1" || fail "the event listener did not start"
}
stop_events() {
    sleep 0.5
    kill "$events_pid" 2>/dev/null || true
    wait "$events_pid" 2>/dev/null || true
}
on_fail() {
    [ -n "${wid:-}" ] && /usr/bin/import -window "$wid" "$SHOTS/accessibility_fail.png"
    cat "$work/app.log" >&2
}
printf 'Chinese=0\n' > "$XDG_CONFIG_HOME/RororuR/settings"
start_xvfb
# What a screen reader does when it starts: the desktop's accessibility is switched on.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true > /dev/null || fail "no accessibility bus"
transcript=$work/transcript.txt
start_sim "$SIM" 7 --transcript "$transcript"

QT_QPA_PLATFORM=xcb "$APP" > "$work/app.log" 2>&1 &
pids+=($!)
wid=$(wait_window "Quorin Configuration Tool") || fail "window not found"
at wait quorin-config || fail "the program is not on the accessibility bus"

# The roles and names of the tree against the expected one (values and states vary, and so
# do the machine's own serial ports beside the simulator's COM7).
check_tree() {
    local lang=$1
    at tree quorin-config > "$SHOTS/accessibility_tree_$lang.txt"
    sed -e "s/ value='[^']*'//" -e 's/ \[[^]]*\]$//' -e "/list item ' COM[0-9]*'/{/ COM7'/!d}" \
        "$SHOTS/accessibility_tree_$lang.txt" > "$work/names_$lang.txt"
    if ! diff -u "$here/lib/accessibility_tree_$lang.txt" "$work/names_$lang.txt" >&2; then
        fail "the $lang tree differs from the expected one"
    fi
}
check_tree en
# has_state ROLE NAME STATE, lacks_state ROLE NAME STATE, value_is ROLE NAME VALUE
has_state() { [[ " $(at states quorin-config "$1" "$2") " == *" $3 "* ]]; }
lacks_state() { ! has_state "$@"; }
value_is() { [ "$(at value quorin-config "$1" "$2")" = "$3" ]; }

# Events while the user types and walks on with Tab.
start_events "$work/events.txt"

# Typing into Channel3 at the place AT-SPI gives for it; Tab moves on and keeps the text.
read -r x y w h < <(at extents quorin-config text Channel3)
xdotool mousemove $((x + w / 2)) $((y + h / 2)); sleep 0.2
xdotool click 1
wait_until has_state text Channel3 focused || fail "the click did not focus Channel3"
sleep 0.3
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "433.12500"
xdotool key Tab
wait_until value_is text Channel3 "433.12500" || fail "Channel3's value after typing"
wait_until has_state text Channel4 focused || fail "Tab did not focus Channel4"

# The list: opened by its action, a choice with the keys.
at action quorin-config "combo box" "Protocol Type" showmenu
wait_until has_state "combo box" "Protocol Type" expanded || fail "the open list is not expanded"
lacks_state "list item" " TRANSMDS" invisible || fail "the open list's entries are not shown"
# Without a window manager the keys go to the window under the pointer: the list's first
# row, which is the selected entry.
read -r x y w h < <(at extents quorin-config "combo box" "Protocol Type")
xdotool mousemove $((x + w / 2)) $((y + h + 4)); sleep 0.3
xdotool key Down; sleep 0.3
xdotool key Return
wait_until value_is "combo box" "Protocol Type" " TRANSMDS" || fail "the protocol list's value after a choice"
wait_until lacks_state "combo box" "Protocol Type" expanded || fail "the closed list is still expanded"
has_state "list item" " TRANSMDS" selected || fail "the chosen entry is not selected"

# The menus by the keyboard: the reader's focus walks the highlighted items.
xdotool key F10
wait_until has_state "menu item" Connect focused || fail "F10 did not put the reader on the File menu's first item"
xdotool key Down
wait_until has_state "menu item" Read focused || fail "Down did not move the reader to Read"
xdotool key Escape; xdotool keyup Escape
wait_until has_state "popup menu" File invisible || fail "Escape did not close the File menu"
wait_until has_state "combo box" "Protocol Type" focused || fail "Escape did not give the focus back to the list"
stop_events

grep -q "^focus: text 'Channel3'" "$work/events.txt" || fail "no focus event for Channel3"
grep -q "^focus: text 'Channel4'" "$work/events.txt" || fail "no focus event for Channel4 after Tab"
# Tab goes from edit to edit: the reader hears nothing in between (the window's frame).
between=$(sed -n "/^focus: text 'Channel3'/,/^focus: text 'Channel4'/p" "$work/events.txt" | grep '^focus: ' | sed '1d;$d')
[ -z "$between" ] || fail "the focus passed through other objects from Channel3 to Channel4: $between"
grep -q "^focus: combo box 'Protocol Type'" "$work/events.txt" || fail "no focus event for the opened list"
# F10 opens File and highlights its first item, which the reader hears at once; Escape gives
# the focus back to the list.
focus_lines=$(grep '^focus: ' "$work/events.txt" | tail -n 3 | tr '\n' '|')
[ "$focus_lines" = "focus: menu item 'Connect'|focus: menu item 'Read'|focus: combo box 'Protocol Type'|" ] ||
    fail "the keyboard walk of the File menu was not followed: $focus_lines"
cp "$work/events.txt" "$SHOTS/accessibility_events.txt"

# Connect and Read by the screen reader's press, then the language switch, with the events.
start_events "$work/events2.txt"
at action quorin-config "push button" Connect press
for _ in $(seq 100); do grep -q '^control\\r$' "$transcript" && break; sleep 0.1; done
# The window takes no command until the Connect has reported on its status bar.
connected() { at tree quorin-config | grep -q "^  status bar 'Connect Success"; }
wait_until connected || fail "the Connect did not report"
at action quorin-config "push button" Read press
for _ in $(seq 100); do grep -q '^cfg_ch_8\\r$' "$transcript" && break; sleep 0.1; done
expected=('control\r'
    'cfg_ch_n\r' 'cfg_prtl\r' 'cfg_sbau\r' 'cfg_baud\r' 'cfg_firm\r' 'cfg_hard\r' 'cfg_sern\r' 'SREV\r'
    'cfg_ch_1\r' 'cfg_ch_2\r' 'cfg_ch_3\r' 'cfg_ch_4\r' 'cfg_ch_5\r' 'cfg_ch_6\r' 'cfg_ch_7\r' 'cfg_ch_8\r')
mapfile -t got < <(grep -v '^@rate' "$transcript")
if [ "${got[*]}" != "${expected[*]}" ]; then
    cat "$transcript" >&2
    fail "the radio did not receive Connect and Read"
fi
status=
for _ in $(seq 50); do
    status=$(at tree quorin-config | sed -n "s/^  status bar '\(Read [^']*\)'.*/\1/p")
    [ -n "$status" ] && break
    sleep 0.1
done
[ "$status" = "Read Success (success)" ] || fail "status after the Read: '$status'"
# The status bar takes the keyboard focus, so that a reader reaches its description (the
# reason of a failure, which its tooltip shows).
has_state "status bar" "Read Success (success)" focusable || fail "the status bar does not take the focus"
[ "$(at value quorin-config text Channel3)" = "460.25000" ] || fail "Channel3 does not show the radio's value"
/usr/bin/import -window "$wid" "$SHOTS/accessibility_after_read.png"

# The About dialog, described as the main window is and with the focus as it opens; OK by its
# action closes it.
at action quorin-config "menu item" Help showmenu
wait_until lacks_state "popup menu" Help invisible || fail "the Help menu did not open"
at action quorin-config "menu item" "About..." press
for _ in $(seq 50); do [[ "$(at dialog quorin-config)" == *"push button 'OK'"* ]] && break; sleep 0.1; done
at dialog quorin-config > "$SHOTS/accessibility_about_en.txt"
for line in "dialog 'About...' [focused focusable]" "  tool bar ''" "    push button 'Close' [focusable]" "  push button 'OK' [focusable]"; do
    grep -qxF -- "$line" "$SHOTS/accessibility_about_en.txt" || fail "About dialog: missing $line"
done
at action quorin-config "push button" OK press
for _ in $(seq 50); do [ -z "$(at dialog quorin-config)" ] && break; sleep 0.1; done
[ -z "$(at dialog quorin-config)" ] || fail "OK did not close the About dialog"

# The language menu by its actions; the tree in Chinese.
at action quorin-config "menu item" Language showmenu
wait_until lacks_state "popup menu" Language invisible || fail "the Language menu did not open"
at action quorin-config "menu item" Chinese press
for _ in $(seq 50); do [[ "$(at tree quorin-config)" == *"push button '读取'"* ]] && break; sleep 0.1; done
check_tree zh
wait_until grep -q "push button '读取'" "$work/events2.txt" || true
stop_events
cat "$work/events2.txt" >> "$SHOTS/accessibility_events.txt"
grep -q "^object:property-change:accessible-name status bar 'Read Success (success)'" "$work/events2.txt" ||
    fail "no name change of the status bar after the Read"
grep -q "^object:property-change:accessible-name status bar 'Reading… " "$work/events2.txt" ||
    fail "the status bar did not tell that the Read was under way"
grep -q "^object:property-change:accessible-name push button '读取'" "$work/events2.txt" ||
    fail "no name change of Read after the language switch"
grep -q "^focus: push button 'Read'" "$work/events2.txt" || fail "no focus event for the pressed Read"
