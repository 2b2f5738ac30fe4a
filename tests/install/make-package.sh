#!/usr/bin/env bash
# Makes the Debian package of a build folder with CPack and unpacks it, for the package tests:
# <package folder>/tikvara_<version>_<arch>.deb, and its files under <package folder>/root.
# Usage: make-package.sh <build folder> <package folder>
set -euo pipefail
build=$1 package=$2

rm -rf "$package"
mkdir -p "$package"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$package/out" >"$package/cpack.log" 2>&1 ||
    { cat "$package/cpack.log" >&2; exit 1; }
shopt -s nullglob
debs=("$package"/out/tikvara_*_"$(dpkg --print-architecture)".deb)
((${#debs[@]} == 1)) || { echo "FAIL: expected one tikvara_*.deb, found ${#debs[@]}" >&2; exit 1; }
deb=$package/$(basename "${debs[0]}")
mv "${debs[0]}" "$deb"
rm -rf "$package/out"
dpkg-deb -x "$deb" "$package/root"
echo "made $(basename "$deb"): $(stat -c %s "$deb") bytes, Installed-Size" \
    "$(dpkg-deb -f "$deb" Installed-Size) KiB"
