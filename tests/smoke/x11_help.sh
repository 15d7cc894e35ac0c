#!/usr/bin/env bash
# The help of the real program in a real X server with a window manager: F1 in the main window
# opens the help window; F1 in the oscilloscope, which is modal, opens it too, and the help
# window then takes the keyboard (a window blocked by the modal one would hand it back). Takes a
# screenshot of each, then ends the program with SIGTERM and expects a clean exit.
# Usage: x11_help.sh <signalbench executable> <output folder>
set -u
exe=$1
out=${2:-$(mktemp -d)}
source "$(dirname "$0")/xvfb_session.sh" xdotool import openbox

wm_pid=""
trap '[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; cleanup' EXIT
openbox >"$out/openbox.log" 2>&1 &
wm_pid=$!

mkdir -p "$out/config"
XDG_CONFIG_HOME="$out/config" QT_QPA_PLATFORM=xcb "$exe" >"$out/app.log" 2>&1 &
app_pid=$!

wait_for() {
    local name=$1 found=""
    for _ in $(seq 1 100); do
        found=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n 1)
        [ -n "$found" ] && return 0
        kill -0 "$app_pid" 2>/dev/null || { echo "FAIL: the program exited early"; return 1; }
        sleep 0.1
    done
    echo "FAIL: no window titled '$name' within 10 s"
    return 1
}
wait_active() {
    local name=$1
    for _ in $(seq 1 50); do
        [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "$name" ] && return 0
        sleep 0.1
    done
    local active
    active=$(xdotool getactivewindow getwindowname 2>/dev/null)
    echo "FAIL: '$name' is not the active window (active: '$active')"
    return 1
}

main="Исследование случайных сигналов"
wait_for "$main" || exit 1
# The splash goes after 5 s; a click on it closes it at once.
sleep 1
splash=$(xdotool search --onlyvisible --name "^Заставка\$" 2>/dev/null | head -n 1)
[ -n "$splash" ] && xdotool mousemove --window "$splash" 10 10 click 1
wait_active "$main" || exit 1
# Away from the instruments, whose F1 tells about them.
xdotool mousemove 680 700
sleep 0.3

xdotool key F1
wait_for "Справка" || exit 1
wait_active "Справка" || exit 1
sleep 0.5
import -window root "$out/help_main.png" || { echo "FAIL: no screenshot"; exit 1; }
echo "F1 in the main window: the help window"
xdotool key Escape
wait_active "$main" || exit 1

xdotool key F7
wait_active "Осциллограф" || exit 1
xdotool key F1
wait_active "Справка" || exit 1
sleep 0.5
import -window root "$out/help_oscilloscope.png" || { echo "FAIL: no screenshot"; exit 1; }
echo "F1 in the modal oscilloscope: the help window, free to use"

kill -TERM "$app_pid"
for _ in $(seq 1 50); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
    echo "FAIL: the program did not end within 5 s of SIGTERM"
    exit 1
fi
wait "$app_pid"
rc=$?
app_pid=""
[ "$rc" -eq 0 ] || { echo "FAIL: the program ended with status $rc"; cat "$out/app.log"; exit 1; }
echo "PASS: the help opens from the main window and beside a modal window"
