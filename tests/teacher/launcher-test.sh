#!/usr/bin/env bash
# The desktop launcher starts the program, by exec, in the first lessons folder that holds "ris":
# the user's own, then a class's in $XDG_DATA_DIRS in order, then the samples. It is written as
# an install writes it, by data/InstallEntries.cmake, under a prefix with every character that
# quoting can trip over; the program is a stand-in that prints its process id and working folder.
# Usage: launcher-test.sh <data source folder>
set -euo pipefail
source_folder=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

root="$tmp/префикс a b'c \"d\" \$e \`f\` %f"
samples=$root/share/tikvara
mkdir -p "$samples/ris" "$root/bin" "$tmp/made"
cat >"$root/bin/tikvara" <<'PROGRAM'
#!/bin/sh
echo "$$ $(pwd)"
PROGRAM
chmod +x "$root/bin/tikvara"
cmake -DTIKVARA_PROGRAM="$root/bin/tikvara" -DTIKVARA_SAMPLES="$samples" \
    -DTIKVARA_LAUNCHER="$root/libexec/tikvara/tikvara-start" \
    -DTIKVARA_TEACHER="$root/bin/tikvara-teacher" \
    -DTIKVARA_APPLICATIONS="$root/share/applications" -DTIKVARA_SOURCE="$source_folder" \
    -DTIKVARA_BINARY="$tmp/made" -DTIKVARA_DOMAIN=org.example \
    -P "$source_folder/InstallEntries.cmake" >/dev/null
launcher=$root/libexec/tikvara/tikvara-start

# The desktop entries name the same files, quoted as desktop entries quote.
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/share/applications/"*.desktop || status=1
fi

home="$tmp/дом с пробелом"
lessons=$home/.local/share/tikvara
first="$tmp/классы и уроки"
second="$tmp/a*"
mkdir -p "$home" "$first" "$second" "$tmp/ab/tikvara/ris"

# run <case> <expected folder> <environment...>: the launcher must exec the program, so the
# program's process id is the shell's that execs the launcher.
run() {
    local name=$1 expected=$2
    shift 2
    local output pid folder
    output=$(cd "$tmp" && env -i PATH=/usr/bin:/bin "$@" sh -c 'echo $$; exec "$0"' "$launcher") || {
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

# The defaults of XDG_DATA_DIRS on this machine, where a package may have put lessons.
default=$samples
for dir in /usr/share /usr/local/share; do
    [[ -d $dir/tikvara/ris ]] && default=$dir/tikvara
done

classes="$first:$second"
run "nothing but the samples" "$default" HOME="$home"
run "no home at all" "$default"
run "an empty XDG_DATA_DIRS has its default" "$default" HOME="$home" XDG_DATA_DIRS=
run "class folders without lessons" "$samples" HOME="$home" XDG_DATA_DIRS="$classes"
mkdir -p "$second/tikvara/ris"
run "the second class folder" "$second/tikvara" HOME="$home" XDG_DATA_DIRS="$classes"
run "a pattern in XDG_DATA_DIRS is no pattern" "$samples" HOME="$home" XDG_DATA_DIRS="$tmp/a?"
mkdir -p "$first/tikvara"
touch "$first/tikvara/ris"
run "ris that is a file is passed over" "$second/tikvara" HOME="$home" XDG_DATA_DIRS="$classes"
rm "$first/tikvara/ris"
mkdir "$first/tikvara/ris"
run "the first class folder" "$first/tikvara" HOME="$home" XDG_DATA_DIRS="$classes"
run "the order of XDG_DATA_DIRS" "$second/tikvara" HOME="$home" XDG_DATA_DIRS="$second:$first"
run "empty entries are passed over" "$first/tikvara" HOME="$home" XDG_DATA_DIRS="::$first:"
# From $tmp, "ab" would name $tmp/ab/tikvara/ris.
run "a relative entry is ignored" "$samples" HOME="$home" XDG_DATA_DIRS="ab"
mkdir -p "$lessons"
run "a lessons folder without ris" "$first/tikvara" HOME="$home" XDG_DATA_DIRS="$classes"
mkdir "$lessons/ris"
run "the user's own before the class's" "$lessons" HOME="$home" XDG_DATA_DIRS="$classes"
run "an empty XDG_DATA_HOME" "$lessons" HOME="$home" XDG_DATA_HOME= XDG_DATA_DIRS="$classes"
run "a relative XDG_DATA_HOME is ignored" "$lessons" HOME="$home" XDG_DATA_HOME=xdg
xdg="$tmp/данные"
run "XDG_DATA_HOME without lessons" "$first/tikvara" HOME="$home" XDG_DATA_HOME="$xdg" \
    XDG_DATA_DIRS="$classes"
mkdir -p "$xdg/tikvara/ris"
run "lessons under XDG_DATA_HOME" "$xdg/tikvara" HOME="$home" XDG_DATA_HOME="$xdg"
rm -r "$lessons/ris"
ln -s "$xdg/tikvara/ris" "$lessons/ris"
run "ris as a link to a folder" "$lessons" HOME="$home"

# Nowhere to start: the launcher fails and starts nothing.
rm -r "$samples"
if output=$(env -i PATH=/usr/bin:/bin HOME="$tmp/nowhere" XDG_DATA_DIRS="$tmp/nowhere" \
    sh "$launcher" 2>/dev/null); then
    echo "FAIL: a missing sample folder was not reported as a failure" >&2
    status=1
fi
[[ -z ${output-} ]] || {
    echo "FAIL: the program was started without a folder: $output" >&2
    status=1
}

((status == 0)) && echo ok
exit "$status"
