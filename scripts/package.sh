#!/usr/bin/env bash
# Builds the Debian package into build-package/ (or $BUILD_DIR): a Release build without the
# tests, the desktop entry and the AppStream metainfo validated, the package made by CPack
# and checked by lintian (errors fail). Extra arguments go to cmake. Prints the package's
# path as the last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-package}
bash "$root/scripts/install-deps.sh" package
# Debian's hardening flags, as a Debian build would have them; -O and -g are the build type's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1" | sed -e 's/\(^\| \)-g\( \|$\)/ /' -e 's/\(^\| \)-O2\( \|$\)/ /'; }
export CXXFLAGS=${CXXFLAGS-$(flags CPPFLAGS) $(flags CXXFLAGS)}
export LDFLAGS=${LDFLAGS-$(flags LDFLAGS)}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
desktop-file-validate "$build/packaging/quorin-config.desktop"
appstreamcli validate --no-net "$build"/packaging/*.metainfo.xml
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/*.deb)
lintian --fail-on error --display-info "$deb"
echo "$deb"
