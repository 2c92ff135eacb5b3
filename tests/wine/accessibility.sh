#!/bin/bash
# The main window on the kit's Win32 host as a screen reader sees it through MSAA, under Wine
# on a virtual X server, against the Linux simulator on COM7: the test program walks the
# tree from AccessibleObjectFromWindow in English, presses Connect and Read by their default
# action, switches the language by the menu's (the pressed Read keeps the focus through it) and walks the tree in Chinese. Checked here:
# roles (as Wine's GetRoleText words them), names, values and actions of the trees, the status after the Read, the commands on
# the line. The output goes to the screenshot folder.
# Args: wine_accessible_tree.exe path, Linux quorin-radiosim path, screenshot folder.
# WINEPREFIX is the test run's prefix.
set -euo pipefail
EXE=$1
SIM=$2
SHOTS=$3
mkdir -p "$SHOTS"
source "$(dirname "$0")/../xvfb/lib/session.sh"
start_xvfb
log=${WINE_LOG:-$work/wine.log}
reg() { wine reg "$@" >> "$log" 2>&1; }
source "$(dirname "$0")/lib/prefix.sh"
map_cjk_faces "$log"
wait_headless_desktop_gone || fail "a desktop without a display stays"

# COM7 as in main_window.sh: the simulator's link in the prefix, an entry in the device map.
ln -sfn "$WINEPREFIX/dosdevices" "$XDG_CONFIG_HOME/RororuR/ports"
start_sim "$SIM" 7 --transcript "$work/transcript.txt"
trap 'rm -f "$WINEPREFIX/dosdevices/com7"; reg delete "HKLM\HARDWARE\DEVICEMAP\SERIALCOMM" /v "\Device\QuorinSim7" /f; cleanup' EXIT
reg add 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' /v '\Device\QuorinSim7' /d COM7 /f
port_index=$(wine reg query 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' 2>/dev/null | tr -d '\r' |
             awk '/REG_SZ/ {print $NF}' | grep -n '^COM7$' | cut -d: -f1)
[ -n "$port_index" ] || fail "COM7 not in the device map"
reg delete 'HKCU\Software\RororuR' /f || true
reg add 'HKCU\Software\RororuR' /v Port /d "$((port_index - 1))" /f
reg add 'HKCU\Software\RororuR' /v Chinese /d 0 /f

out=$SHOTS/wine-accessibility.txt
timeout 120 wine "$EXE" 2>> "$log" | tr -d '\r' > "$out" || { cat "$out" >&2; fail "the MSAA walk did not finish"; }

# expect LINE...: each line is in the output, as a whole line.
expect() {
    for line in "$@"; do
        grep -qxF -- "$line" "$out" || { cat "$out" >&2; fail "missing: $line"; }
    done
}
expect "== en" \
    "  title bar ''" \
    "    push button 'Close' [focusable] action=Press" \
    "  menu bar ''" \
    "    menu item 'Language' [focusable collapsed] action=Open" \
    "  grouping 'TX Frequency(MHZ)'" \
    "    text 'Channel3' [focusable]" \
    "  combo box 'Protocol Type' [focusable collapsed] action=Open" \
    "  push button 'Read' [focusable] action=Press" \
    "  text 'SN' [focusable unavailable read only]" \
    "  popup menu 'File' [invisible]" \
    "  status bar '' [focusable]" \
    "== after Read" \
    "status bar 'Read Success (success)' [focusable]" \
    "text 'Channel3' value='460.25000' [focusable]" \
    "== zh" \
    "  push button '读取' [focused focusable] action=Press" \
    "    text '频道3' value='460.25000' [focusable]" \
    "  grouping '端口设置'"
mapfile -t got < <(grep -v '^@rate' "$work/transcript.txt")
expected=('control\r'
    'cfg_ch_n\r' 'cfg_prtl\r' 'cfg_sbau\r' 'cfg_baud\r' 'cfg_firm\r' 'cfg_hard\r' 'cfg_sern\r' 'SREV\r'
    'cfg_ch_1\r' 'cfg_ch_2\r' 'cfg_ch_3\r' 'cfg_ch_4\r' 'cfg_ch_5\r' 'cfg_ch_6\r' 'cfg_ch_7\r' 'cfg_ch_8\r')
[ "${got[*]}" = "${expected[*]}" ] || { cat "$work/transcript.txt" >&2; fail "the radio did not receive Connect and Read"; }
echo "tree in $out"
