#!/bin/bash
# The real program on a virtual X server with the simulated radio: Export Config and Import
# Config through the real file dialogs (the path typed into them), then a firmware upgrade of
# a 64 KB file through the File menu, with the progress bar caught in a screenshot and the
# radio's saved image checked against the file.
# Args: quorin-config path, quorin-radiosim path, screenshot folder.
source "$(dirname "$0")/lib/session.sh" "$@"
on_fail() { /usr/bin/import -window root "$SHOTS/e2e-failure.png" 2>/dev/null; }
start_xvfb

# A File menu item at its y in the drop-down (the header's click opens the drop-down).
file_item() {
    click_at "$MAIN" 31 54
    click_at "$MAIN" 50 "$1"
}
# Types a path into the file dialog that has the title and confirms it; a save dialog asks
# whether to create a new file, answered Yes.
answer_dialog() {
    local title=$1 path=$2 create=${3:-no} dlg
    dlg=$(wait_window "^$title\$") || fail "no dialog \"$title\""
    sleep 0.5
    xdotool windowfocus "$dlg" 2>/dev/null || true
    xdotool key ctrl+a; xdotool type --delay 15 "$path"; sleep 0.3
    xdotool key Return; sleep 0.5
    if [ "$create" = create ]; then
        xdotool key alt+y; sleep 0.5
    fi
    window_gone "^$title\$" || fail "the dialog \"$title\" stayed open"
}

# The simulated radio on COM3, answering late enough that the upload can be watched.
start_sim "$SIM" 3 --transcript "$work/transcript.txt" --firmware-out "$work/received.bin" --delay 25

printf 'Port=0\nBaud=0\nChinese=0\n' > "$XDG_CONFIG_HOME/RororuR/settings"
"$APP" >"$work/app.out" 2>&1 &
APID=$!
pids+=($APID)
MAIN=$(wait_window "Quorin Configuration Tool") || fail "main window not shown"
sleep 0.5

# 1. Export Config with the button; the name gets its extension.
click_at "$MAIN" 492 457
answer_dialog "Export Config" "$work/first" create
[ -f "$work/first.cfg" ] || fail "Export Config wrote no first.cfg"
[ "$(wc -l < "$work/first.cfg")" = 16 ] || fail "first.cfg has not sixteen lines"
/usr/bin/import -window "$MAIN" "$SHOTS/e2e-export.png"

# 2. Import Config from the File menu: a HUACE radio at 19200 on the air.
printf 'Channel0,\r\nChannel1,450.12500\r\nChannel2,455.00000\r\nChannel3,460.25000\r\nChannel4,463.12500\r\nChannel5,\r\nChannel6,\r\nChannel7,\r\nChannel8,469.99000\r\nChannel9,\r\nProtocolType,2\r\nCurrentChannel,3\r\nPortBaudRate,4\r\nLinkBaudRate,2\r\nHighPower,0\r\nLowPower,2\r\n' \
    > "$work/import.cfg"
file_item 176
answer_dialog "Import Config" "$work/import.cfg"
sleep 0.3
/usr/bin/import -window "$MAIN" "$SHOTS/e2e-import.png"

# 3. Export Config from the File menu again: the file holds what was imported.
file_item 196
answer_dialog "Export Config" "$work/second.cfg" create
cmp -s "$work/import.cfg" "$work/second.cfg" || fail "the exported file differs from the imported one"

# 4. Upgrade Firmware from the File menu with a 64 KB image.
python3 - "$work/image.dwn" <<'EOF'
import sys
data = bytes((i * 31 + i // 256) & 0xFF for i in range(65536))
open(sys.argv[1], "wb").write(data)
EOF
file_item 155
answer_dialog "Select File" "$work/image.dwn"
# Catch the progress bar part-way through.
for _ in $(seq 100); do
    [ "$(grep -c 'sum ok' "$work/transcript.txt" 2>/dev/null || true)" -ge 60 ] && break
    sleep 0.1
done
/usr/bin/import -window "$MAIN" "$SHOTS/e2e-upgrade-progress.png"
for _ in $(seq 1200); do
    grep -q '^ISP finish$' "$work/transcript.txt" && break
    sleep 0.1
done
grep -q '^ISP finish$' "$work/transcript.txt" || fail "the upload did not finish"
sleep 1
/usr/bin/import -window "$MAIN" "$SHOTS/e2e-upgrade-done.png"
grep -q '^@rate 115200$' "$work/transcript.txt" || fail "the loader line did not run at 115200"
python3 - "$work/image.dwn" "$work/received.bin" <<'EOF' || fail "the radio's image differs"
import sys
image = open(sys.argv[1], "rb").read()
got = open(sys.argv[2], "rb").read()
want = image[:256] + image[4096:]
sys.exit(0 if got == want else 1)
EOF

# The program ends with Escape and saves its settings.
xdotool windowfocus "$MAIN" 2>/dev/null || true
xdotool key Escape; xdotool keyup Escape
for _ in $(seq 50); do kill -0 "$APID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$APID" 2>/dev/null && fail "the program did not end on Escape"
wait "$APID" || fail "the program ended with an error"
grep -q '^Chinese=0' "$XDG_CONFIG_HOME/RororuR/settings" || fail "settings not saved"
echo "e2e_config_firmware: ok (screenshots in $SHOTS)"
