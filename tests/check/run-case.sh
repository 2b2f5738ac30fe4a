#!/usr/bin/env bash
# Checks one fixture case: the clean folder fixtures/base with the case's paths in `remove` taken
# out and its own ris/ laid over, checked by tikvara-check with the words of `args` ("@" stands for
# the folder, which is then named on the command line rather than being the working directory),
# must print exactly the case's expected.txt: standard output and error, then "exit N", with the
# temporary folder written as WORK. Paths in `unreadable` are made unreadable, also to root, or
# the case is skipped (77). Each file under the case's `fixed/` must then be byte for byte what the
# folder holds (fixed/versions/ris/NAME/REASON: the one version of ris/NAME kept for that reason),
# and no path listed in `absent` may be there. `folder` names the data folder
# instead of "Класс 1б"; `special` makes what git cannot hold, one a line: "fifo PATH", "socket
# PATH", "link PATH TARGET", "sparse PATH SIZE" (a hole of that size, as truncate takes it), "cmyk
# PATH" and "ycck PATH" (a picture in printing colours, by the program in TIKVARA_PRINT_JPEG).
# When the case has `run`, an extended regular expression whose first group picks a command out
# of the report, that command is run by the shell from the same folder, and the checker's next
# report must be exactly `expected-after.txt`, and the paths listed in `kept` must then be there (a
# file, or a folder of versions that holds one):
# every command the checker suggests is tried on its fixture.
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
if [[ -f $case/folder ]]; then
    folder=$(<"$case/folder")
fi
data=$work/$folder
mkdir "$data"
cp -R "$fixtures/base/ris" "$data/"
if [[ -f $case/remove ]]; then
    while IFS= read -r path; do rm -rf "${data:?}/$path"; done <"$case/remove"
fi
if [[ -d $case/ris ]]; then
    cp -R "$case/ris/." "$data/ris/"
fi

if [[ -f $case/special ]]; then
    while read -r kind path target; do
        rm -rf "${data:?}/$path"
        case $kind in
        fifo) mkfifo "$data/$path" ;;
        socket) python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' \
            "$data/$path" ;;
        link) ln -s "$target" "$data/$path" ;;
        sparse) truncate -s "$target" "$data/$path" ;;
        cmyk | ycck) "$TIKVARA_PRINT_JPEG" "$kind" "$data/$path" ;;
        *)
            echo "unknown special file kind: $kind"
            exit 1
            ;;
        esac
    done <"$case/special"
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

check() {
    (cd "$cwd" && {
        "${wrapper[@]}" "$tool" "${args[@]}" 2>&1 && status=0 || status=$?
        echo "exit $status"
    })
}
actual=$(check)
# Picture errors name the absolute path, which lies in this run's own temporary folder.
status=0
diff -u "$case/expected.txt" <(printf '%s\n' "${actual//"$work"/WORK}") || status=1
if [[ -d $case/fixed ]]; then
    while IFS= read -r -d '' path; do
        if [[ $path == ./versions/* ]]; then
            # A version's name begins with the time it was kept: fixed/ names it by its reason.
            found=("$data/$(dirname "$path")"/*-"$(basename "$path")")
            if ((${#found[@]} != 1)) || [[ ! -f ${found[0]} ]]; then
                echo "not one version $path: ${found[*]}"
                status=1
                continue
            fi
            cmp -- "$case/fixed/$path" "${found[0]}" || status=1
        else
            cmp -- "$case/fixed/$path" "$data/$path" || status=1
        fi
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
if [[ -f $case/run ]]; then
    pattern=$(<"$case/run")
    if ! [[ $actual =~ $pattern ]]; then
        echo "no command in the report matches: $pattern"
        exit 1
    fi
    command=${BASH_REMATCH[1]}
    echo "running: $command"
    # --fix exits 1 while faults it cannot mend remain; the report after it tells what it did.
    (cd "$cwd" && PATH="$(dirname "$tool"):$PATH" bash -c "$command") || true
    after=$(check)
    diff -u "$case/expected-after.txt" <(printf '%s\n' "${after//"$work"/WORK}") || status=1
    if [[ -f $case/kept ]]; then
        while IFS= read -r path; do
            if [[ ! -f $data/$path ]] && ! compgen -G "$data/$path/*" >/dev/null; then
                echo "the command did not keep $path"
                status=1
            fi
        done <"$case/kept"
    fi
fi
exit $status
