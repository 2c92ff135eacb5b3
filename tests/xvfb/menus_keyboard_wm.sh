#!/usr/bin/env bash
# The real program under a window manager (openbox) on a virtual X server, first in Chinese:
#  1. a click on a blank part of the body, on the open drop-down's own header or on the Read
#     button closes the open File drop-down and starts nothing (no command reaches a radio);
#  2. Alt+L opens the Language drop-down and Enter chooses its item (the window turns
#     English); Alt+F opens File, and Escape closes it while the program goes on; F10 opens
#     File and Right goes on to Language;
#  3. the keyboard walk, no mouse: Tab to the port list (past the status line), Home and Down pick COM8 (the simulators'
#     links come first, in number order; a machine's own port after them), Tab and "5" pick 57600, Tab and Space Connect, then Alt+F, Down and Enter choose
#     Read; the radio on COM8 answers only at 57600 and sees the whole read, COM3 sees nothing.
# Screenshots of each step. Args: quorin-config path, quorin-radiosim path, screenshot folder.

source "$(dirname "$0")/lib/session.sh" "$@"
on_fail() {
    /usr/bin/import -window root "$SHOTS/menus-keyboard-wm-failure.png" 2>/dev/null
    [ -f "$work/app.log" ] && sed 's/^/  app: /' "$work/app.log" >&2
}
start_xvfb
start_wm

start_sim "$SIM" 3 --transcript "$work/com3.txt"
start_sim "$SIM" 8 --rate 57600 --transcript "$work/com8.txt"

# No settings: a first start, in Chinese.
start_main "^璞拓外置电台配置工具"

click_win() { xdotool mousemove $((wx + $1)) $((wy + $2)); sleep 0.3; xdotool click 1; sleep 0.5; }
key() { xdotool key --clearmodifiers "$1"; sleep 0.4; }
alive() { kill -0 "$app_pid" 2>/dev/null || fail "the program ended after $1"; }
commands() { grep -vc '^@rate' "$1" 2>/dev/null || true; }
# The status label's left end: light green after a success.
pixel() {
    /usr/bin/import -window "$main" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
wait_green() {
    local got=
    for _ in $(seq 80); do
        got=$(pixel 192 458)
        [ "$got" = "153,255,153" ] && return 0
        sleep 0.1
    done
    shot "kbd-fail-$1.png"
    fail "$1: status colour $got, not the green of a success"
}

file_area=90x165+10+63
xdotool mousemove $((wx + 300)) $((wy + 300)); sleep 0.3
shot kbd-closed.png

# 1. Presses outside the open File drop-down (the File header is at x 31, y 54).
for target in "8 300 blank" "31 54 header" "492 292 read-button"; do
    set -- $target
    click_win 31 54
    shot "wm-file-open-before-$3.png"
    [ "$(changed kbd-closed.png "wm-file-open-before-$3.png" "$file_area")" -gt 1000 ] || fail "File did not open"
    click_win "$1" "$2"
    xdotool mousemove $((wx + 31)) $((wy + 54)); sleep 0.4  # no menu mode left to reopen it
    shot "wm-file-closed-by-$3.png"
    n=$(changed kbd-closed.png "wm-file-closed-by-$3.png" "$file_area")
    [ "$n" -lt 200 ] || fail "a click on the $3 left the File drop-down open ($n pixels)"
    alive "a click on the $3"
done
[ "$(commands "$work/com3.txt")" = 0 ] && [ "$(commands "$work/com8.txt")" = 0 ] ||
    fail "a click that closed the drop-down started a command"
xdotool mousemove $((wx + 300)) $((wy + 300)); sleep 0.3

# 2. Alt+L and Enter switch the language; Alt+F and Escape open and close File.
key alt+l
shot kbd-language-open-chinese.png
key Return
wait_window "^Quorin Configuration Tool" > /dev/null || fail "Enter on the language item did not switch to English"
sleep 0.5
shot kbd-english.png
key alt+f
shot kbd-file-open-english.png
[ "$(changed kbd-english.png kbd-file-open-english.png 120x165+10+63)" -gt 1000 ] || fail "Alt+F opened no drop-down"
key Escape
xdotool keyup Escape 2>/dev/null || true
sleep 0.5
alive "Escape with the File drop-down open"
shot kbd-file-escaped.png
n=$(changed kbd-english.png kbd-file-escaped.png 120x165+10+63)
[ "$n" -lt 200 ] || fail "Escape left the File drop-down open ($n pixels)"
# F10 opens File, Right goes on to Language, Escape closes it.
key F10
shot kbd-f10-file.png
[ "$(changed kbd-english.png kbd-f10-file.png 120x165+10+63)" -gt 1000 ] || fail "F10 opened no drop-down"
key Right
shot kbd-f10-right-language.png
[ "$(changed kbd-english.png kbd-f10-right-language.png 120x22+52+63)" -gt 500 ] || fail "Right did not open Language"
[ "$(changed kbd-english.png kbd-f10-right-language.png 120x100+10+90)" -lt 200 ] || fail "Right left File open"
key Escape
xdotool keyup Escape 2>/dev/null || true
sleep 0.5
alive "Escape with the Language drop-down open"

# 3. The keyboard walk. From the language item Tab starts at channel 1: eight channels,
#    Default, four lists, two Unlock buttons, the status line, then the port list (the 17th
#    stop).
for _ in $(seq 17); do key Tab; done
key Home
key Down
shot kbd-port-list-com8.png
key Tab
key 5
shot kbd-rate-57600.png
key Tab
key space
for _ in $(seq 60); do grep -q '^control' "$work/com8.txt" && break; sleep 0.1; done
wait_green connect
key alt+f
key Down
shot kbd-file-read-highlighted.png
key Return
for _ in $(seq 100); do grep -q 'cfg_ch_8\\r$' "$work/com8.txt" && break; sleep 0.1; done
sleep 0.8
wait_green read
shot kbd-after-read.png
alive "the walk"

grep -q 'cfg_ch_8\\r$' "$work/com8.txt" || fail "COM8 did not see the whole read"
rates=$(grep '^@rate' "$work/com8.txt" | sort -u | tr '\n' ' ')
[ "$rates" = "@rate 57600 " ] || fail "COM8 saw the line at other rates: $rates"
[ "$(commands "$work/com3.txt")" = 0 ] || fail "COM3 got commands"
echo "menus_keyboard_wm: ok (screenshots in $SHOTS)"
