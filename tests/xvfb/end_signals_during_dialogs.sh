#!/bin/bash
# The real program on a virtual X server, ended by the system while one of its dialogs waits
# for the user: Write's Error box, the Export and Import file dialogs, the save dialog's create
# prompt and the upgrade's Select File dialog (the worker waits for it), each with one of
# SIGTERM, SIGINT and SIGHUP. Each time the program must end by itself with code 0 within 5 s
# and save its settings (the stored file is rewritten from the window's state).
# Args: quorin-config path, quorin-radiosim path, screenshot folder.
source "$(dirname "$0")/lib/session.sh" "$@"
on_fail() { /usr/bin/import -window root "$SHOTS/end-signals-failure.png" 2>/dev/null; }
start_xvfb
start_sim "$SIM" 3
settings=$XDG_CONFIG_HOME/RororuR/settings

# open_DIALOG: brings the dialog up in the main window $MAIN.
file_item() {
    click_at "$MAIN" 31 54
    xdotool mousemove_relative 1 1; sleep 0.3
    click_at "$MAIN" 50 "$1"
}
open_write_error() { click_at "$MAIN" 492 333; }  # the channels are empty: Channel1: Invalid!
open_export() { click_at "$MAIN" 492 457; }
open_import() { file_item 176; }
open_upgrade() { file_item 155; }
open_create_prompt() {
    open_export
    local dlg
    dlg=$(wait_window "^Export Config\$") || fail "no Export Config dialog"
    sleep 0.5
    xdotool windowfocus "$dlg" 2>/dev/null || true
    xdotool key ctrl+a; xdotool type --delay 15 "$work/new"; sleep 0.3
    xdotool key Return; sleep 0.5
}

# run NAME OPENER DIALOG-TITLE SIGNAL
run() {
    local name=$1 opener=$2 title=$3 sig=$4 apid rc
    # A line that the window does not write back shows whether the end saved the settings.
    printf 'Port=0\nBaud=2\nChinese=0\nStale=1\n' > "$settings"
    "$APP" > "$work/app-$name.out" 2>&1 &
    apid=$!
    pids+=($apid)
    MAIN=$(wait_window "Quorin Configuration Tool") || fail "$name: main window not shown"
    sleep 0.5
    "$opener"
    wait_window "$title" > /dev/null || fail "$name: no dialog \"$title\""
    sleep 0.5
    /usr/bin/import -window root "$SHOTS/end-signal-$name.png"
    kill "-$sig" "$apid"
    for _ in $(seq 50); do kill -0 "$apid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$apid" 2>/dev/null && fail "$name: SIG$sig left the program running with its dialog"
    rc=0
    wait "$apid" || rc=$?
    [ "$rc" -eq 0 ] || fail "$name: exit code $rc after SIG$sig"
    grep -q '^Stale=' "$settings" && fail "$name: settings not saved at SIG$sig"
    grep -q '^Baud=2$' "$settings" || fail "$name: the saved settings lost the rate"
    echo "$name: SIG$sig ended the program, code 0, settings saved"
}

run write-error open_write_error "^Error\$" TERM
run export open_export "^Export Config\$" INT
run import open_import "^Import Config\$" HUP
run create-prompt open_create_prompt "^Export Config\$" TERM
run upgrade open_upgrade "^Select File\$" HUP
echo "end_signals_during_dialogs: ok (screenshots in $SHOTS)"
