#!/usr/bin/env bash
# Installs the Debian 12 packages of the Windows cross build and its Wine tests, only those
# that are missing, and fetches pugixml's Debian source package into build-windows/deps/.
# Kept apart from install-deps.sh so that the Linux build never pulls in a cross compiler.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=${WIN_DEPS_DIR:-$root/build-windows/deps}
pkgs=(
  cmake ninja-build g++-mingw-w64-x86-64-posix mingw-w64-tools googletest nlohmann-json3-dev
  wine wine64 xvfb xdotool imagemagick x11-utils xauth fonts-noto-cjk dpkg-dev wixl msitools zip unzip
)
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -q
  updated=1
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# pugixml has no mingw package: its Debian source package (the same 1.13 as libpugixml-dev) is
# built with the cross compiler. apt-get source needs a deb-src entry: a copy of the system's
# Debian sources with the one Types line changed.
if ! ls -d "$deps"/pugixml-*/src >/dev/null 2>&1; then
  src_list=/etc/apt/sources.list.d/debian-src.sources
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$src_list" >/dev/null
    updated=0
  fi
  [ $updated -eq 1 ] || $SUDO apt-get update -q
  mkdir -p "$deps"
  (cd "$deps" && apt-get source -q --download-only pugixml >/dev/null && dpkg-source -x pugixml_*.dsc >/dev/null)
fi
