#!/usr/bin/env bash
# Checks one fixture case: the clean folder fixtures/base with the case's paths in `remove` taken
# out and its own ris/ laid over, checked by tikvara-check with the words of `args` ("@" stands for
# the folder, which is then named on the command line rather than being the working directory),
# must print exactly the case's expected.txt: standard output and error, then "exit N", with the
# temporary folder written as WORK. Paths in `unreadable` are made unreadable, also to root, or
# the case is skipped (77).
# Usage: run-case.sh TOOL FIXTURES CASE
set -euo pipefail
tool=$1
fixtures=$2
case=$fixtures/$3
work=$(cd "$(mktemp -d)" && pwd -P)
trap 'chmod -R u+rwX "$work"; rm -rf "$work"' EXIT

# A blank and Cyrillic letters, as in a teacher's own folder names.
folder="Класс 1б"
data=$work/$folder
mkdir "$data"
cp -R "$fixtures/base/ris" "$data/"
if [[ -f $case/remove ]]; then
    while IFS= read -r path; do rm -rf "${data:?}/$path"; done <"$case/remove"
fi
if [[ -d $case/ris ]]; then
    cp -R "$case/ris/." "$data/ris/"
fi

args=()
if [[ -f $case/args ]]; then
    read -ra args <"$case/args"
fi
cwd=$data
for i in "${!args[@]}"; do
    if [[ ${args[i]} == @ ]]; then
        args[i]=$folder
        cwd=$work
    fi
done

wrapper=()
if [[ -f $case/unreadable ]]; then
    # Root reads any file; without these two capabilities it meets the permissions like anyone.
    if ((EUID == 0)); then
        wrapper=(setpriv --inh-caps=-all --bounding-set=-dac_override,-dac_read_search --)
        if ! "${wrapper[@]}" true 2>/dev/null; then
            echo "cannot drop capabilities here"
            exit 77
        fi
    fi
    while IFS= read -r path; do
        chmod 000 "$data/$path"
        if "${wrapper[@]}" head -c 1 "$data/$path" >/dev/null 2>&1; then
            echo "cannot make $path unreadable here"
            exit 77
        fi
    done <"$case/unreadable"
fi

actual=$(cd "$cwd" && {
    "${wrapper[@]}" "$tool" "${args[@]}" 2>&1 && status=0 || status=$?
    echo "exit $status"
})
# Picture errors name the absolute path, which lies in this run's own temporary folder.
diff -u "$case/expected.txt" <(printf '%s\n' "${actual//"$work"/WORK}")
