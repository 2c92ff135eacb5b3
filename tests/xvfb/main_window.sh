#!/usr/bin/env bash
# The real program on a virtual X server, once in Chinese and once in English: a screenshot
# of the window each time, its size 588 x 489, Escape ends it with exit code 0, and the
# settings file is written on the way out.
# Args: quorin-config path, quorin-radiosim path, screenshot folder.

source "$(dirname "$0")/lib/session.sh" "$@"
on_fail() { [ -f "$work/app.log" ] && sed 's/^/  app: /' "$work/app.log" >&2; }
start_xvfb
start_sim "$SIM" 7

settings=$XDG_CONFIG_HOME/RororuR/settings

# One run: language flag, expected title, screenshot name, and the rate index to store.
run() {
    local chinese=$1 title=$2 shot=$3 baud=$4
    printf 'Chinese=%s\nBaud=%s\n' "$chinese" "$baud" > "$settings"
    QT_QPA_PLATFORM=xcb "$APP" > "$work/app.log" 2>&1 &
    local pid=$!
    pids+=($pid)
    local wid
    wid=$(wait_window "^$title\$") || fail "window \"$title\" not found"
    sleep 0.7

    local geometry
    geometry=$(xdotool getwindowgeometry "$wid")
    echo "$geometry" | grep -q "Geometry: 588x489" || fail "window size: $geometry"
    local x y
    x=$(echo "$geometry" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1/p')
    y=$(echo "$geometry" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\2/p')
    # Centred on the 1024 x 768 screen (half pixels may round either way).
    local dx=$((x - (1024 - 588) / 2)) dy=$((y - (768 - 489) / 2))
    [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] || fail "not centred: $x,$y"

    /usr/bin/import -window root "$work/root.png"
    /usr/bin/convert "$work/root.png" -crop "588x489+$x+$y" +repage "$SHOTS/$shot"
    local size
    size=$(/usr/bin/identify -format '%wx%h' "$SHOTS/$shot")
    [ "$size" = "588x489" ] || fail "screenshot size $size"

    # Dragged by its caption (a point left of the title buttons): the window follows the mouse.
    xdotool mousemove $((x + 200)) $((y + 12)) mousedown 1
    for step in 1 2 3 4 5 6; do
        xdotool mousemove $((x + 200 + step * 10)) $((y + 12 + step * 5))
        sleep 0.05
    done
    xdotool mouseup 1
    sleep 0.3
    geometry=$(xdotool getwindowgeometry "$wid")
    local nx ny
    nx=$(echo "$geometry" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1/p')
    ny=$(echo "$geometry" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\2/p')
    local mx=$((nx - x - 60)) my=$((ny - y - 30))
    [ "${mx#-}" -le 2 ] && [ "${my#-}" -le 2 ] || fail "caption drag: $x,$y became $nx,$ny, not moved by 60,30"

    rm -f "$settings"
    xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid" || true
    # The window may be gone before the key's release reaches it: the exit is checked below.
    xdotool key --window "$wid" Escape 2>/dev/null || true
    xdotool keyup Escape || true
    local rc=0
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$pid" 2>/dev/null && fail "Escape did not end the program"
    wait "$pid" || rc=$?
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    [ -f "$settings" ] || fail "settings not written"
    grep -qx "Chinese=$chinese" "$settings" || fail "stored language: $(cat "$settings")"
    grep -qx "Baud=$baud" "$settings" || fail "stored rate: $(cat "$settings")"
    grep -qx "Port=0" "$settings" || fail "stored port: $(cat "$settings")"
}

# On a live display too, an argument (Qt's own options among them) is refused before any
# window opens.
rc=0
QT_QPA_PLATFORM=xcb "$APP" -qwindowtitle Other -geometry 300x200+5+5 > "$work/args.log" 2>&1 || rc=$?
[ "$rc" = 64 ] || fail "an unknown argument ended with $rc"
grep -q "unknown option or argument: -qwindowtitle" "$work/args.log" || fail "no usage error: $(cat "$work/args.log")"

run 1 "璞拓外置电台配置工具-V001.02.00" main_window_chinese.png 2
run 0 "Quorin Configuration Tool-V001.02.00" main_window_english.png 4
echo "screenshots: $SHOTS/main_window_chinese.png $SHOTS/main_window_english.png"
