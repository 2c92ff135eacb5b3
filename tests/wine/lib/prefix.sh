# Sourced by the Wine window scripts, for the prefix in WINEPREFIX.

# map_cjk_faces LOG maps, in the prefix's HKCU, the faces that Windows has and a Wine prefix
# lacks to the installed Noto Sans CJK SC: the skin's face (Microsoft YaHei, by both its
# names), and for the system's message boxes SimSun (which Wine links to the dialog face for
# the glyphs that face lacks) and Tahoma, Wine's system UI face. Without them Chinese text is
# drawn as empty boxes. The Windows readme tells users the same.
map_cjk_faces() {
    local face
    for face in 'Microsoft YaHei' '微软雅黑' SimSun Tahoma; do
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d 'Noto Sans CJK SC' /f >> "$1" 2>&1
    done
}

# Waits, up to 30 s, until the prefix has no desktop process that was started without a
# display. Any program run without DISPLAY (a unit test, reg, msiexec) starts one, which
# lingers for some seconds after the program ends; a window made meanwhile joins that
# desktop, finds no display driver and is never shown.
wait_headless_desktop_gone() {
    local pid busy
    for _ in $(seq 300); do
        busy=
        for pid in $(pgrep -x explorer.exe 2>/dev/null || true); do
            local env
            env=$(tr '\0' '\n' < "/proc/$pid/environ" 2>/dev/null) || continue
            grep -qx "WINEPREFIX=$WINEPREFIX" <<< "$env" && ! grep -q '^DISPLAY=' <<< "$env" && busy=1
        done
        [ -z "$busy" ] && return 0
        sleep 0.1
    done
    return 1
}
