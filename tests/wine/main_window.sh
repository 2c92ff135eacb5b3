#!/bin/bash
# The window program on the kit's Win32 host, under Wine on a virtual X server, against the
# Linux simulator on COM7: shown in each language; Write with the channels empty refused in a
# Chinese message box before anything is sent; Connect, Read and Write by clicks, the commands
# on the line checked, screenshots of each; the keyboard's menus and lists, and the status
# line's tooltip while it has the focus; the close button ends it and the settings are in
# the registry afterwards. A click on the File header, with no move, opens its drop-down; text
# weight, one-line labels, seamless frames and text heights as on Linux; Channel1's tooltip
# with its "～" drawn without the system's faces mapped; an unknown Chinese argument refused
# as typed; the trace into a file of a Chinese name.
# Args: quorin-config.exe path, Linux quorin-radiosim path, screenshot folder. WINEPREFIX is
# the test run's prefix.
set -euo pipefail
EXE=$1
SIM=$2
SHOTS=$3
mkdir -p "$SHOTS"
source "$(dirname "$0")/../xvfb/lib/session.sh"
start_xvfb
log=${WINE_LOG:-$work/wine.log}
# The window program answers --version on the console it was started from, without a window.
version=$(wine "$EXE" --version 2>> "$log" | tr -d '\r')
[[ "$version" == "quorin-config "* ]] || fail "--version printed \"$version\""
# An argument it does not know is refused on standard error, shown with its UTF-8 bytes as the
# Linux build shows it, whatever the ANSI code page.
set +e
refused=$(wine "$EXE" 你好 2>&1 >/dev/null | tr -d '\r')
code=$?
set -e
[ "$code" = 64 ] && grep -Fq 'unknown option or argument: \xE4\xBD\xA0\xE5\xA5\xBD ' <<< "$refused" ||
    fail "an unknown Chinese argument: exit $code: $refused"
reg() { wine reg "$@" >> "$log" 2>&1; }
source "$(dirname "$0")/lib/prefix.sh"
map_cjk_faces "$log"
wait_headless_desktop_gone || fail "a desktop without a display stays"

# The simulator links itself into the prefix's dosdevices as com7, where Wine finds \\.\COM7.
# Wine lists only the serial ports it found itself in the device map: the test adds COM7
# there (on Windows the virtual port's driver would).
ln -sfn "$WINEPREFIX/dosdevices" "$XDG_CONFIG_HOME/RororuR/ports"
start_sim "$SIM" 7 --transcript "$work/transcript.txt"
trap 'rm -f "$WINEPREFIX/dosdevices/com7"; reg delete "HKLM\HARDWARE\DEVICEMAP\SERIALCOMM" /v "\Device\QuorinSim7" /f; cleanup' EXIT
reg add 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' /v '\Device\QuorinSim7' /d COM7 /f

# The port list is in the device map's order; COM7's entry is found by its place.
port_index=$(wine reg query 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' 2>/dev/null | tr -d '\r' |
             awk '/REG_SZ/ {print $NF}' | grep -n '^COM7$' | cut -d: -f1)
[ -n "$port_index" ] || fail "COM7 not in the device map"
port_index=$((port_index - 1))

start_app() {  # chinese (1 or 0) [trace file]
    reg delete 'HKCU\Software\RororuR' /f || true
    reg add 'HKCU\Software\RororuR' /v Port /d "$port_index" /f
    reg add 'HKCU\Software\RororuR' /v Chinese /d "$1" /f
    QUORIN_TRACE=${2:+$(winepath -w "$2")} wine "$EXE" >> "$log" 2>&1 &
    app=$!
    pids+=($app)
}
shot() { /usr/bin/import -window root -crop 588x489+"$X"+"$Y" +repage "$SHOTS/$1.png"; }
# In screenshot $1, the area $2 (WxH+X+Y): how many pixels are darker than gray level $3 (%),
# and the box around them (WxH+X+Y within the area).
dark_count() {
    /usr/bin/convert "$SHOTS/$1.png" -crop "$2" +repage -colorspace gray -threshold "$3%" -negate \
        -format "%[fx:round(mean*w*h)]" info:
}
dark_box() { /usr/bin/convert "$SHOTS/$1.png" -crop "$2" +repage -colorspace gray -threshold "$3%" -negate -format "%@" info:; }
white_at() {  # screenshot x y
    local c
    c=$(/usr/bin/convert "$SHOTS/$1.png" -format "%[fx:min(p{$2,$3}.r,min(p{$2,$3}.g,p{$2,$3}.b))*255]" info:)
    [ "${c%%.*}" -ge 250 ]
}
lines() { wc -l < "$work/transcript.txt"; }

# English: shown at the skin's size. The system's faces (Tahoma, and SimSun, which Wine links
# to it for the glyphs it lacks) stay unmapped here: the window's own drawing and its
# tooltips must not need them.
for face in Tahoma SimSun; do reg delete 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /f; done
start_app 0
# The first start in a prefix may first build Wine's font cache: up to 30 s.
win=$(wait_window "Quorin Configuration Tool" || wait_window "Quorin Configuration Tool" ||
      wait_window "Quorin Configuration Tool") || fail "English window not shown"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" = 588 ] && [ "$HEIGHT" = 489 ] || fail "window is ${WIDTH}x${HEIGHT}"
shot wine-main-en
# Text as heavy as on the Linux window: the channel labels there have 1114 pixels darker than
# 58% gray (GDI+ drawing on a device context under Wine gave half of that).
ink=$(dark_count wine-main-en 60x330+25+100 58)
[ "$ink" -ge 900 ] || fail "the channel labels are too light: $ink dark pixels"
# "Hardware:" on one line (one line's height of ink) with its colon at its end: its ink reaches
# x 296, where the word without the colon ends at 293.
box=$(dark_box wine-main-en 60x22+238+305 72)
IFS='x+' read -r bw bh bx _ <<< "$box"
[ "$bh" -le 12 ] && [ $((238 + bx + bw)) -ge 297 ] || fail "\"Hardware:\" is not on one line with its colon ($box)"
# The stretched pieces of an edit's frame meet without a gap: inside Channel7's frame, next to
# its left and top edges, the edit is white.
white_at wine-main-en 93 360 && white_at wine-main-en 120 354 || fail "a gap inside Channel7's frame"
# Channel1's tooltip, "410.00000MHZ～470.00000MHZ", with its "～" drawn: the glyph in the
# middle of the text is as low as a tilde (a face without it draws a box of the digits'
# height). The tooltip is the program's only other window on the display.
xdotool mousemove $((X + 150)) $((Y + 112)); sleep 0.3
xdotool mousemove $((X + 152)) $((Y + 113)); sleep 2
/usr/bin/import -window root "$SHOTS/wine-tooltip-root.png"
tip=$(xwininfo -root -tree | grep "\"$(basename "$EXE")\"" | grep -v "\"Quorin\| 1x1+" | awk '{print $(NF-1)}' | head -n 1)
[ -n "$tip" ] || fail "no tooltip shown over Channel1"
IFS='x+' read -r tw th tx ty <<< "$tip"
/usr/bin/convert "$SHOTS/wine-tooltip-root.png" -crop "$tip" +repage "$SHOTS/wine-tooltip.png"
text=$(dark_box wine-tooltip "$((tw - 4))x$((th - 4))+2+2" 70)
IFS='x+' read -r bw bh bx by <<< "$text"
middle=$(dark_box wine-tooltip "3x$bh+$((2 + bx + bw / 2 - 1))+$((2 + by))" 70)
IFS='x+' read -r _ mh _ _ <<< "$middle"
[ $((mh * 2)) -le "$bh" ] || fail "the tooltip's \"～\" is not drawn: its middle is $middle in a text of $text (wine-tooltip.png)"
xdotool mousemove $((X + 300)) $((Y + 470)); sleep 0.3
# A press and release on the File header with the pointer at rest there opens the drop-down
# at once: the host itself tells the window where the press was (Wine sends no move when the
# capture changes, as Windows does).
xdotool mousemove $((X + 31)) $((Y + 54)); sleep 0.5
shot wine-menu-file-before
xdotool click 1; sleep 0.6
shot wine-menu-file-open
/usr/bin/convert "$SHOTS/wine-menu-file-before.png" -crop 90x165+10+63 +repage "$work/a.png"
/usr/bin/convert "$SHOTS/wine-menu-file-open.png" -crop 90x165+10+63 +repage "$work/b.png"
changed=$(/usr/bin/compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)
[ "${changed%%.*}" -gt 1000 ] || fail "the File drop-down is not on screen after the click ($changed pixels changed)"
xdotool mousemove 512 384  # back to the middle of the screen, where the next window starts under it
kill "$app"; wait "$app" 2>/dev/null || true

# Chinese: Connect, Read, Write, traced into a file of a Chinese name. The system's message
# boxes need every face mapped.
map_cjk_faces "$log"
start_app 1 "$work/跟踪.txt"
win=$(wait_window "璞拓外置电台配置工具") || fail "Chinese window not shown"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
shot wine-main-zh
# Write with the channels still empty: the system's message box in Chinese (its faces mapped
# above), and nothing on the line; Return closes it.
before=$(lines)
click_at "$win" 491 333
box=$(wait_window "错误") || fail "no message box for an empty channel"
sleep 0.5
# Owned by the main window, so that window managers keep it above it.
owner=$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
[ -n "$owner" ] && [ "$(printf '%d' "$owner")" = "$win" ] || fail "the message box is not owned by the main window"
eval "$(xdotool getwindowgeometry --shell "$box")"
/usr/bin/import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$SHOTS/wine-messagebox-zh.png"
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus "$box" || true
xdotool key Return
window_gone "错误" || fail "the message box did not close on Return"
[ "$(lines)" -eq "$before" ] || fail "Write sent commands with a channel empty"
eval "$(xdotool getwindowgeometry --shell "$win")"
before=$(lines)
click_at "$win" 491 251; sleep 1.5
grep -q '^control' "$work/transcript.txt" || fail "Connect sent nothing"
grep -q 'control' "$work/跟踪.txt" || fail "Connect was not traced into 跟踪.txt: $(ls "$work")"
click_at "$win" 491 292; sleep 2.5
shot wine-main-after-read
# The protocol list's text sits where it does on the Linux window: its ink starts at row 112.
box=$(dark_box wine-main-after-read 70x18+294+108 58)
[ "${box##*+}" = 4 ] || fail "the protocol list's text is not at the Linux window's height ($box)"
[ $(( $(lines) - before )) -ge 17 ] || fail "Read did not send its 16 commands"
grep -q '^SREV' "$work/transcript.txt" || fail "Read did not reach its last command"
before=$(lines)
click_at "$win" 491 333; sleep 2.5
shot wine-main-after-write
grep -q '^cfg_ch_1 450.12500' "$work/transcript.txt" || fail "Write did not send channel 1 as read"
grep -q '^cfg_prtl ' "$work/transcript.txt" || fail "Write did not reach the protocol"

# The keyboard on the Win32 host: Alt+F opens File and Escape closes it while the program
# goes on; F10 does the same; Shift+Tab from Write back to the rate list, whose list F4 opens
# and Escape closes, again without ending the program.
xdotool windowfocus "$win" 2>/dev/null || true
sleep 0.3
key() { xdotool key "$1"; xdotool keyup "${1##*+}" 2>/dev/null || true; sleep 0.8; }
alive() { kill -0 "$app" 2>/dev/null || fail "the program ended after $1"; }
shot wine-keys-before
for open in alt+f F10; do
    key "$open"
    shot "wine-keys-$open"
    [ "$(changed wine-keys-before.png "wine-keys-$open.png" 90x165+10+63)" -gt 1000 ] || fail "$open opened no drop-down"
    key Escape
    alive "Escape with the drop-down of $open open"
    shot "wine-keys-$open-escaped"
    [ "$(changed wine-keys-before.png "wine-keys-$open-escaped.png" 90x165+10+63)" -lt 200 ] ||
        fail "Escape left the drop-down of $open open"
done
for _ in 1 2 3; do key shift+Tab; done
shot wine-keys-rate-list-focused
key F4
shot wine-keys-rate-list-open
[ "$(changed wine-keys-rate-list-focused.png wine-keys-rate-list-open.png 90x120+462+212)" -gt 1000 ] ||
    fail "F4 did not open the rate list"
key Escape
alive "Escape with the rate list open"
shot wine-keys-rate-list-escaped
[ "$(changed wine-keys-rate-list-focused.png wine-keys-rate-list-escaped.png 90x120+462+212)" -lt 200 ] ||
    fail "Escape left the rate list open"

# The status line by the keyboard: with the simulator gone, Read by Tab and Space from the rate
# list fails; Shift+Tab from Read past Connect, the rate and port lists reaches the status line,
# whose tooltip (the reason) shows below it until Tab goes on.
kill "$sim_pid"; wait "$sim_pid" 2>/dev/null || true
xdotool mousemove 1000 740; sleep 0.3
key Tab; key Tab; key space; sleep 3
alive "the Read without a radio"
tip_area=400x60+$((X + 170))+$((Y + 471))
root_shot() { /usr/bin/import -window root "$SHOTS/$1.png"; }
root_shot wine-status-before
for _ in 1 2 3 4; do key shift+Tab; done
sleep 1
root_shot wine-status-tooltip
[ "$(changed wine-status-before.png wine-status-tooltip.png "$tip_area")" -gt 300 ] ||
    fail "no tooltip below the focused status line"
key Tab
root_shot wine-status-left
[ "$(changed wine-status-before.png wine-status-left.png "$tip_area")" -lt 50 ] ||
    fail "the status line's tooltip stayed after Tab"

# The close button ends the program, which stores its choices.
click_at "$win" 560 13
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$app" 2>/dev/null || fail "program still running after the close button"
wine reg query 'HKCU\Software\RororuR' 2>/dev/null | tr -d '\r' | grep -q "Port *REG_SZ *$port_index" ||
    fail "settings not stored"
echo "screenshots in $SHOTS"
