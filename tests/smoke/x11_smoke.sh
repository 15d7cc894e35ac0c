#!/usr/bin/env bash
# Starts the built program in a real X server (Xvfb, xcb platform), waits for its main window,
# takes a screenshot, checks that the schematic is drawn and the splash went away after 5 s,
# then ends the program with SIGTERM and expects a clean exit.
# Usage: x11_smoke.sh <signalbench executable> <output folder>
set -u
exe=$1
out=${2:-$(mktemp -d)}
source "$(dirname "$0")/xvfb_session.sh" xdotool import convert

start=$(date +%s.%N)
# The program's one remembered list goes to a folder of the test's own, not the user's.
mkdir -p "$out/config"
XDG_CONFIG_HOME="$out/config" QT_QPA_PLATFORM=xcb "$exe" >"$out/app.log" 2>&1 &
app_pid=$!

title="Исследование случайных сигналов"
main_window=""
for _ in $(seq 1 100); do
    main_window=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
    [ -n "$main_window" ] && break
    kill -0 "$app_pid" 2>/dev/null || { echo "FAIL: the program exited early"; cat "$out/app.log"; exit 1; }
    sleep 0.1
done
[ -n "$main_window" ] || { echo "FAIL: no main window titled '$title' within 10 s"; exit 1; }
echo "main window $main_window on $DISPLAY"

# Give the first paint time to fit and draw the schematic, then wait out the splash's 5 s.
now=$(date +%s.%N)
rest=$(awk -v s="$start" -v n="$now" 'BEGIN { r = 6.0 - (n - s); print (r > 0 ? r : 0) }')
sleep "$rest"
import -window root "$out/screen.png" || { echo "FAIL: no screenshot"; exit 1; }

splash=$(xdotool search --onlyvisible --name "^Заставка\$" 2>/dev/null | head -n 1)
if [ -n "$splash" ]; then
    echo "FAIL: the splash window is still shown after 6 s"
    exit 1
fi

# The schematic: many colours and neither a white nor a black frame.
colours=$(convert "$out/screen.png" -format '%k' info:)
mean=$(convert "$out/screen.png" -colorspace Gray -format '%[fx:mean]' info:)
dark=$(convert "$out/screen.png" -colorspace Gray -threshold 50% -negate -format '%[fx:mean]' info:)
echo "screenshot: $colours colours, mean grey $mean, dark share $dark"
awk -v c="$colours" -v m="$mean" -v d="$dark" 'BEGIN { exit !(c >= 8 && m > 0.2 && m < 0.98 && d > 0.005) }' \
    || { echo "FAIL: the screen looks blank"; exit 1; }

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
echo "PASS: main window drawn, splash gone, clean exit"
