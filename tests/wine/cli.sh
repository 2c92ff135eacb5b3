#!/bin/bash
# quorin-cli.exe under Wine against the Linux simulator on COM7: ports lists it with its name, read prints
# the radio's values, write by the device path \\.\COM7 sends the changed channel, and a device
# path that is no COM port is refused; Chinese arguments reach the radio and the file system
# as typed.
# Args: quorin-cli.exe path, Linux quorin-radiosim path. WINEPREFIX is the test run's prefix.
set -euo pipefail
EXE=$1
SIM=$2
source "$(dirname "$0")/../xvfb/lib/session.sh" "$EXE" "$SIM"
log=$work/wine.log
# The simulator's link goes into the prefix's dosdevices; Wine's device map gets COM7 added,
# as it lists only the ports it found itself.
ln -sfn "$WINEPREFIX/dosdevices" "$XDG_CONFIG_HOME/RororuR/ports"
start_sim "$SIM" 7 --transcript "$work/transcript.txt"
# The clean-up must not decide the outcome: a reg delete that fails (the value already gone,
# the server busy) is no failure of the tool.
trap 'rm -f "$WINEPREFIX/dosdevices/com7"; wine reg delete "HKLM\HARDWARE\DEVICEMAP\SERIALCOMM" /v "\Device\QuorinSim7" /f >> "$log" 2>&1 || true; cleanup' EXIT
wine reg add 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' /v '\Device\QuorinSim7' /d COM7 /f >> "$log" 2>&1

out=$(wine "$EXE" ports 2>> "$log" | tr -d '\r')
grep -q '^COM7 .*\\\\\.\\COM7' <<< "$out" || fail "ports: $out"
# With the name the system gives it: the device map's, as no device of the manager holds COM7.
grep -Fq '\\.\COM7  \Device\QuorinSim7' <<< "$out" || fail "ports without the port's name: $out"

out=$(wine "$EXE" --port COM7 read 2>> "$log" | tr -d '\r')
grep -q 'Channel1: *450.12500' <<< "$out" || fail "read: $out"
grep -q 'COM7: read succeeded' <<< "$out" || fail "read: $out"

out=$(wine "$EXE" --port '\\.\COM7' write --set channel1=451.00000 2>> "$log" | tr -d '\r')
grep -q 'write succeeded' <<< "$out" || fail "write: $out"
grep -q '^cfg_ch_1 451.00000' "$work/transcript.txt" || fail "write did not send channel 1"
# Arguments as typed, whatever the ANSI code page: Chinese in a value goes to the radio in
# GBK, and in a file name names that file; a value that is no text the radio can hold is
# refused with exit 3 before anything is sent.
out=$(wine "$EXE" --port COM7 write --unlock-sn --set sn=你好 2>> "$log" | tr -d '\r')
grep -q 'write succeeded' <<< "$out" || fail "write of a Chinese serial number: $out"
# (The transcript shows bytes that are not ASCII as \xNN.)
grep -Fq 'cfg_sern \xC4\xE3\xBA\xC3' "$work/transcript.txt" ||
    fail "the Chinese serial number was not sent in GBK: $(grep '^cfg_sern ' "$work/transcript.txt")"
mkdir -p "$work/配置"
out=$(wine "$EXE" --port COM7 read --cfg "$(winepath -w "$work/配置/频道.cfg")" --trace "$(winepath -w "$work/配置/跟踪.txt")" 2>&1 | tr -d '\r')
grep -q 'read succeeded' <<< "$out" || fail "read --cfg into a Chinese file name: $out"
grep -q '^Channel1,451.00000' "$work/配置/频道.cfg" || fail "read --cfg did not write 配置/频道.cfg: $(ls "$work"/*)"
grep -q 'cfg_ch_1' "$work/配置/跟踪.txt" || fail "read --trace did not write 配置/跟踪.txt: $(ls "$work"/*)"
"$SIM" --make-firmware "$work/配置/固件.dwn" 2 > /dev/null
out=$(wine "$EXE" --port COM7 upgrade "$(winepath -w "$work/配置/固件.dwn")" 2>&1 | tr -d '\r')
grep -q 'upgrade succeeded' <<< "$out" || fail "upgrade from a Chinese file name: $out"
before=$(wc -l < "$work/transcript.txt")
set +e
out=$(wine "$EXE" --port COM7 write --unlock-sn --set "sn=$(printf 'A\xFF')" 2>&1 | tr -d '\r')
code=$?
set -e
[ "$code" = 3 ] || fail "a serial number that is no text: exit $code: $out"
[ "$(wc -l < "$work/transcript.txt")" = "$before" ] || fail "a serial number that is no text was sent"

# A device that is not a COM port is not opened: exit 2, and nothing written to it.
set +e
# (A port's failure goes to standard error.)
out=$(wine "$EXE" --port '\\.\GLOBALROOT\Device\Null' write --set channel1=451.00000 2>&1 >/dev/null | tr -d '\r')
code=$?
set -e
[ "$code" = 2 ] || fail "a device that is not a COM port: exit $code: $out"
grep -Fq 'the device is not a serial port' <<< "$out" || fail "a device that is not a COM port: $out"
echo "ports, read and write under Wine"
