# Shared by the X11 smoke scripts (sourced): skips with 77 when a tool is missing, starts Xvfb
# on a display number it picks itself (screen $xvfb_screen, 1366x768x24 unless set), exports
# DISPLAY, and ends the server, the window manager (wm_pid, when the caller starts one) and the
# program (app_pid, set by the caller) on exit. Needs $out; the tools to check are the arguments.
skip=77
for tool in Xvfb "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (scripts/test installs it)"
        exit $skip
    fi
done
mkdir -p "$out"

xvfb_pid=""
wm_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT

# Let the server pick a free display number and tell it through a pipe.
screen=${xvfb_screen:-1366x768x24}
exec 3< <(Xvfb -displayfd 1 -screen 0 "$screen" -nolisten tcp 2>"$out/xvfb.log" & echo "pid $!")
read -r -t 10 line <&3 || { echo "FAIL: Xvfb did not start"; exit 1; }
xvfb_pid=${line#pid }
read -r -t 10 display_number <&3 || { echo "FAIL: Xvfb reported no display"; exit 1; }
export DISPLAY=":$display_number"
