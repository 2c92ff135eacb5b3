#!/usr/bin/env bash
# End to end on a virtual X server: the real program against the simulated radio, driven by
# mouse clicks at window coordinates. Connect, Read (screenshot), type a new frequency into
# channel 1, Write, Disconnect; then the radio's transcript must hold exactly that exchange.
# Args: quorin-config path, quorin-radiosim path, screenshot folder.

source "$(dirname "$0")/lib/session.sh" "$@"
# English texts, port COM7 (the first and only port), 38400 baud.
printf 'Chinese=0\n' > "$XDG_CONFIG_HOME/RororuR/settings"
start_xvfb
transcript=$work/transcript.txt
start_sim "$SIM" 7 --transcript "$transcript"

QT_QPA_PLATFORM=xcb "$APP" > "$work/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)

wid=$(wait_window "Quorin Configuration Tool") || fail "window not found"
sleep 0.5

# Window coordinates from the layout: root inset 2, title bar 33, menu bar 29, body inset
# (18, 17, 18, 18) and columns 151 | 216 | 150 with 15-pixel gaps. Column 3 starts at x 417:
# logo 24, gap 28, port group 90, then 16-pixel gaps around 25-pixel buttons from y 239.
cmd_x=492
connect_y=251
read_y=292
write_y=333
disconnect_y=374
# Channel 1: row 1 of the frequency group, y 110..133; in English its label is 58 wide, so
# the edit runs from x 91 to 158.
ch1_x=124
ch1_y=121
# Status label: y 448..468 inside column 2 (x 187..401); its left end shows the colour.
status_x=192
status_y=458

click() {
    xdotool mousemove --window "$wid" "$1" "$2"
    sleep 0.1
    xdotool click 1
}

# The pixel of the window at (x, y) as "r,g,b".
pixel() {
    /usr/bin/import -window "$wid" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

# Waits until the status label shows the colour (light green 153,255,153 or red 255,153,153).
wait_status() {
    local want=$1 what=$2 got=
    for _ in $(seq 60); do
        got=$(pixel "$status_x" "$status_y")
        [ "$got" = "$want" ] && return 0
        sleep 0.1
    done
    /usr/bin/import -window "$wid" "$SHOTS/e2e_fail_$what.png" || true
    fail "$what: status colour $got, expected $want"
}

lines() { grep -c '' "$transcript" 2>/dev/null || echo 0; }

click "$cmd_x" "$connect_y"
wait_status "153,255,153" connect
click "$cmd_x" "$read_y"
# A read is 16 commands; wait until the last one is in, then for the port's close (300 ms)
# and a repaint: the status colour is the same green as Connect's.
for _ in $(seq 100); do grep -q 'cfg_ch_8\\r$' "$transcript" && break; sleep 0.1; done
sleep 0.8
wait_status "153,255,153" read
/usr/bin/import -window "$wid" "$SHOTS/e2e_after_read.png"

# Replace channel 1's text: click into the edit, select everything, type.
click "$ch1_x" "$ch1_y"
sleep 0.3
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "455.55000"
sleep 0.2
before_write=$(lines)
click "$cmd_x" "$write_y"
for _ in $(seq 100); do grep -q '^cfg_prtl [0-9]' "$transcript" && break; sleep 0.1; done
sleep 0.8
wait_status "153,255,153" write
/usr/bin/import -window "$wid" "$SHOTS/e2e_after_write.png"
click "$cmd_x" "$disconnect_y"
for _ in $(seq 60); do grep -q '^exitcnt' "$transcript" && break; sleep 0.1; done
wait_status "153,255,153" disconnect

expected_read=(
    'control\r'
    'cfg_ch_n\r' 'cfg_prtl\r' 'cfg_sbau\r' 'cfg_baud\r' 'cfg_firm\r' 'cfg_hard\r' 'cfg_sern\r' 'SREV\r'
    'cfg_ch_1\r' 'cfg_ch_2\r' 'cfg_ch_3\r' 'cfg_ch_4\r' 'cfg_ch_5\r' 'cfg_ch_6\r' 'cfg_ch_7\r' 'cfg_ch_8\r'
)
# The simulator's radio: channels as it starts, current channel 1, port 115200, SATEL at
# 19200; channel 1 is the one typed.
expected_write=(
    'cfg_ch_1 455.55000\r' 'cfg_ch_2 455.00000\r' 'cfg_ch_3 460.25000\r' 'cfg_ch_4 465.50000\r'
    'cfg_ch_5 412.00000\r' 'cfg_ch_6 420.75000\r' 'cfg_ch_7 430.00000\r' 'cfg_ch_8 469.99000\r'
    'cfg_ch_n 1\r' 'cfg_sbau 5\r' 'cfg_baud 3\r' 'cfg_prtl 9\r'
)
expected=("${expected_read[@]}" "${expected_write[@]}" 'exitcnt\r')
mapfile -t got < <(grep -v '^@rate' "$transcript")
if [ "${got[*]}" != "${expected[*]}" ]; then
    echo "transcript:" >&2
    cat "$transcript" >&2
    fail "the radio did not receive the expected commands"
fi
grep -q '^@rate 38400$' "$transcript" || fail "the port was not opened at 38400"
[ "$before_write" -eq "$((${#expected_read[@]} + 1))" ] || fail "commands sent while typing"

kill -0 "$app_pid" 2>/dev/null || fail "the program ended early"

# The system asks the program to end (SIGTERM, as at logout) while a Read is under way: the
# Read ends after the exchange under way, then the program ends with code 0 and saves its
# settings.
rm -f "$XDG_CONFIG_HOME/RororuR/settings"
click "$cmd_x" "$connect_y"
for _ in $(seq 60); do [ "$(tail -n 1 "$transcript")" = 'control\r' ] && break; sleep 0.1; done
wait_status "153,255,153" connect-again
reads_before=$(grep -c '^cfg_ch_8\\r$' "$transcript")
starts_before=$(grep -c '^cfg_ch_n\\r$' "$transcript")
click "$cmd_x" "$read_y"
# The signal goes as soon as the Read's first command is in.
for _ in $(seq 200); do [ "$(grep -c '^cfg_ch_n\\r$' "$transcript")" -gt "$starts_before" ] && break; sleep 0.01; done
[ "$(grep -c '^cfg_ch_n\\r$' "$transcript")" -gt "$starts_before" ] || fail "the second Read did not start"
kill -TERM "$app_pid"
echo "SIGTERM after $(($(lines) - $(grep -n '^cfg_ch_n\\r$' "$transcript" | tail -n 1 | cut -d: -f1) + 1)) of the Read's 16 commands"
rc=0
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "SIGTERM did not end the program"
wait "$app_pid" || rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc after SIGTERM"
sleep 0.3
read_start=$(grep -n '^cfg_ch_n\\r$' "$transcript" | tail -n 1 | cut -d: -f1)
if [ "$(grep -c '^cfg_ch_8\\r$' "$transcript")" -ne "$reads_before" ] || [ $(($(lines) - read_start + 1)) -ge 16 ]; then
    tail -n 20 "$transcript" >&2
    fail "the Read went on to its end after SIGTERM"
fi
settings=$XDG_CONFIG_HOME/RororuR/settings
[ -f "$settings" ] || fail "settings not saved at SIGTERM"
grep -qx 'Chinese=0' "$settings" && grep -q '^Port=0$' "$settings" || fail "settings: $(cat "$settings")"
echo "e2e read/write: OK"
