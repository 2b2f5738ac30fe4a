#!/usr/bin/env bash
# The desktop launcher starts the program, by exec, in the user's lessons folder when it holds
# "ris" and in the sample folder otherwise. The program here is a stand-in that prints its
# process id and working folder.
# Usage: launcher-test.sh <launcher template>
set -euo pipefail
template=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

# A space in every path, as a user's home may have.
root="$tmp/a b"
samples=$root/share/tikvara
mkdir -p "$samples/ris" "$root/bin"
cat >"$root/bin/tikvara" <<'PROGRAM'
#!/bin/sh
echo "$$ $(pwd)"
PROGRAM
chmod +x "$root/bin/tikvara"
launcher=$tmp/tikvara-start
sed -e "s|@TIKVARA_PROGRAM@|$root/bin/tikvara|" -e "s|@TIKVARA_SAMPLES@|$samples|" \
    "$template" >"$launcher"
chmod +x "$launcher"

home=$root/home
lessons=$home/.local/share/tikvara
xdg=$root/xdg

# run <case> <expected folder> <environment...>: the launcher must exec the program, so the
# program's process id is the shell's that execs the launcher.
run() {
    local name=$1 expected=$2
    shift 2
    local output pid folder
    output=$(env -i PATH=/usr/bin:/bin "$@" sh -c 'echo $$; exec "$0"' "$launcher") || {
        echo "FAIL: $name: the launcher failed" >&2
        status=1
        return
    }
    pid=$(sed -n 1p <<<"$output")
    folder=$(sed -n '2s/^[0-9]* //p' <<<"$output")
    [[ $(sed -n '2s/ .*//p' <<<"$output") == "$pid" ]] || {
        echo "FAIL: $name: the program was not exec'd: $output" >&2
        status=1
    }
    [[ $folder == "$expected" ]] || {
        echo "FAIL: $name: started in '$folder', expected '$expected'" >&2
        status=1
    }
}

mkdir -p "$home"
run "no lessons folder" "$samples" HOME="$home"
run "no home at all" "$samples"
mkdir -p "$lessons"
run "a lessons folder without ris" "$samples" HOME="$home"
touch "$lessons/ris"
run "ris that is a file" "$samples" HOME="$home"
rm "$lessons/ris"
mkdir "$lessons/ris"
run "lessons under the default data home" "$lessons" HOME="$home"
run "an empty XDG_DATA_HOME" "$lessons" HOME="$home" XDG_DATA_HOME=
run "a relative XDG_DATA_HOME is ignored" "$lessons" HOME="$home" XDG_DATA_HOME=xdg
run "XDG_DATA_HOME without lessons" "$samples" HOME="$home" XDG_DATA_HOME="$xdg"
mkdir -p "$xdg/tikvara/ris"
run "lessons under XDG_DATA_HOME" "$xdg/tikvara" HOME="$home" XDG_DATA_HOME="$xdg"
rm -r "$lessons/ris"
ln -s "$xdg/tikvara/ris" "$lessons/ris"
run "ris as a link to a folder" "$lessons" HOME="$home"

# Nowhere to start: the launcher fails and starts nothing.
rm -r "$samples"
if output=$(env -i PATH=/usr/bin:/bin HOME="$tmp/nowhere" sh "$launcher" 2>/dev/null); then
    echo "FAIL: a missing sample folder was not reported as a failure" >&2
    status=1
fi
[[ -z ${output-} ]] || {
    echo "FAIL: the program was started without a folder: $output" >&2
    status=1
}

((status == 0)) && echo ok
exit "$status"
