#!/usr/bin/env bash
# Builds the Windows installer and the portable zip from the Windows build (scripts/build-
# windows.sh; build-windows/ or $BUILD_DIR, brought up to date here, or made when missing)
# into $build/package/ (or $OUT_DIR):
#   quorin-config-<version>-x64.msi           wixl from packaging/windows/quorin-config.wxs
#   quorin-config-<version>-x64-portable.zip  the two programs, licence and readme in one folder
# VERSION=x.y.z packages under another version number than the project's (the installer's
# upgrade test makes a "newer" one). Extra arguments go to cmake when the build is made here.
# Prints the two paths as the last lines.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-windows}
out=${OUT_DIR:-$build/package}
version=${VERSION:-$(sed -n 's/^project(quorin_config VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")}
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }
command -v wixl > /dev/null && command -v zip > /dev/null || bash "$root/scripts/install-deps-windows.sh"
if [ -f "$build/build.ninja" ]; then
  cmake --build "$build" -j "${JOBS:-$(nproc)}" --target quorin-config quorin-cli quorin_icon > /dev/null
else
  BUILD_DIR=$build bash "$root/scripts/build-windows.sh" "$@"
fi

name=quorin-config-$version-x64
stage=$out/$name-portable
rm -rf "$stage" "$out/$name.msi" "$out/$name-portable.zip"
mkdir -p "$stage"
cp "$build/ui/quorin-config.exe" "$build/cli/quorin-cli.exe" "$stage/"
# Text files with Windows line ends, for Notepad.
sed 's/$/\r/' "$root/LICENSE" > "$stage/LICENSE.txt"
sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$root/packaging/windows/README.txt" > "$stage/README.txt"

# What the installed files take, in KB rounded up, for the Apps & features entry: the staged
# folder holds exactly the files the installer puts in Program Files\Quorin.
size_kb=$(find "$stage" -type f -printf '%s\n' | awk '{ bytes += $1 } END { print int((bytes + 1023) / 1024) }')
# wixl takes its files by paths relative to the folder it runs in.
cp "$build/resources/quorin.ico" "$out/"
(cd "$out" && wixl -a x64 -D Version="$version" -D BinDir="$name-portable" -D DocDir="$name-portable" -D Icon=quorin.ico \
  -D SizeKb="$size_kb" -o "$name.msi" "$root/packaging/windows/quorin-config.wxs")
rm "$out/quorin.ico"
# wixl (msitools 0.101) leaves the database's own codepage unset, which admits ASCII text only
# (it drops or crashes on the rest): the codepage goes in afterwards, and then the two texts
# that carry the Chinese name, the product's (Apps & features) and the shortcut's description.
printf '\r\n\r\n936\t_ForceCodepage\r\n' > "$out/_ForceCodepage.idt"
msibuild "$out/$name.msi" -i "$out/_ForceCodepage.idt"
rm "$out/_ForceCodepage.idt"
zh=璞拓外置电台配置工具
msibuild "$out/$name.msi" \
  -q "UPDATE \`Property\` SET \`Value\` = 'Quorin Configuration Tool $zh' WHERE \`Property\` = 'ProductName'" \
  -q "UPDATE \`Shortcut\` SET \`Description\` = '$zh · Quorin Configuration Tool' WHERE \`Shortcut\` = 'StartMenuShortcut'"
# wixl also drops MajorUpgrade's AllowSameVersionUpgrades: the row that finds an installed
# version to replace gets its inclusive maximum here (msidbUpgradeAttributesVersionMaxInclusive,
# 0x200), so that another build of the same version replaces it instead of installing beside
# it. A newer installed version stays a downgrade, refused.
# The attributes are part of the table's key, which an UPDATE may not change: the table goes
# out and back in whole.
msiinfo export "$out/$name.msi" Upgrade | sed 's/\t1\t\tWIX_UPGRADE_DETECTED/\t513\t\tWIX_UPGRADE_DETECTED/' > "$out/Upgrade.idt"
grep -q '	513		WIX_UPGRADE_DETECTED' "$out/Upgrade.idt" || { echo "no upgrade row to make inclusive" >&2; exit 1; }
msibuild "$out/$name.msi" -i "$out/Upgrade.idt"
rm "$out/Upgrade.idt"
# One folder in the zip, so that unpacking it does not scatter its files; no extra attributes.
(cd "$out" && zip -q -X -9 -r "$name-portable.zip" "$name-portable")
rm -rf "$stage"
echo "$out/$name.msi"
echo "$out/$name-portable.zip"
