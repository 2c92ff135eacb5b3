#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, only those that are missing.
# "install-deps.sh package" adds the tools that build and check the Debian package.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n libxcb1-dev
  libpugixml-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  fonts-noto-cjk fonts-wqy-microhei
  xvfb xdotool imagemagick x11-utils xauth openbox
  python3 python3-pil
  dbus at-spi2-core python3-pyatspi
)
if [ "${1:-}" = package ]; then
  pkgs+=(dpkg-dev file lintian desktop-file-utils appstream)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
