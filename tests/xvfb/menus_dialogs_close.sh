#!/usr/bin/env bash
# The real program on a virtual X server, in Chinese, as a user clicks without moving on:
#  1. a press and release on a menu header, the pointer resting there, puts the drop-down on
#     screen (File, then Help);
#  2. the save dialog and its questions speak Chinese; typing "radio" where radio.cfg exists
#     asks before overwriting radio.cfg; in English the dialog speaks English;
#  3. during a firmware upgrade, Escape and the close button ask first and No keeps the upload
#     going; Alt+F4 and Yes end the program with code 0.
# Screenshots of each step. Args: quorin-config path, quorin-radiosim path, screenshot folder.

source "$(dirname "$0")/lib/session.sh" "$@"
on_fail() {
    /usr/bin/import -window root "$SHOTS/menus-dialogs-close-failure.png" 2>/dev/null
    [ -f "$work/app.log" ] && sed 's/^/  app: /' "$work/app.log" >&2
}
start_xvfb
start_sim "$SIM" 4 --delay 25 --transcript "$work/transcript.txt"

printf 'Port=0\nBaud=0\nChinese=1\n' > "$XDG_CONFIG_HOME/RororuR/settings"
"$APP" > "$work/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
main=$(wait_window "^璞拓外置电台配置工具") || fail "main window not shown"
sleep 0.7
eval "$(xdotool getwindowgeometry --shell "$main")"
wx=$X
wy=$Y

focus_main() { xdotool windowfocus "$main" 2>/dev/null || true; sleep 0.2; }
# Waits for the question box of the upgrade; prints its id.
question() { wait_window "^升级程序\$" || fail "no question before closing during the upgrade"; }

# 1. The pointer comes to rest on the header first; then one click there, without a move.
open_by_click() {
    local x=$1 name=$2 area=$3
    xdotool mousemove $((wx + x)) $((wy + 54)); sleep 0.5
    shot "menu-$name-before.png"
    xdotool click 1; sleep 0.6
    shot "menu-$name-open.png"
    local n
    n=$(changed "menu-$name-before.png" "menu-$name-open.png" "$area")
    [ "${n%%.*}" -gt 1000 ] || fail "the $name drop-down is not on screen after the click ($n pixels changed)"
}
# A click into a channel edit closes the menus in between.
open_by_click 31 file 90x165+10+63
click_at "$main" 120 120
open_by_click 115 help 90x22+94+63
click_at "$main" 120 120

# 2. Export in Chinese: the dialog, the create question (Yes by default), then the overwrite
#    question for the name typed without its extension (No by default keeps the file).
export_dialog() {
    click_at "$main" 492 457
    local dlg
    dlg=$(wait_window "^$1\$") || fail "no dialog \"$1\""
    sleep 0.5
    xdotool windowfocus "$dlg" 2>/dev/null || true
    echo "$dlg"
}
dlg=$(export_dialog "导出配置")
/usr/bin/import -window "$dlg" "$SHOTS/dialog-export-chinese.png"
xdotool key ctrl+a; xdotool type --delay 15 "$work/radio"; sleep 0.3
press_key Return
/usr/bin/import -window root "$SHOTS/dialog-create-chinese.png"
press_key Return
window_gone "^导出配置\$" || fail "the export dialog stayed open"
[ -f "$work/radio.cfg" ] || fail "Enter, Enter did not save radio.cfg"
[ ! -e "$work/radio" ] || fail "a file without the extension was written"
before=$(stat -c %y "$work/radio.cfg")

dlg=$(export_dialog "导出配置")
xdotool key ctrl+a; xdotool type --delay 15 "$work/radio"; sleep 0.3
press_key Return
[ "$(xdotool search --onlyvisible --name '^导出配置$' | wc -l)" -ge 2 ] || fail "no question before overwriting radio.cfg"
/usr/bin/import -window root "$SHOTS/dialog-overwrite-chinese.png"
press_key Return   # No, the default: back in the dialog
xdotool windowfocus "$dlg" 2>/dev/null || true
press_key Escape
window_gone "^导出配置\$" || fail "the export dialog stayed open"
[ "$(stat -c %y "$work/radio.cfg")" = "$before" ] || fail "radio.cfg was overwritten without a Yes"

# The same dialog in English after the language switch (the Language drop-down's one item),
# then back to Chinese.
switch_language() {
    click_at "$main" "$1" 54
    click_at "$main" "$2" 74
}
switch_language 73 97
dlg=$(export_dialog "Export Config")
/usr/bin/import -window "$dlg" "$SHOTS/dialog-export-english.png"
press_key Escape
window_gone "^Export Config\$" || fail "the English export dialog stayed open"
switch_language 88 112
wait_window "^璞拓外置电台配置工具" > /dev/null || fail "not back in Chinese"

# 3. A firmware upgrade from the File menu (Upgrade Firmware, the fifth item).
python3 - "$work/image.dwn" <<'EOF'
import sys
open(sys.argv[1], "wb").write(bytes((i * 7) & 0xFF for i in range(4096 + 256 * 1200)))
EOF
click_at "$main" 31 54
click_at "$main" 50 155
choose_file "选择文件" "$work/image.dwn"
pages() { grep -c 'sum ok' "$work/transcript.txt" 2>/dev/null || true; }
for _ in $(seq 100); do [ "$(pages)" -ge 20 ] && break; sleep 0.1; done
[ "$(pages)" -ge 20 ] || fail "the upload did not start"

# Escape asks; Enter is No: the program and the upload go on.
focus_main
press_key Escape
q=$(question)
/usr/bin/import -window root "$SHOTS/close-question-chinese.png"
xdotool windowfocus "$q" 2>/dev/null || true
n=$(pages)
press_key Return
window_gone "^升级程序\$" || fail "the question stayed open"
kill -0 "$app_pid" 2>/dev/null || fail "No ended the program"
sleep 0.5
[ "$(pages)" -gt "$n" ] || fail "the upload stopped after No"

# The close button asks; Escape in the question is No.
click_at "$main" 560 12
q=$(question)
xdotool windowfocus "$q" 2>/dev/null || true
press_key Escape
window_gone "^升级程序\$" || fail "the question stayed open"
kill -0 "$app_pid" 2>/dev/null || fail "No ended the program"

# Alt+F4 asks; Yes ends the program with code 0, the upload unfinished.
focus_main
press_key alt+F4
q=$(question)
xdotool windowfocus "$q" 2>/dev/null || true
press_key alt+y
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app_pid" 2>/dev/null && fail "Yes did not end the program"
rc=0
wait "$app_pid" || rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc"
grep -q '^ISP finish$' "$work/transcript.txt" && fail "the upload finished before the test closed the window"
echo "menus_dialogs_close: ok (screenshots in $SHOTS)"
