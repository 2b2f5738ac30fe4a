#!/usr/bin/env bash
# Checks one fixture case: the clean folder fixtures/base with the case's paths in `remove` taken
# out and its own ris/ laid over, checked by tikvara-check with the words of `args` ("@" stands for
# the folder, which is then named on the command line rather than being the working directory),
# must print exactly the case's expected.txt: standard output and error, then "exit N", with the
# temporary folder written as WORK. Paths in `unreadable` are made unreadable, also to root, or
# the case is skipped (77). Each file under the case's `fixed/` must then be byte for byte what the
# folder holds, and no path listed in `absent` may be there.
# Usage: run-case.sh TOOL FIXTURES CASE (a case's folder of fixtures/, or a folder elsewhere)
set -euo pipefail
tool=$1
fixtures=$2
case=$3
[[ $case == /* ]] || case=$fixtures/$case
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
status=0
diff -u "$case/expected.txt" <(printf '%s\n' "${actual//"$work"/WORK}") || status=1
if [[ -d $case/fixed ]]; then
    while IFS= read -r -d '' path; do
        cmp -- "$case/fixed/$path" "$data/$path" || status=1
    done < <(cd "$case/fixed" && find . -type f -print0)
fi
if [[ -f $case/absent ]]; then
    while IFS= read -r path; do
        if [[ -e $data/$path ]]; then
            echo "$path should not be there"
            status=1
        fi
    done <"$case/absent"
fi
exit $status
