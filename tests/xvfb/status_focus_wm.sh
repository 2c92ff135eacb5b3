#!/usr/bin/env bash
# The reason of a failure reached from the keyboard, under a window manager (openbox): after a
# Read that fails (the radio is not in configuration mode), Shift+Tab from Read goes back
# through Connect, the rate and port lists to the status line, whose tooltip (the reason)
# shows below it while it has the focus, with the focus mark around it; Tab on to the port
# list takes the tooltip away. Screenshots of each step.
# Args: quorin-config path, quorin-radiosim path, screenshot folder.

source "$(dirname "$0")/lib/session.sh" "$@"
on_fail() {
    /usr/bin/import -window root "$SHOTS/status-focus-failure.png" 2>/dev/null
    [ -f "$work/app.log" ] && sed 's/^/  app: /' "$work/app.log" >&2
}
start_xvfb
start_wm
start_sim "$SIM" 7 --need-config

printf 'Chinese=0\nPort=7\n' > "$XDG_CONFIG_HOME/RororuR/settings"
start_main "^Quorin Configuration Tool"
key() { xdotool key --clearmodifiers "$1"; sleep 0.4; }
# The status box spans x 190 to 405, y 447 to 469 of the window; its tooltip comes below it,
# partly under the window's bottom edge (489): the area looked at runs 60 pixels below it.
tip_area=400x60+$((wx + 170))+$((wy + 471))
root_shot() { /usr/bin/import -window root "$SHOTS/$1"; }

# The Read by a click fails: the radio asks for Connect first. The mouse then leaves the window.
xdotool mousemove $((wx + 492)) $((wy + 292)); sleep 0.3
xdotool click 1
for _ in $(seq 80); do
    got=$(/usr/bin/import -window "$main" -crop 1x1+192+458 -depth 8 txt:- 2>/dev/null |
        sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p')
    [ "$got" = "255,153,153" ] && break
    sleep 0.1
done
[ "$got" = "255,153,153" ] || fail "the Read did not fail (status colour $got)"
xdotool mousemove 1000 740; sleep 1.5
root_shot status-focus-before.png

# Shift+Tab from Read: Connect, Rate, Port, then the status line.
for _ in 1 2 3 4; do key shift+Tab; done
sleep 1
root_shot status-focus-tooltip.png
n=$(changed status-focus-before.png status-focus-tooltip.png "$tip_area")
[ "$n" -gt 300 ] || fail "no tooltip below the focused status line ($n pixels changed)"
# It stays while the focus does (Qt would end a mouse's tooltip after some seconds).
sleep 11
root_shot status-focus-tooltip-later.png
n=$(changed status-focus-before.png status-focus-tooltip-later.png "$tip_area")
[ "$n" -gt 300 ] || fail "the tooltip went while the status line had the focus ($n pixels changed)"

# Tab on to the port list: the tooltip goes.
key Tab
sleep 0.8
root_shot status-focus-left.png
n=$(changed status-focus-before.png status-focus-left.png "$tip_area")
[ "$n" -lt 50 ] || fail "the tooltip stayed after the focus left ($n pixels changed)"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "status_focus_wm: ok (screenshots in $SHOTS)"
