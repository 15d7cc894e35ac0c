#!/usr/bin/env bash
# The program under a real window manager (Xvfb at 1920 x 1080 with openbox), checked from the
# screen as a student sees it and driven with real key presses and clicks:
#   - a message box at start-up is not hidden by the splash (the screen where the splash stood
#     differs from the splash's own picture), and neither is the window "Задание";
#   - "Авто" refits the schematic when the main window is restored and maximized again (the
#     schematic's extent on the screen lies inside the window, at four fifths of its width);
#   - a plot window restored from maximized shows its whole plot (its white net lies inside
#     the window, the x axis below it);
#   - the digit 0 in "Генераторы" opens Г10, Escape closes a dialog that has only "Готово";
#   - with independent plot windows, F7 and Ctrl+S work from the window "Задание", Ctrl+S in a
#     plot window saves the plot (its own key), not the setup; a new run marks the plot window
#     "— устарело", and F5 in it draws it again.
# Each check reports itself; the script fails when any does. Screenshots stay in the folder.
# Usage: x11_interaction.sh <signalbench executable> <examples folder> <output folder>
set -u
exe=$(realpath "$1")
examples=$(realpath "$2")
out=$(realpath -m "${3:-$(mktemp -d)}")
xvfb_screen=1920x1080x24
source "$(dirname "$0")/xvfb_session.sh" openbox xdotool xwininfo xprop import convert compare

openbox >"$out/openbox.log" 2>&1 &
wm_pid=$!
sleep 1

caption="Исследование случайных сигналов"
failures=0
check() {
    if [ "$2" -eq 0 ]; then
        echo "ok: $1"
    else
        echo "FAIL: $1"
        failures=$((failures + 1))
    fi
}

start_app() {
    (cd "$work" && XDG_CONFIG_HOME="$out/config" QT_QPA_PLATFORM=xcb exec "$exe" "$@" \
        >>"$out/app.log" 2>&1) &
    app_pid=$!
}

stop_app() {
    [ -n "$app_pid" ] || return 0
    kill -TERM "$app_pid" 2>/dev/null
    for _ in $(seq 1 50); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=""
}

windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }

# Waits until at least $2 windows named $1 are shown, for at most $3 seconds.
wait_windows() {
    for _ in $(seq 1 $(($3 * 10))); do
        [ "$(windows_named "$1" | wc -l)" -ge "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

wait_gone() {
    for _ in $(seq 1 $(($2 * 10))); do
        [ -z "$(windows_named "$1")" ] && return 0
        sleep 0.1
    done
    return 1
}

# The widest window of that name (the main window beside a message box of the same title).
widest() {
    local best="" width=0 w
    for id in $(windows_named "$1"); do
        w=$(xdotool getwindowgeometry "$id" | awk '/Geometry/ { split($2, s, "x"); print s[1] }')
        [ "$w" -gt "$width" ] && { width=$w; best=$id; }
    done
    echo "$best"
}

size_of() { xdotool getwindowgeometry "$1" | awk '/Geometry/ { print $2 }'; }

# Where the middle of a window's title bar is: "x y".
title_point() {
    local x y w top
    x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ { print $4 }')
    y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ { print $4 }')
    w=$(xwininfo -id "$1" | awk '/Width:/ { print $2 }')
    top=$(xprop -id "$1" _NET_FRAME_EXTENTS | awk -F'[=,]' '{ print $4 + 0 }')
    echo "$((x + w / 2)) $((y - top / 2))"
}

# Double-click on the title bar: openbox maximizes or restores the window. Tried again while
# the size stays (a busy machine may take the clicks for two single ones); then the resize
# is given time to settle.
toggle_maximized() {
    local before point
    before=$(size_of "$1")
    for _ in 1 2 3; do
        read -r -a point <<<"$(title_point "$1")"
        xdotool mousemove "${point[0]}" "${point[1]}" click --repeat 2 --delay 60 1
        for _ in $(seq 1 30); do
            [ "$(size_of "$1")" != "$before" ] && break 2
            sleep 0.1
        done
    done
    sleep 1.5
}

# Clicks at a point until the window given is the active one (at most three times).
focus_by_click() {
    for _ in 1 2 3; do
        xdotool mousemove "$1" "$2" click 1
        sleep 0.4
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$3" ] && return 0
    done
    return 1
}

# A click on the title bar: the window takes the focus.
click_title() {
    local point
    read -r -a point <<<"$(title_point "$1")"
    focus_by_click "${point[0]}" "${point[1]}" "$1"
}

# Bounding box "w h x y" of the dark pixels (the schematic's lines) in a region of an image.
dark_box() {
    convert "$1" -crop "$2" +repage -colorspace Gray -threshold 35% -negate -trim \
        -format '%w %h %X %Y' info: | tr -d '+'
}

# Bounding box "w h x y" of the pure white pixels (a plot's net) of a plot window's image,
# below its menu and tool bars (y counted from the window's top).
white_box() {
    convert "$1" -crop +0+52 +repage -fill black +opaque white -trim \
        -format '%w %h %X %[fx:page.y+52]' info: | tr -d '+'
}

# A fresh start each time: no settings, files or screenshots of an earlier run.
work="$out/work"
rm -rf "$work" "$out/config" "$out"/*.png "$out/папка"
mkdir -p "$work" "$out/config"
: >"$out/app.log"

# --- The splash's own picture, for what the screen shows where it stood.
start_app
if wait_windows "Заставка" 1 10; then
    sleep 0.5
    import -window "$(windows_named "Заставка" | head -n 1)" "$out/splash.png"
fi
stop_app
[ -s "$out/splash.png" ] || { echo "FAIL: no splash to compare with"; exit 1; }

# --- A folder named on the command line: its error box must be seen, not the splash.
mkdir -p "$out/папка"
start_app "$out/папка"
wait_windows "$caption" 2 10
sleep 0.7
import -window root "$out/error-box.png"
convert "$out/error-box.png" -crop 400x300+760+390 +repage "$out/error-box-centre.png"
differing=$(compare -metric AE -fuzz 5% "$out/splash.png" "$out/error-box-centre.png" null: 2>&1)
echo "pixels differing from the splash where it stood: $differing of 120000"
awk -v d="${differing%% *}" 'BEGIN { exit !(d > 20000) }'
check "the error box is not under the splash" $?
[ -z "$(windows_named "Заставка")" ]
check "the splash closed when the error box came" $?
main=$(widest "$caption")
for id in $(windows_named "$caption"); do
    if [ "$id" != "$main" ]; then
        click_title "$id"
        xdotool key Return
    fi
done
wait_gone "Заставка" 7 || true
sleep 0.5

# --- "Авто" follows the window: restored, then maximized again.
area_box() {
    local image=$1 w h
    read -r w h <<<"$(identify -format '%w %h' "$image")"
    # Below the menu and tool bars, above the status bar.
    dark_box "$image" "${w}x$((h - 75))+0+55"
}
toggle_maximized "$main"
restored=$(size_of "$main")
import -window "$main" "$out/restored.png"
read -r sw sh sx sy <<<"$(area_box "$out/restored.png")"
read -r ww wh <<<"$(identify -format '%w %h' "$out/restored.png")"
echo "restored window $restored: schematic ${sw}x${sh} at ($sx, $sy)"
awk -v w="$ww" -v sw="$sw" -v sx="$sx" \
    'BEGIN { exit !(w < 1900 && sx > 0.04 * w && sx + sw < 0.96 * w && sw > 0.6 * w) }'
check "the restored window shows its whole schematic, fitted" $?
toggle_maximized "$main"
import -window "$main" "$out/maximized.png"
read -r sw sh sx sy <<<"$(area_box "$out/maximized.png")"
read -r ww wh <<<"$(identify -format '%w %h' "$out/maximized.png")"
echo "maximized window ${ww}x${wh}: schematic ${sw}x${sh} at ($sx, $sy)"
awk -v w="$ww" -v sw="$sw" 'BEGIN { exit !(w > 1900 && sw > 0.7 * w && sw < 0.9 * w) }'
check "maximized again, the schematic fills four fifths of the width" $?

# --- A plot window restored from maximized shows its whole plot.
click_title "$main"
xdotool key F7
if wait_windows "Осциллограф" 1 10; then
    plot=$(windows_named "Осциллограф" | head -n 1)
    sleep 1
    toggle_maximized "$plot"
    sleep 0.5
    import -window "$plot" "$out/plot-restored.png"
    read -r pw ph <<<"$(identify -format '%w %h' "$out/plot-restored.png")"
    read -r nw nh nx ny <<<"$(white_box "$out/plot-restored.png")"
    echo "restored plot window ${pw}x${ph}: net ${nw}x${nh} at ($nx, $ny)"
    awk -v pw="$pw" -v ph="$ph" -v nw="$nw" -v nh="$nh" -v nx="$nx" -v ny="$ny" \
        'BEGIN { exit !(pw < 1000 && nx + nw < pw - 25 && ny + nh < ph - 30 && nw > 0.6 * pw) }'
    check "the restored plot window shows its whole plot, the x axis too" $?
    click_title "$plot"
    xdotool key Escape
    wait_gone "Осциллограф" 5
else
    check "the oscilloscope opened" 1
fi

# --- The digit of a generator's item, and Escape in a dialog with only "Готово".
xdotool mousemove --window "$main" 137 7 click 1
sleep 0.5
xdotool mousemove --window "$main" 120 75
sleep 1
xdotool key 0
wait_windows "Генератор Г10" 1 3
check "0 in the menu \"Генераторы\" opens Г10" $?
import -window root "$out/generator-10.png"
generator="Генератор Г10"
if [ -z "$(windows_named "$generator")" ]; then
    # Opened by its hot spot instead, for the check of Escape.
    xdotool key Escape Escape
    generator="Генератор Г1"
    xdotool mousemove --window "$main" 287 376 click 1
    wait_windows "$generator" 1 3
fi
if [ -n "$(windows_named "$generator")" ]; then
    click_title "$(windows_named "$generator" | head -n 1)"
    xdotool key Escape
    wait_gone "$generator" 3
    check "Escape closes a generator dialog, which has only \"Готово\"" $?
    xdotool key Escape
else
    check "a generator dialog opened" 1
fi
stop_app

# --- Independent plot windows: the main window's keys from the window "Задание", the plot
# window's own Ctrl+S in it.
mkdir -p "$out/config/signalbench"
printf '[General]\nplotWindows=independent\n' >"$out/config/signalbench/signalbench.conf"
cp "$examples/two-generators-task.sblab" "$work/вариант.sblab"
start_app "$work/вариант.sblab"
if wait_windows "Задание" 1 10; then
    sleep 0.5
    import -window root "$out/task-window.png"
    [ -z "$(windows_named "Заставка")" ]
    check "the splash closed when the task window came" $?
    task=$(windows_named "Задание" | head -n 1)
    click_title "$task"
    xdotool key F7
    wait_windows "Осциллограф" 1 5
    check "F7 in the task window opens the oscilloscope" $?
    [ -n "$(windows_named "Осциллограф")" ] && [ -n "$(windows_named "Задание")" ] \
        && [ -n "$(windows_named "$caption — Лабораторная работа 1, вариант 3")" ]
    check "the task, the bench and the plot are shown together" $?
    plot=$(windows_named "Осциллограф" | head -n 1)
    if [ -n "$plot" ]; then
        sleep 1
        import -window root "$out/beside.png"
        click_title "$plot"
        xdotool key ctrl+s
        sleep 1
        xdotool key Return
        sleep 1
        [ -s "$work/Диаграмма.bmp" ]
        check "Ctrl+S in the plot window saves the plot" $?
        # A run of the bench leaves the plot behind; F5 in the plot window draws it again.
        bench=$(widest "$caption — Лабораторная работа 1, вариант 3")
        focus_by_click 600 1070 "$bench"
        xdotool key F5
        wait_windows "Осциллограф — устарело" 1 10
        check "a new run marks the plot window \"— устарело\"" $?
        import -window root "$out/stale.png"
        click_title "$plot"
        xdotool key F5
        wait_windows "Осциллограф" 1 10
        check "F5 in the plot window redraws it from the bench" $?
    fi
    click_title "$task"
    before=$(xdotool search --onlyvisible --name . 2>/dev/null | wc -l)
    xdotool key ctrl+s
    opened=1
    for _ in $(seq 1 50); do
        if [ "$(xdotool search --onlyvisible --name . 2>/dev/null | wc -l)" -gt "$before" ]; then
            opened=0
            break
        fi
        sleep 0.1
    done
    import -window root "$out/task-ctrl-s.png"
    check "Ctrl+S in the task window opens the setup's save dialog" $opened
    xdotool key Escape
else
    check "the task window opened" 1
fi
stop_app

if [ "$failures" -ne 0 ]; then
    echo "FAIL: $failures checks failed (screenshots in $out)"
    exit 1
fi
echo "PASS"
