#!/usr/bin/env bash
# Starts the built program in a real X server with a setup file on its command line, as the
# desktop entry does for a double-clicked file, and waits for the caption with the setup's
# title and the window "Задание"; then ends the program with SIGTERM and expects a clean exit.
# Usage: x11_setup_argument.sh <signalbench executable> <setup file> <output folder>
set -u
exe=$1
setup=$2
out=${3:-$(mktemp -d)}
source "$(dirname "$0")/xvfb_session.sh" xdotool
mkdir -p "$out/config"

XDG_CONFIG_HOME="$out/config" QT_QPA_PLATFORM=xcb "$exe" "$setup" >"$out/app.log" 2>&1 &
app_pid=$!

wait_for() {
    local name=$1 found=""
    for _ in $(seq 1 100); do
        found=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n 1)
        [ -n "$found" ] && { echo "window '$name': $found"; return 0; }
        kill -0 "$app_pid" 2>/dev/null || { echo "FAIL: the program exited early"; return 1; }
        sleep 0.1
    done
    echo "FAIL: no window titled '$name' within 10 s"
    return 1
}
wait_for "Исследование случайных сигналов — Лабораторная работа 1, вариант 3" || exit 1
wait_for "Задание" || exit 1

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
[ "$rc" -eq 0 ] || { echo "FAIL: exit status $rc"; cat "$out/app.log"; exit 1; }
if [ -s "$out/config/signalbench/signalbench.conf" ]; then
    echo "recent list kept in the test's own folder"
else
    echo "FAIL: the opened setup is not in the recent list"
    exit 1
fi
echo "PASS"
