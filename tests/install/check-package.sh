#!/usr/bin/env bash
# Checks the Debian package that make-package.sh made: its control fields, stripped binaries
# beside the build's own with their debug information, the copyright and changelog, and the tree
# it unpacks to under /usr.
# Usage: check-package.sh <package folder> <source folder> <1 when the program is built, else 0>
#                         <version> <the build's programs>...
set -euo pipefail
package=$1 source=$2 with_program=$3 version=$4
programs=("${@:5}")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/checks.sh"
deb=$(package_file "$package")
root=$package/root

[[ $(dpkg-deb -f "$deb" Package) == tikvara ]] || fail "Package is $(dpkg-deb -f "$deb" Package)"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] ||
    fail "Version is $(dpkg-deb -f "$deb" Version), the project is $version"

# dpkg-shlibdeps names libc6 and the libraries the binaries link; only the fonts are by hand.
depends=$(dpkg-deb -f "$deb" Depends)
needed=(libc6 libstdc++6 libjpeg62-turbo libarchive13 fonts-liberation2)
((with_program)) && needed+=(libqt6widgets6 libqt6gui6 libqt6core6)
for name in "${needed[@]}"; do
    grep -Eq "(^|, )${name//+/\\+}( \(|,|$)" <<<"$depends" || fail "Depends lacks $name: $depends"
done

while IFS= read -r line; do
    ((${#line} <= 80)) || fail "a Description line has ${#line} columns: '$line'"
done < <(dpkg-deb -f "$deb" Description)

shopt -s nullglob
binaries=("$root"/usr/bin/*)
((${#binaries[@]})) || fail "the package has no usr/bin"
for binary in "${binaries[@]}"; do
    name=$(basename "$binary")
    sections=$(readelf -S -W "$binary")
    grep -Eq ' \.(symtab|debug_[a-z]+|comment) ' <<<"$sections" &&
        fail "usr/bin/$name is not stripped"
    built=
    for program in "${programs[@]}"; do
        [[ $(basename "$program") == "$name" ]] && built=$program
    done
    if [[ -z $built ]]; then
        fail "usr/bin/$name is none of the build's programs: ${programs[*]}"
    elif ! grep -q ' \.debug_info ' <<<"$(readelf -S -W "$built")"; then
        fail "the build's $name has lost its debug information"
    fi
done

doc=$root/usr/share/doc/tikvara
cmp "$source/packaging/copyright" "$doc/copyright" || fail "usr/share/doc/tikvara/copyright"
gzip -dc "$doc/changelog.gz" | cmp "$source/packaging/changelog" - ||
    fail "usr/share/doc/tikvara/changelog.gz is not packaging/changelog"
[[ -f $source/LICENSE ]] && cmp -s "$source/LICENSE" /usr/share/common-licenses/GPL-3 ||
    fail "LICENSE is not the GPL, version 3"

check_tree "$root/usr" /usr "$source" "$with_program"
finish
