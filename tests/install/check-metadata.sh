#!/usr/bin/env bash
# Checks the AppStream metadata in the package that make-package.sh made: appstreamcli accepts
# it without a network, its id names a desktop entry of the package, it provides exactly the
# commands in usr/bin, and its latest release is the package's version.
# Usage: check-metadata.sh <package folder> <source folder> <with program> <version>
#        <the build's programs>...
set -euo pipefail
root=$1/root version=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/checks.sh"

metainfo=$root/usr/share/metainfo/org.example.tikvara.metainfo.xml
[[ -f $metainfo ]] || { fail "usr/share/metainfo/org.example.tikvara.metainfo.xml is missing"; finish; }
appstreamcli validate --no-net --pedantic "$metainfo" >"$tmp/validation" 2>&1 ||
    { cat "$tmp/validation" >&2; fail "appstreamcli rejects the metadata"; }
# Anything said beyond the verdict is a warning, an information or a pedantic remark.
grep -v -e '^✔ Validation was successful' -e '^$' "$tmp/validation" >&2 &&
    fail "appstreamcli has remarks on the metadata"

# One value per line from the metadata: xpath <expression>.
xpath() {
    python3 - "$metainfo" "$1" <<'PYTHON'
import sys
import xml.etree.ElementTree as tree
for element in tree.parse(sys.argv[1]).getroot().findall(sys.argv[2]):
    print(element.text if element.text is not None else element.attrib.get("version", ""))
PYTHON
}

[[ $(xpath id) == org.example.tikvara ]] || fail "the id is '$(xpath id)'"
for launchable in $(xpath "launchable[@type='desktop-id']"); do
    [[ -f $root/usr/share/applications/$launchable ]] || fail "no desktop entry $launchable"
done
[[ -n $(xpath "launchable[@type='desktop-id']") ]] || fail "the metadata names no desktop entry"

provided=$(xpath provides/binary | sort)
installed=$(find "$root/usr/bin" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort)
[[ $provided == "$installed" ]] ||
    fail "the metadata provides $(echo $provided), the package has $(echo $installed)"

latest=$(xpath "releases/release[1]")
[[ $latest == "$version" ]] || fail "the latest release is '$latest', the package is $version"
finish
