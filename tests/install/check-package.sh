#!/usr/bin/env bash
# Builds the Debian package with CPack into a temporary folder and checks its control fields
# and the tree it unpacks to under /usr.
# Usage: check-package.sh <build folder> <source folder> <1 when the program is built, else 0>
set -euo pipefail
build=$1 source=$2 with_program=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/checks.sh"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >/dev/null
shopt -s nullglob
debs=("$tmp"/out/tikvara_*_"$(dpkg --print-architecture)".deb)
((${#debs[@]} == 1)) || { echo "FAIL: expected one tikvara_*.deb, found ${#debs[@]}" >&2; exit 1; }
deb=${debs[0]}

[[ $(dpkg-deb -f "$deb" Package) == tikvara ]] || fail "Package is $(dpkg-deb -f "$deb" Package)"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo fonts-liberation2; do
    grep -Eq "(^|, )$package( \(|,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

dpkg-deb -x "$deb" "$tmp/root"
check_tree "$tmp/root/usr" /usr "$source" "$with_program"
finish
