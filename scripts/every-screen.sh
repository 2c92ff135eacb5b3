#!/usr/bin/env bash
# Every window and box of the real program in both languages, on a virtual X server, as the
# whole screen (so that drop-downs, tooltips and boxes are in the picture): the main window at
# start and after a Read, each menu open, the About dialog, the Invalid! box of a refused
# channel, the upgrade's progress and the question before closing during it, and a failed
# Connect with its tooltip. Into $SHOTS/screens/LANG-NAME.png.
# With QUORIN_SCREENS_BASELINE set to a folder of the same pictures (taken by an earlier
# build), every picture must match it to the pixel: a change to where the texts come from
# changes nothing a user sees. The upgrade's progress bar is the one part left out of that
# comparison, as its length depends on the moment of the picture.
# Not one of the xvfb tests: it takes minutes. For a change that must leave the screens as
# they are: take them with the build before it, then compare the build after it:
#   bash scripts/every-screen.sh old/quorin-config old/quorin-radiosim /tmp/before
#   QUORIN_SCREENS_BASELINE=/tmp/before/screens bash scripts/every-screen.sh \
#       build/ui/quorin-config build/sim/quorin-radiosim /tmp/after
# Args: quorin-config path, quorin-radiosim path, screenshot folder.

source "$(dirname "$0")/../tests/xvfb/lib/session.sh" "$@"
out=$SHOTS/screens
rm -rf "$out"
mkdir -p "$out"
on_fail() { /usr/bin/import -window root "$out/failure.png" 2>/dev/null; }
start_xvfb
"$SIM" --make-firmware "$work/image.dwn" 600 || fail "no firmware file"

screen() { sleep 0.4; /usr/bin/import -window root "$out/$lang-$1.png"; }
# Paints the status label's area (where the upgrade's bar grows) of a screenshot black.
without_bar() { /usr/bin/convert "$1" -fill black -draw "rectangle $((wx + 185)),$((wy + 446)) $((wx + 402)),$((wy + 469))" "$2"; }

# run LANG CHINESE TITLE LANGUAGE_X HELP_X ERROR_TITLE ABOUT_TITLE SELECT_TITLE UPGRADE_TITLE
run() {
    lang=$1
    local chinese=$2 title=$3 language_x=$4 help_x=$5 error=$6 about=$7 select=$8 upgrade=$9
    printf 'Port=0\nBaud=2\nChinese=%s\n' "$chinese" > "$XDG_CONFIG_HOME/RororuR/settings"
    start_sim "$SIM" 7 --delay 5
    local sim=$sim_pid
    "$APP" > "$work/app-$lang.log" 2>&1 &
    local app=$!
    pids+=($app)
    main=$(wait_window "^$title") || fail "$lang: main window not shown"
    sleep 0.7
    eval "$(xdotool getwindowgeometry --shell "$main")"
    wx=$X
    wy=$Y
    xdotool mousemove $((wx + 300)) $((wy + 300)); sleep 0.3
    screen main-start

    # Each menu open, the pointer resting on its header; a click on the body closes it.
    local name x
    for name in file:31 language:$language_x help:$help_x; do
        x=${name#*:}
        click_at "$main" "$x" 54
        screen "menu-${name%%:*}"
        click_at "$main" 300 300
    done

    # The About dialog, closed with its OK button.
    click_at "$main" "$help_x" 54
    click_at "$main" $((help_x + 10)) 74
    local dlg
    dlg=$(wait_window "^$about") || fail "$lang: no About dialog"
    screen about
    click_at "$dlg" 217 112
    window_gone "^$about" || fail "$lang: the About dialog stayed open"

    # Connect, then Read: the values filled in, the status green.
    click_at "$main" 492 251; sleep 1.5
    click_at "$main" 492 292; sleep 2.5
    xdotool mousemove $((wx + 300)) $((wy + 300)); sleep 0.3
    screen main-after-read

    # A channel that is no frequency: Write names it in a box.
    click_at "$main" 124 121
    xdotool key --clearmodifiers ctrl+a; xdotool type --delay 20 "999"; sleep 0.2
    click_at "$main" 492 333
    local box
    box=$(wait_window "^$error\$") || fail "$lang: no Invalid! box"
    screen invalid-box
    xdotool windowfocus "$box" 2>/dev/null || true
    press_key Return
    window_gone "^$error\$" || fail "$lang: the Invalid! box stayed open"
    click_at "$main" 124 121
    xdotool key --clearmodifiers ctrl+a; xdotool type --delay 20 "455.00000"; sleep 0.2
    click_at "$main" 300 300

    # The upgrade (its file dialog shows the private work folder): its progress, the question before closing during it.
    click_at "$main" 31 54
    click_at "$main" 50 155
    choose_file "$select" "$work/image.dwn"
    window_gone "^$select\$" || fail "$lang: the firmware dialog stayed open"
    sleep 1
    xdotool mousemove $((wx + 300)) $((wy + 300))
    screen upgrade-progress
    xdotool windowfocus "$main" 2>/dev/null || true; sleep 0.2
    press_key Escape
    box=$(wait_window "^$upgrade\$") || fail "$lang: no question before closing"
    screen close-question
    xdotool windowfocus "$box" 2>/dev/null || true
    press_key Return   # No: the upload goes on to its end
    window_gone "^$upgrade\$" || fail "$lang: the question stayed open"
    for _ in $(seq 600); do
        [ "$(/usr/bin/import -window "$main" -crop 1x1+192+458 -depth 8 txt:- 2>/dev/null | sed -n '2s/.*(\([0-9,]*\)).*/\1/p')" = "153,255,153" ] && break
        sleep 0.1
    done

    # The radio gone: Connect fails, and the status label's tooltip says why.
    kill "$sim"; wait "$sim" 2>/dev/null || true
    click_at "$main" 492 251; sleep 1.5
    xdotool mousemove $((wx + 250)) $((wy + 458)); sleep 0.2
    xdotool mousemove $((wx + 252)) $((wy + 458)); sleep 1.5
    screen failure-tooltip

    kill "$app"; wait "$app" 2>/dev/null || true
}

run zh 1 "璞拓外置电台配置工具" 73 115 "错误" "关于" "选择文件" "升级程序"
run en 0 "Quorin Configuration Tool" 88 145 "Error" "About" "Select File" "Upgrade Firmware"

if [ -n "${QUORIN_SCREENS_BASELINE:-}" ]; then
    differ=0
    for shot in "$out"/*.png; do
        name=$(basename "$shot")
        base=$QUORIN_SCREENS_BASELINE/$name
        [ -f "$base" ] || { echo "no baseline for $name" >&2; differ=1; continue; }
        a=$shot b=$base
        case $name in
            *upgrade-progress* | *close-question*)
                # The bar's length is the moment's, not the texts': its area is left out.
                without_bar "$shot" "$work/a.png"
                without_bar "$base" "$work/b.png"
                a=$work/a.png b=$work/b.png
                ;;
        esac
        n=$(/usr/bin/compare -metric AE "$a" "$b" null: 2>&1 || true)
        echo "$name: ${n%%.*} pixels differ"
        [ "${n%%.*}" = 0 ] || differ=1
    done
    [ "$differ" = 0 ] || fail "the screens are not those of the baseline"
fi
echo "every-screen: ok (screenshots in $out)"
