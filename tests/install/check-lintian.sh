#!/usr/bin/env bash
# Runs Debian's lintian on the package that make-package.sh made, with its default profile, and
# fails on any error (E:) or warning (W:). Informational tags (I:) are printed and allowed.
# Usage: check-lintian.sh <package folder> <source folder> <with program> <version>
#        <the build's programs>...
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/checks.sh"
deb=$(package_file "$1")

# Lintian exits with 2 when it finds an error (its default --fail-on), with 1 when it fails.
lintian_status=0
lintian --display-info --tag-display-limit 0 "$deb" >"$tmp/tags" 2>"$tmp/errors" ||
    lintian_status=$?
grep -v '^running with root privileges is not recommended!$' "$tmp/errors" >&2 || true
cat "$tmp/tags"
((lintian_status == 0 || lintian_status == 2)) || fail "lintian failed with status $lintian_status"
grep -q '^[EW]: ' "$tmp/tags" && fail "lintian reports errors or warnings"
finish
