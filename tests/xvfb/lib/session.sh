# Sourced by the Xvfb scripts with their arguments (source lib/session.sh "$@"): APP, SIM and
# SHOTS are the program, the simulator and the screenshot folder (made here), unless the
# script set them; then a private work folder with its own settings home, cleanup of every
# process a script starts (pids, stopped last first), a virtual X server on a free display,
# the simulated radio as a COM port, and window helpers.
# A script may define on_fail, which fail() calls before it exits.

set -euo pipefail
# A script that named them itself keeps its own (the Wine scripts take other arguments).
APP=${APP:-${1:-}}
SIM=${SIM:-${2:-}}
SHOTS=${SHOTS:-${3:-}}
[ -z "$SHOTS" ] || mkdir -p "$SHOTS"

work=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    if declare -F on_fail > /dev/null; then on_fail || true; fi
    exit 1
}

export XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME/RororuR"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

# Starts Xvfb (1024 x 768) on the first free display from 91 and exports DISPLAY.
start_xvfb() {
    local display=
    for n in $(seq 91 190); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=:$n; break; fi
    done
    [ -n "$display" ] || fail "no free X display"
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
    pids+=($!)
    export DISPLAY=$display
    for _ in $(seq 100); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo > /dev/null 2>&1 || fail "Xvfb did not start"
}

# Starts openbox on the display and waits until it manages windows.
start_wm() {
    openbox --sm-disable > "$work/openbox.log" 2>&1 &
    pids+=($!)
    # Up to 30 s: on a loaded machine openbox can take longer than its usual fraction of a second.
    for _ in $(seq 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"
}

# start_sim SIM COM [options...]: the simulated radio, waited for until its port link exists.
# Its pid is in sim_pid.
start_sim() {
    local exe=$1 com=$2
    shift 2
    "$exe" --com "$com" "$@" > "$work/sim.out" 2>&1 &
    sim_pid=$!
    pids+=($sim_pid)
    local link=$XDG_CONFIG_HOME/RororuR/ports/com$com
    for _ in $(seq 100); do [ -L "$link" ] && return 0; sleep 0.05; done
    fail "the simulator did not register COM$com"
}

# Waits for a visible window whose name matches; prints its id.
wait_window() {
    local id=""
    # Up to 30 s: a loaded 2-core machine can take many seconds to start a window.
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits until no visible window's name matches.
window_gone() {
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# A key pressed and released (a held modifier's key too), then time for the window to act.
press_key() { xdotool key "$1"; xdotool keyup "${1##*+}" 2>/dev/null || true; sleep 0.5; }

# choose_file TITLE PATH: PATH typed into the open file dialog titled TITLE, and Return.
choose_file() {
    local dlg
    dlg=$(wait_window "^$1\$") || fail "no dialog \"$1\""
    sleep 0.5
    xdotool windowfocus "$dlg" 2>/dev/null || true
    xdotool key ctrl+a; xdotool type --delay 15 "$2"; sleep 0.3
    press_key Return
}

# start_main TITLE: the program, its main window (whose name matches TITLE) activated; sets
# app_pid, main (the window's id) and wx, wy (its place on the screen).
start_main() {
    "$APP" > "$work/app.log" 2>&1 &
    app_pid=$!
    pids+=($app_pid)
    main=$(wait_window "$1") || fail "main window not shown"
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    sleep 0.7
    eval "$(xdotool getwindowgeometry --shell "$main")"
    wx=$X
    wy=$Y
}

# Clicks at window coordinates of a window.
click_at() {
    local id=$1 x=$2 y=$3
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove $((X + x)) $((Y + y)); sleep 0.2
    xdotool click 1; sleep 0.3
}

# The main window's 588 x 489 area of the screen (at wx, wy, which the script sets from the
# window's geometry) into $SHOTS/NAME; the root window is taken, so that drop-downs and
# other windows over it are in the picture.
shot() { /usr/bin/import -window root "$work/root.png"; /usr/bin/convert "$work/root.png" -crop "588x489+$wx+$wy" +repage "$SHOTS/$1"; }

# changed A B AREA: how many pixels of the window's area (WxH+X+Y) differ between the
# screenshots $SHOTS/A and $SHOTS/B.
changed() {
    /usr/bin/convert "$SHOTS/$1" -crop "$3" +repage "$work/a.png"
    /usr/bin/convert "$SHOTS/$2" -crop "$3" +repage "$work/b.png"
    local n
    n=$(/usr/bin/compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)
    echo "${n%%.*}"
}
