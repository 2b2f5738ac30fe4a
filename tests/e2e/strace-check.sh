#!/usr/bin/env bash
# A whole run of the real program under strace on an X server of its own: start-up, a choice of
# operation and level, Start, taps and Ok to the end of the run, About and Exit. Fails when the
# program opens any file for writing, or creates, renames, removes or changes any file or folder,
# anywhere but /dev and the temporary folder; in the data folder and the working folder it may do
# none of these at all. HOME, XDG_RUNTIME_DIR and XDG_CACHE_HOME point into the temporary folder,
# so that what Qt and fontconfig keep there (runtime files, font caches) is allowed, and the X
# server's socket lies under /tmp/.X11-unix. Before and after the run the working folder is also
# compared file by file.
#
# Usage: strace-check.sh PROGRAM SAMPLE_DATA_FOLDER
set -euo pipefail
program=$(realpath "$1")
sample=$(realpath "$2")
source "$(dirname "${BASH_SOURCE[0]}")/display.sh"

scratch=$(mktemp -d /tmp/tikvara-strace-XXXXXX)
work=$scratch/work
home=$scratch/home
on_exit rm -rf "$scratch"
fail() {
    echo "strace-check: $*" >&2
    exit 1
}

mkdir -p "$work" "$home/run" "$home/cache" "$home/config"
chmod 700 "$home/run"
cp -r "$sample" "$work/ris"
snapshot() {
    (cd "$work" && find . -printf '%p %y %m %s\n' | sort && find . -type f -exec sha256sum {} + | sort)
}
before=$(snapshot)

start_display 1280x1024 || fail "no display"

syscalls=open,openat,openat2,creat,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat
syscalls+=,rmdir,link,linkat,symlink,symlinkat,truncate,chmod,fchmodat,chown,fchownat,lchown
syscalls+=,mknod,mknodat,utimensat,setxattr,lsetxattr,removexattr,lremovexattr
# LeakSanitizer cannot stop the world under a tracer; leaks are the other tests' business.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
(cd "$work" && exec env HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_CACHE_HOME="$home/cache" \
    XDG_CONFIG_HOME="$home/config" strace -f -qq -y -o "$scratch/trace" -e trace="$syscalls" \
    "$program") &
run=$!
stop_run() { [[ -z $run ]] || kill "$run" 2>/dev/null; }
on_exit stop_run

window=
for _ in $(seq 150); do
    window=$(xdotool search --name '^Тиквара$' 2>/dev/null | head -n 1 || true)
    [[ -n $window ]] && xdotool getwindowgeometry "$window" >/dev/null 2>&1 && break
    sleep 0.1
done
[[ -n $window ]] || fail "the work window did not show"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
menu=$((HEIGHT - 467)) # the menu bar stands above the 804 x 467 client area

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.15; }
# The first drop-down, "Сложение", then the keyboard along the menu bar.
open_first_menu() { click 25 $((menu / 2)); sleep 0.2; }

open_first_menu
xdotool key 2 # "&2 уровень"
sleep 0.2
open_first_menu
xdotool key --delay 250 Right Right Right Right Return # "Старт", passing over the other three
sleep 0.5
for _ in $(seq 12); do
    click 620 $((menu + 44)) # Image25
    click 668 $((menu + 44)) # Image26
    click 693 $((menu + 340)) # BitBtn1
done
open_first_menu
xdotool key --delay 250 Right Right Right Right Right Return # "О программе"
sleep 0.5
open_first_menu
xdotool key --delay 250 Right Right Right Right Right Right Return # "Выход"

for _ in $(seq 100); do
    kill -0 "$run" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$run" 2>/dev/null && fail "the program did not end on Exit"
status=0
wait "$run" || status=$?
run=
((status == 0)) || fail "the program ended with exit code $status"

trace=$scratch/trace
for file in delen.plv 1.jpg 9.jpg icon.jpg; do
    grep -q "\"ris/$file\"" "$trace" || fail "the run never read ris/$file: it did not get through"
done

# Every call that writes or changes, with its path made absolute: relative to the working folder,
# or to the folder descriptor that -y names.
call='^[0-9]+ +([a-z0-9_]+)\((([0-9]+)<([^>]*)>, )?[^"]*"([^"]*)"'
writing='O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|O_TMPFILE'
violations=
allowed=
while IFS= read -r line; do
    [[ $line =~ $call ]] || continue
    name=${BASH_REMATCH[1]} folder=${BASH_REMATCH[4]} path=${BASH_REMATCH[5]}
    [[ $name == open* && ! $line =~ $writing ]] && continue
    if [[ $path != /* ]]; then
        path=${folder:-$work}/$path
    fi
    if [[ $path != "$work" && $path != "$work"/* && ($path == /tmp/* || $path == /dev/*) ]]; then
        allowed+="${path#"$scratch"/}"$'\n'
        continue
    fi
    violations+="$name $path"$'\n'
done <"$scratch/trace"
[[ -z $violations ]] || fail "writes or changes outside /tmp and /dev, or in the data folder:
$violations"

[[ $(snapshot) == "$before" ]] || fail "the working folder changed during the run"
echo "strace-check: a whole run opened no file for writing and changed nothing" \
    "outside /tmp and /dev"
echo "strace-check: what the toolkit wrote there:"
sort -u <<<"$allowed" | sed '/^$/d; s/^/    /' 
