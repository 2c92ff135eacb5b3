#!/bin/bash
# The About dialog of the real program on a virtual X server: opened with clicks on the Help
# header and the About item, in each language; a screenshot of each, the main window disabled
# while it is open, and closed by OK (English) and Escape (Chinese) with the program still running.
# Args: quorin-config path, quorin-radiosim path (unused here), screenshot folder.
source "$(dirname "$0")/lib/session.sh" "$@"
start_xvfb

# lang: settings value, main title, dialog title, Help header x, closing key ("ok" or "escape").
run_case() {
    local chinese=$1 main_title=$2 about_title=$3 help_x=$4 closing=$5 tag=$6
    printf 'Chinese=%s\n' "$chinese" > "$XDG_CONFIG_HOME/RororuR/settings"
    "$APP" &
    APID=$!
    pids+=($APID)
    local main about
    main=$(wait_window "$main_title") || fail "$tag: main window not shown"
    sleep 0.5
    # Help header (its click opens the drop-down), then the About item of the drop-down
    # (y 64..84).
    click_at "$main" "$help_x" 54
    click_at "$main" $((help_x + 10)) 74
    about=$(wait_window "$about_title") || fail "$tag: About dialog not shown"
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$about")"
    [ "$WIDTH" = 275 ] && [ "$HEIGHT" = 184 ] || fail "$tag: dialog is ${WIDTH}x${HEIGHT}"
    /usr/bin/import -window root "$SHOTS/about-$tag-screen.png"
    /usr/bin/import -window "$about" "$SHOTS/about-$tag.png"
    # The main window is disabled: a click on its Help header opens nothing new.
    click_at "$main" "$help_x" 54
    xdotool search --onlyvisible --name "$about_title" >/dev/null || fail "$tag: dialog lost"
    if [ "$closing" = ok ]; then
        click_at "$about" 217 112
    else
        xdotool windowactivate --sync "$about" 2>/dev/null || xdotool windowfocus "$about" || true
        xdotool key Escape; xdotool keyup Escape
    fi
    window_gone "$about_title" || fail "$tag: dialog did not close"
    sleep 0.3
    kill -0 "$APID" 2>/dev/null || fail "$tag: the program ended with the dialog"
    xdotool search --onlyvisible --name "$main_title" >/dev/null || fail "$tag: main window gone"
    /usr/bin/import -window root "$SHOTS/about-$tag-after.png"
    kill "$APID"; wait "$APID" 2>/dev/null || true
}

run_case 0 "Quorin Configuration Tool" "About..." 145 ok en
run_case 1 "V001.02.00" "关于" 115 escape zh
echo "about: ok (screenshots in $SHOTS)"
