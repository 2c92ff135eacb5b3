#!/usr/bin/env bash
# The port list on a virtual X server: it is brought up to date each time it is opened. A
# second simulated radio registered while the program runs appears as a new entry (the popup
# grows by one row, screenshot), can be chosen and answers Connect; the first one, stopped,
# keeps its entry, and its tooltip says it is gone (screenshot).
# Args: quorin-config path, quorin-radiosim path, screenshot folder.

source "$(dirname "$0")/lib/session.sh" "$@"
on_fail() {
    [ -f "$work/app.log" ] && sed 's/^/  app: /' "$work/app.log" >&2
    /usr/bin/import -window root "$SHOTS/port_list_fail.png" || true
}
printf 'Chinese=0\n' > "$XDG_CONFIG_HOME/RororuR/settings"
start_xvfb
start_sim "$SIM" 7
first=$sim_pid

QT_QPA_PLATFORM=xcb "$APP" > "$work/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
wid=$(wait_window "Quorin Configuration Tool") || fail "window not found"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")"
wx=$X
wy=$Y

# Window coordinates from the layout: the port list at (462..554, 157..177), Connect's
# button at y 239..264 in column 3, the status label at (187..401, 448..468).
list_x=508
list_y=167
connect_x=492
connect_y=251

# The popup's geometry, "x y w h" in screen coordinates: the program's visible window other
# than the main one.
popup() {
    local id
    for _ in $(seq 30); do
        for id in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
            [ "$id" = "$wid" ] && continue
            eval "$(xdotool getwindowgeometry --shell "$id")"
            [ "$HEIGHT" -gt 5 ] && { echo "$X $Y $WIDTH $HEIGHT"; return 0; }
        done
        sleep 0.1
    done
    return 1
}
open_list() {
    xdotool mousemove $((wx + list_x)) $((wy + list_y)); sleep 0.2
    xdotool click 1; sleep 0.5
}
close_list() {
    xdotool key Escape; xdotool keyup Escape; sleep 0.3
}
shot() {  # the window, what drops below it and a tooltip beside it
    /usr/bin/import -window root "$work/root.png"
    /usr/bin/convert "$work/root.png" -crop "806x560+$((wx - 6))+$((wy - 6))" +repage "$SHOTS/$1"
}
pixel() {
    /usr/bin/import -window "$wid" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

open_list
read -r _ _ _ h1 < <(popup) || fail "the port list did not open"
close_list

transcript=$work/com4.txt
start_sim "$SIM" 4 --transcript "$transcript"
open_list
read -r px py _ h2 < <(popup) || fail "the port list did not open again"
shot port_list_plugged.png
# One row more: the popup grows by one entry's height.
row=$((h2 - h1))
[ "$row" -ge 14 ] && [ "$row" -le 30 ] || fail "the list did not grow by one row: $h1 then $h2 pixels high"
# The new entry is the last row (the machine's own ports may come between).
last=$(( (h2 - 2) / row - 1 ))
xdotool mousemove $((px + 20)) $((py + 1 + last * row + row / 2)); sleep 0.2
xdotool click 1; sleep 0.4

xdotool mousemove $((wx + connect_x)) $((wy + connect_y)); sleep 0.2
xdotool click 1
for _ in $(seq 40); do grep -q 'control' "$transcript" 2>/dev/null && break; sleep 0.1; done
grep -qx 'control\\r' "$transcript" || fail "COM4 got no Connect: $(cat "$transcript" 2>/dev/null)"
sleep 0.6
[ "$(pixel 192 458)" = "153,255,153" ] || fail "Connect on COM4: status colour $(pixel 192 458)"

# Pulled out: COM7 keeps its entry; chosen again, its tooltip says the device is gone.
kill "$first"; wait "$first" 2>/dev/null || true
open_list
read -r px py _ h3 < <(popup) || fail "the port list did not open a third time"
[ "$h3" -eq "$h2" ] || fail "a gone device lost its entry: $h2 then $h3 pixels high"
xdotool mousemove $((px + 20)) $((py + 1 + row / 2)); sleep 0.2
xdotool click 1; sleep 0.4
xdotool mousemove $((wx + list_x)) $((wy + list_y + 1)); sleep 0.1
xdotool mousemove $((wx + list_x + 2)) $((wy + list_y)); sleep 1.5
shot port_list_gone.png
echo "screenshots: $SHOTS/port_list_plugged.png $SHOTS/port_list_gone.png"
