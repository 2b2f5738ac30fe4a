# shellcheck shell=bash
# Sourced by the shell scripts that need an X display of their own (strace-check.sh, bench/run).
#
#   start_display [WIDTHxHEIGHT]   Xvfb on a free display number (-displayfd) with openbox on it,
#                                  DISPLAY exported; both are stopped when the shell exits
#   on_exit COMMAND [ARGUMENT...]  runs the command when the shell exits, after those given later
#
# A script that sources this file leaves its exit trap to on_exit, which runs every command
# given to it, the last first.

exit_commands=()
run_exit_commands() {
    local i
    for ((i = ${#exit_commands[@]} - 1; i >= 0; i--)); do
        eval "${exit_commands[i]}" || true
    done
}
on_exit() {
    exit_commands+=("$(printf '%q ' "$@")")
    trap run_exit_commands EXIT
}

display_pids=()
display_folder=
stop_display() {
    local pid
    for pid in "${display_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    display_pids=()
    [[ -n $display_folder ]] && rm -rf "$display_folder"
    display_folder=
}

start_display() {
    local size=${1:-1280x1024}
    display_folder=$(mktemp -d /tmp/tikvara-display-XXXXXX)
    on_exit stop_display
    # Xvfb picks a free display and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
        3>"$display_folder/number" >"$display_folder/xvfb.log" 2>&1 &
    display_pids+=($!)
    local _
    for _ in $(seq 100); do
        [[ -s $display_folder/number ]] && break
        sleep 0.1
    done
    if [[ ! -s $display_folder/number ]]; then
        cat "$display_folder/xvfb.log" >&2
        echo "Xvfb did not start" >&2
        return 1
    fi
    DISPLAY=:$(tr -d '[:space:]' <"$display_folder/number")
    export DISPLAY
    openbox --sm-disable >"$display_folder/openbox.log" 2>&1 &
    display_pids+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        cat "$display_folder/openbox.log" >&2
        echo "openbox did not come up" >&2
        return 1
    fi
    # The check window comes before openbox has taken over every duty; a window mapped in
    # between may be placed by its rules instead of where the program asks.
    sleep 0.5
}
