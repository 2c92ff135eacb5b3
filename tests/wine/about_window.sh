#!/bin/bash
# The About dialog on the kit's Win32 host, under Wine on a virtual X server, in each language:
# shown undecorated at its skin size, a screenshot of each, its links underlined, closed by a
# click on OK (Chinese) and by Escape (English), after which the program ends.
# Args: wine_about_window.exe path, screenshot folder. WINEPREFIX is the test run's prefix.
set -euo pipefail
EXE=$1
SHOTS=$2
mkdir -p "$SHOTS"
source "$(dirname "$0")/../xvfb/lib/session.sh" "$EXE" "" "$SHOTS"
start_xvfb
source "$(dirname "$0")/lib/prefix.sh"
map_cjk_faces "$work/wine.log"
wait_headless_desktop_gone || fail "a desktop without a display stays"

# lang, dialog title, closing ("ok" or "escape")
run_case() {
    local lang=$1 title=$2 closing=$3
    wine "$EXE" "$lang" >> "$work/wine.log" 2>&1 &
    local app=$!
    pids+=($app)
    local dlg
    dlg=$(wait_window "$title") || fail "$lang: dialog not shown"
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$dlg")"
    [ "$WIDTH" = 275 ] && [ "$HEIGHT" = 184 ] || fail "$lang: dialog is ${WIDTH}x${HEIGHT}"
    /usr/bin/import -window root -crop 275x184+"$X"+"$Y" +repage "$SHOTS/wine-about-$lang.png"
    # The web address is underlined, two rows below its baseline as on Linux: row 127 is ink.
    local line
    line=$(/usr/bin/convert "$SHOTS/wine-about-$lang.png" -crop 140x1+22+127 +repage -colorspace gray \
           -threshold 58% -negate -format "%[fx:round(mean*w)]" info:)
    [ "$line" -ge 100 ] || fail "$lang: the web address is not underlined ($line)"
    if [ "$closing" = ok ]; then
        click_at "$dlg" 217 112
    else
        xdotool mousemove $((X + 100)) $((Y + 60)) click 1; sleep 0.3
        xdotool key Escape; xdotool keyup Escape 2>/dev/null || true
    fi
    window_gone "$title" || fail "$lang: dialog not closed by $closing"
    for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    ! kill -0 "$app" 2>/dev/null || fail "$lang: program still running after the dialog closed"
}

run_case zh "关于" ok
run_case en "About" escape
echo "screenshots: $SHOTS/wine-about-zh.png $SHOTS/wine-about-en.png"
