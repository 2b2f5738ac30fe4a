#!/usr/bin/env bash
# Checks the manual pages in the package that make-package.sh made: every command in usr/bin has
# one in English and in Russian, of the same section, and man shows each without a warning and
# within 80 columns.
# Usage: check-manual-pages.sh <package folder> <source folder> <with program> <version>
#        <the build's programs>...
set -euo pipefail
# Columns are counted in characters, and the pages hold Cyrillic.
export LC_ALL=C.UTF-8
man=$1/root/usr/share/man
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/checks.sh"

shopt -s nullglob
for binary in "$1"/root/usr/bin/*; do
    name=$(basename "$binary")
    english=("$man"/man?/"$name".?.gz)
    russian=("$man"/ru/man?/"$name".?.gz)
    if ((${#english[@]} != 1 || ${#russian[@]} != 1)); then
        fail "$name has ${#english[@]} English and ${#russian[@]} Russian manual pages"
    elif [[ ${english[0]#"$man"/} != "${russian[0]#"$man"/ru/}" ]]; then
        fail "$name: ${english[0]#"$man"/} in English, ${russian[0]#"$man"/} in Russian"
    fi
done

pages=("$man"/man?/*.gz "$man"/ru/man?/*.gz)
((${#pages[@]})) || fail "the package has no manual pages"
for page in "${pages[@]}"; do
    shown=${page#"$man"/}
    MANWIDTH=80 man --warnings -l "$page" >"$tmp/page" 2>"$tmp/warnings" ||
        fail "man could not show $shown"
    if [[ -s $tmp/warnings ]]; then
        cat "$tmp/warnings" >&2
        fail "man warns about $shown"
    fi
    name=$(basename "$page" .gz)
    heading=NAME
    [[ $shown == ru/* ]] && heading=НАЗВАНИЕ
    grep -qx "$heading" "$tmp/page" || fail "$shown has no $heading section"
    grep -Eq "^ +${name%.*} - " "$tmp/page" || fail "$shown does not name ${name%.*}"
    while IFS= read -r line; do
        ((${#line} <= 80)) || fail "$shown has a line of ${#line} columns: '$line'"
    done <"$tmp/page"
done
finish
